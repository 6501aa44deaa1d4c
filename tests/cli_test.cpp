#include "cli/cli_main.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <thread>
#include <tuple>

#include "app/ini_file.h"
#include "app/run_options.h"
#include "platform/memory_files.h"
#include "platform/file_names.h"
#include "platform/user_language.h"
#include "platform/zip_archive.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::ReadFile;
using test::S;
using test::U;

class CliTest : public test::ScratchTest {
 protected:
  int Run(std::vector<std::string> args, Language language = Language::kEnglish) {
    out_.str("");
    err_.str("");
    return cli::CliMain(args, out_, err_, false, language, DiskFiles());
  }
  void WriteInputs() {
    test::WriteSjisLines("ften.mif",
                         "Columns 4\nX座標 F\nY座標 F\n筆界点名称 C\n名前 C\nData\nPoint 1 2\n");
    test::WriteSjisLines("ften.mid", "1.5,2.5,点1,点1\n");
    test::WriteSjisLines("fude.mif",
                         "Columns 3\n大字 I\n小字 I\n地番 C\nData\nRegion 1\n3\n1 2\n3 4\n1 2\n");
    test::WriteSjisLines("fude.mid", "1,2,12-3\n");
    test::WriteSjisLines("zten.mif", "Columns 1\n図根点名称 C\nData\nPoint 9 9\n");
    test::WriteSjisLines("zten.mid", "\n");
  }
  std::string Status(const std::string& key) {  // key in UTF-8
    return IniFile("s.Ini", DiskFiles())
        .Read(test::S("変換プログラム"), test::S(key))
        .value_or("(none)");
  }
  const std::vector<std::string> kFiles = {"--fude", "fude", "--ften", "ften.mif",
                                           "--zten", "zten", "--sima", "out.sim"};
  std::ostringstream out_, err_;
};

// Each option is one: a value given on the command line and the same value under its settings
// key make the same run, and a value out of range is refused alike from either.
TEST_F(CliTest, EachOptionMeansTheSameOnTheCommandLineAndInTheSettingsFile) {
  MemoryFiles files;
  // The base file names the parcel file and the SIMA file; `key` (section, key, value) is put
  // over it.
  using Key = std::tuple<std::string, std::string, std::string>;
  auto settings = [&](const std::string& name, std::optional<Key> key) {
    std::map<std::string, std::map<std::string, std::string>> sections = {
        {"入力ファイル", {{"筆界ファイル名", "fude"}}}, {"出力ファイル", {{"SIMAファイル名", "out.sim"}}}};
    if (key) sections[std::get<0>(*key)][std::get<1>(*key)] = std::get<2>(*key);
    std::string text;
    for (const auto& [section, keys] : sections) {
      text += "[" + section + "]\r\n";
      for (const auto& [k, value] : keys) text += k + "=" + value + "\r\n";
    }
    files.Put(name, S(text));
    return SettingsFile(name, files);
  };
  const SettingsFile base = settings("base.Ini", std::nullopt);
  int compared = 0;
  for (const RunOption& option : RunOptions()) {
    if (option.section.empty() || (option.flag.empty() && option.off_flag.empty())) continue;
    SCOPED_TRACE(std::string(option.key));
    std::vector<std::string> args = {"--settings", "base.Ini"};
    std::string stored;  // as the settings file holds it (UTF-8 here)
    switch (option.kind) {
      case OptionKind::kPath:
        args.insert(args.end(), {std::string(option.flag), "dir/x.mif"});
        stored = "dir/x.mif";
        break;
      case OptionKind::kText:
        args.insert(args.end(), {std::string(option.flag), "名前"});
        stored = "名前";
        break;
      case OptionKind::kNumber:
        args.insert(args.end(), {std::string(option.flag), "123"});
        stored = "123";
        break;
      case OptionKind::kSplit:
        args.insert(args.end(), {std::string(option.flag), "koaza"});
        stored = "小字";
        break;
      case OptionKind::kFlag: {
        // The form that changes the default.
        const bool off = option.fallback == "1";
        args.emplace_back(off ? option.off_flag : option.flag);
        stored = off ? "0" : "1";
        break;
      }
    }
    const RunValues from_line = cli::ValuesFrom(cli::ParseOptions(args), base, files);
    const RunValues from_file =
        settings("opt.Ini", Key{option.section, option.key, stored}).LoadSettings();
    EXPECT_TRUE(from_line == from_file);
    EXPECT_FALSE(from_file == base.LoadSettings());  // the value took effect
    ++compared;
  }
  EXPECT_GT(compared, 0);

  WriteInputs();
  test::WriteFile("s.Ini", S("[変換プログラム]\r\n許容距離=0\r\n"));
  auto args = kFiles;
  args.insert(args.end(), {"--tolerance", "0"});
  EXPECT_EQ(Run(args), 1);
  const std::string from_line = err_.str();
  EXPECT_EQ(from_line, "zelko-cli: error: 許容距離は 1 から 10000 mm までです（指定: 0）\n");
  args = kFiles;
  args.insert(args.end(), {"--settings", "s.Ini"});
  EXPECT_EQ(Run(args), 1);
  EXPECT_EQ(err_.str(), from_line);
}

TEST_F(CliTest, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "zelko-cli: unknown option '--bogus'"},
      {{"--fude"}, "zelko-cli: --fude needs a value"},
      {{"--attr-xy", "--no-attr-xy"}, "zelko-cli: --attr-xy and --no-attr-xy exclude each other"},
      {{"--sima", "a", "--sima=b"}, "zelko-cli: --sima is given twice"},
      {{"--fude", "f", "--ften", "p", "--zten", "z"}, "zelko-cli: --sima is required"},
      {{"--sima", "a", "stray"}, "zelko-cli: unexpected argument 'stray'"},
      {{"--settings", "nope.Ini", "--sima", "a"},
       "zelko-cli: the settings file 'nope.Ini' is missing"},
      {{"--title", "🙂", "--fude", "f"},
       "zelko-cli: --title: '🙂' has a character that Shift-JIS cannot hold"},
      {{"--title", "x\r\nA01,9,forged", "--sima", "a"},
       "zelko-cli: --title: 'x\\x0d\\x0aA01,9,forged' has a control character"},
      {{"--lot-column=\t", "--sima", "a"},
       "zelko-cli: --lot-column: '\\x09' has a control character"},
      {{"--sima", "a", "--fude="}, "zelko-cli: no input: give --fude, --ften, --zten or --moj"},
      {{"--sima", "a", "--moj", "fude.mif"}, "zelko-cli: --moj: 'fude.mif' is no registry map .xml or .zip"},
      {{"--sima", "a", "--moj", "sheet"}, "zelko-cli: --moj: 'sheet' is no registry map .xml or .zip"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_EQ(err_.str(), c.message + "\nTry 'zelko-cli --help' for more information.\n");
  }
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_TRUE(out_.str().starts_with("Usage: zelko-cli --sima FILE"));
  EXPECT_NE(out_.str().find("testften.csv"), std::string::npos);  // the listing is explained
  EXPECT_EQ(Run({"--version"}), 0);
  EXPECT_EQ(out_.str(), std::string("zelko-cli ") + ZELKO_VERSION + "\n");
}

TEST_F(CliTest, ConvertsWithDefaultsAndOptions) {
  WriteInputs();
  auto args = kFiles;
  for (const char* a : {"--point-name-column", "名前", "--oaza-column", "大字", "--koaza-column",
                        "小字", "--title=題,1"})
    args.push_back(a);
  ASSERT_EQ(Run(args), 0) << err_.str();
  EXPECT_EQ(out_.str(), "SIMA file: out.sim\n");
  // The control-point file has no attribute coordinates: each one looked for is named on
  // standard error with the columns it has.
  EXPECT_NE(
      err_.str().find("zelko-cli: zten: 列「X座標」がありません（このファイルの列: 図根点名称）\n"),
      std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("zelko-cli: read 1 parcel, 1 boundary point and 1 control point\n"
                            "zelko-cli: wrote 3 point records: 2 corner points + 1 control point\n"
                            "zelko-cli: problems: 0 corners joined within the tolerance (at 0 "
                            "positions), 1 corner without a point (at 1 position), 0 boundary "
                            "points unused; 4 log lines\n"),
            std::string::npos)
      << err_.str();
  auto sima = test::Lines(ReadFile("out.sim"));
  EXPECT_EQ(U(sima[0]), "G00,01,題,1");  // as given, with a word of warning
  EXPECT_NE(err_.str().find("zelko-cli: タイトルにカンマがあります。"), std::string::npos);
  EXPECT_EQ(U(sima[6]), "A01,1,点1,2.500,1.500,,");  // attribute coordinates by default
  EXPECT_EQ(U(sima[7]), "A01,2,NON2,4.000,3.000,,");
  EXPECT_EQ(U(sima[8]), "A01,3,,9.000,9.000,,");
  EXPECT_EQ(U(sima[10]), "D00, 1,12-3,1,");
  EXPECT_EQ(U(sima[11]), "Z00, Oaza=1/Koaza=2,");

  args.push_back("--no-attr-xy");
  ASSERT_EQ(Run(args), 0);
  EXPECT_EQ(U(test::Lines(ReadFile("out.sim"))[6]), "A01,1,点1,2.000,1.000,,");
}

TEST_F(CliTest, ErrorsExitWithOne) {
  test::WriteSjisLines("ften.mif", "Columns 3\nX座標 F\nY座標 F\n筆界点名称 C\nData\nPoint 1 ２\n");
  test::WriteSjisLines("ften.mid", "\n");
  EXPECT_EQ(Run({"--ften", "ften", "--sima", "out.sim"}), 1);
  EXPECT_TRUE(
      err_.str().ends_with("zelko-cli: error: '２' は浮動小数点数ではありません（ften.mif 6行）\n"))
      << err_.str();
  // A misspelt input: nothing written.
  std::filesystem::remove("out.sim");
  std::filesystem::remove("out.err");
  EXPECT_EQ(Run({"--ften", "ftn", "--sima", "out.sim"}), 1);
  EXPECT_EQ(err_.str(),
            "zelko-cli: error: ファイルを読み込めません: ftn.mif: "
            "ファイルまたはフォルダーがありません\n");
  EXPECT_FALSE(std::filesystem::exists("out.sim"));
  EXPECT_FALSE(std::filesystem::exists("out.err"));
#ifndef _WIN32
  // A FIFO would wait for a writer for ever: it is no input.
  ASSERT_EQ(mkfifo("pipe.mif", 0600), 0);
  test::WriteSjisLines("pipe.mid", "\n");
  EXPECT_EQ(Run({"--fude", "pipe", "--sima", "out.sim"}), 1);
  EXPECT_EQ(err_.str(),
            "zelko-cli: error: ファイルを読み込めません: pipe.mif: 通常のファイルではありません\n");
#endif
  std::vector<std::string> args = {"--ften", "ften", "--sima", "missing/out.sim"};
  EXPECT_EQ(Run(args), 1);
  EXPECT_EQ(err_.str(),
            "zelko-cli: error: SIMAファイル missing/out.sim のフォルダ missing がありません\n");
}

// An output that is also an input, or another output, or the settings file: nothing is
// written over it, whatever name it goes by.
TEST_F(CliTest, AnOutputNamedLikeAnInputEndsTheRunBeforeAnythingIsWritten) {
  WriteInputs();
  test::WriteFile("s.Ini", "[x]\r\n");
#ifndef _WIN32
  std::filesystem::create_symlink("fude.mif", "link.sim");
#endif
  std::filesystem::create_directories(std::filesystem::path(PointListingName()).parent_path());
  std::filesystem::create_directory("folder");
  auto clash = [](const std::string& what) {
    return "出力ファイル " + what + " と同じファイルです";
  };
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--sima", "fude.mif"}, clash("fude.mif が入力ファイル fude.mif")},
      {{"--sima", "./ften.mid"}, clash("./ften.mid が入力ファイル ften.mid")},
      {{"--sima", PointListingName()},
       clash(PointListingName() + " が出力ファイル " + PointListingName())},
      {{"--sima", "s.Ini", "--settings", "s.Ini"}, clash("s.Ini が設定ファイル s.Ini")},
#ifndef _WIN32
      {{"--sima", "link.sim"}, clash("link.sim が入力ファイル fude.mif")},
#endif
      // Names that cannot be a SIMA file at all, said as such.
      {{"--sima", "out.err"},
       "SIMAファイル名 out.err では、そのログ（拡張子 .err のファイル）が SIMAファイルそのものに"
       "なります。.sim などの拡張子にしてください"},
      {{"--sima", "."}, "SIMAファイル名 . はフォルダです。ファイルの名前を指定してください"},
      {{"--sima", "folder"},
       "SIMAファイル名 folder はフォルダです。ファイルの名前を指定してください"},
      {{"--sima", "missing/out.sim"},
       "SIMAファイル missing/out.sim のフォルダ missing がありません"},
  };
  const std::string fude = ReadFile("fude.mif"), ften = ReadFile("ften.mid");
  for (const Case& c : cases) {
    auto args = c.args;
    for (const char* a : {"--fude", "fude", "--ften", "ften", "--zten", "zten"}) args.push_back(a);
    EXPECT_EQ(Run(args), 1) << c.error;
    EXPECT_EQ(err_.str(), "zelko-cli: error: " + c.error + "\n");
    EXPECT_EQ(ReadFile("fude.mif"), fude);
    EXPECT_EQ(ReadFile("ften.mid"), ften);
  }
  EXPECT_FALSE(std::filesystem::exists("out.err"));
  EXPECT_FALSE(std::filesystem::exists("fude.err"));
  EXPECT_FALSE(std::filesystem::exists(".err"));
  EXPECT_FALSE(std::filesystem::exists("folder.err"));
  EXPECT_EQ(Status("終了状態"), "0");
}

#ifndef _WIN32
// A Shift-JIS file name on Linux (a shared drive's) goes into the Z00 line as its own bytes.
TEST_F(CliTest, AShiftJisSimaNameIsWrittenAsItIs) {
  WriteInputs();
  ASSERT_EQ(Run({"--fude", "fude", "--sima", "\x8E\x9A.sim"}), 0) << err_.str();
  EXPECT_EQ(test::Lines(ReadFile("\x8E\x9A.sim"))[1], "Z00,\x8E\x9A.sim");
}

// A log that cannot be completed (a full disk) is a failed run: the status must not say 1.
TEST_F(CliTest, ALogThatCannotBeClosedLeavesTheStatusAtZero) {
  WriteInputs();
  test::WriteFile("s.Ini", "[x]\r\n");
  test::WriteFile("out.sim", "earlier SIMA");
  // The log is written beside its place first: that file on a full disk.
  test::FullDiskFor full("out.err.");
  EXPECT_EQ(cli::CliMain({"--settings", "s.Ini", "--fude", "fude", "--ften", "ften", "--sima",
                          "out.sim"},
                         out_, err_, false, Language::kEnglish, full),
            1);
  EXPECT_EQ(
      err_.str().substr(err_.str().rfind("zelko-cli: error:")),
      "zelko-cli: error: ファイルを閉じられません: out.err: ディスクの空き容量が足りません\n");
  EXPECT_EQ(Status("終了状態"), "0");
  EXPECT_EQ(ReadFile("out.sim"), "earlier SIMA");  // nothing replaced without its log
}
#endif

// A 大字 code that is no 32-bit integer reads 0: its parcel is logged, and a run that would
// group it with district 0's parcels (a split, an area table) is refused.
TEST_F(CliTest, ADistrictCodeThatIsNoNumberIsToldAndNeverMerged) {
  for (const std::string code : {"A", "1.0", "１２", "12103015000"}) {
    SCOPED_TRACE(code);
    WriteInputs();
    test::WriteSjisLines("fude.mid", code + ",2,12-3\n");
    std::vector<std::string> args = {"--fude", "fude", "--oaza-column", "大字", "--koaza-column",
                                     "小字", "--sima", "out.sim", "--no-listing"};
    EXPECT_EQ(Run(args), 0) << err_.str();
    EXPECT_NE(ReadFile("out.err").find(S("大字コードが整数ではありません,fude,地番：12-3,1行属性,,") +
                                       S(code)),
              std::string::npos);
    for (const char* grouping : {"--split", "--area-table"}) {
      auto grouped = args;
      grouped.insert(grouped.end(),
                     {grouping, grouping == std::string("--split") ? "oaza" : "a.csv"});
      EXPECT_EQ(Run(grouped), 1);
      EXPECT_NE(err_.str().find("fude.mid 1行 の大字コード「" + code + "」"), std::string::npos)
          << err_.str();
      EXPECT_FALSE(std::filesystem::exists("out_0.sim"));
      EXPECT_FALSE(std::filesystem::exists("a.csv"));
    }
  }
}

// A split run again with fewer districts: the district file it no longer writes is named in the
// summary and the log, and removed when asked; a file of that name that Zelko did not write is
// never touched.
TEST_F(CliTest, DistrictFilesOfAnEarlierRunAreToldAndRemovedWhenAsked) {
  WriteInputs();
  test::WriteSjisLines("fude.mif",
                       "Columns 3\n大字 I\n小字 I\n地番 C\nData\nRegion 1\n3\n1 2\n3 4\n1 2\n"
                       "Region 1\n3\n1 2\n3 4\n1 2\n");
  test::WriteSjisLines("fude.mid", "1,2,12-3\n2,2,7\n");
  std::vector<std::string> args = {"--fude", "fude", "--oaza-column", "大字", "--koaza-column",
                                   "小字",   "--sima", "out.sim",      "--split", "oaza",
                                   "--no-listing"};
  ASSERT_EQ(Run(args), 0) << err_.str();
  ASSERT_TRUE(std::filesystem::exists("out_2.sim"));
  // Each district file numbers its points from 1: a NON line names its file.
  for (const char* district : {"out_1.sim", "out_2.sim"})
    EXPECT_NE(ReadFile("out.err").find(S("筆界点がみつかりませんでした。,NON2       4.000       3.000,") +
                                       district + ",,,"),
              std::string::npos)
        << district << "\n" << U(ReadFile("out.err"));
  test::WriteFile("out_9.sim", "not Zelko's");
  test::WriteSjisLines("fude.mid", "1,2,12-3\n1,2,7\n");  // district 2 is gone
  ASSERT_EQ(Run(args), 0) << err_.str();
  EXPECT_TRUE(std::filesystem::exists("out_2.sim"));
  EXPECT_NE(err_.str().find("files an earlier run wrote and this one did not are still there: "
                            "out_2.sim (--remove-earlier"),
            std::string::npos)
      << err_.str();
  EXPECT_NE(ReadFile("out.err").find(S("前回の実行のファイルが残っています（今回は書いていません）,"
                                       "out_2.sim,,,,")),
            std::string::npos);
  args.push_back("--remove-earlier");
  ASSERT_EQ(Run(args), 0) << err_.str();
  EXPECT_FALSE(std::filesystem::exists("out_2.sim"));
  EXPECT_TRUE(std::filesystem::exists("out_1.sim"));
  EXPECT_EQ(ReadFile("out_9.sim"), "not Zelko's");
  EXPECT_NE(err_.str().find("removed the files an earlier run wrote and this one did not: out_2.sim"),
            std::string::npos);
}

// --quiet leaves standard error to errors alone: no notice, no summary; standard output still
// names the SIMA file for a calling program.
TEST_F(CliTest, QuietPrintsNothingButErrors) {
  WriteInputs();  // its zten lacks columns: a notice otherwise
  std::vector<std::string> args = kFiles;
  args.push_back("--quiet");
  ASSERT_EQ(Run(args), 0);
  EXPECT_EQ(err_.str(), "");
  EXPECT_NE(out_.str().find("out.sim"), std::string::npos) << out_.str();
  args.insert(args.end(), {"--tolerance", "0"});
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(err_.str().find("zelko-cli: error: "), std::string::npos) << err_.str();
}

// A bow-tie outline's area is no parcel's: the area table's run says so in the log.
TEST_F(CliTest, ABowTieOutlineIsALogLineOfTheAreaTablesRun) {
  WriteInputs();
  test::WriteSjisLines("fude.mif", "Columns 3\n大字 I\n小字 I\n地番 C\nData\nRegion 1\n5\n0 0\n"
                                   "10 10\n10 0\n0 10\n0 0\n");
  std::vector<std::string> args = {"--fude", "fude",      "--oaza-column", "大字", "--koaza-column",
                                    "小字",   "--sima",    "out.sim",       "--no-listing"};
  ASSERT_EQ(Run(args), 0) << err_.str();
  const std::string bow_tie = S("筆の外周が自分と交差しています（面積は正しくありません）,,大字：1 小字：2 "
                                "地番：12-3,,      5.000       5.000,");
  EXPECT_EQ(ReadFile("out.err").find(bow_tie), std::string::npos);  // only where areas are made
  args.insert(args.end(), {"--area-table", "a.csv"});
  ASSERT_EQ(Run(args), 0) << err_.str();
  EXPECT_NE(ReadFile("out.err").find(bow_tie), std::string::npos) << U(ReadFile("out.err"));
}

// A run refused for its data (a parcel MID with fewer rows than its MIF has objects) replaces
// nothing, the point listing neither.
TEST_F(CliTest, ARefusedRunLeavesThePointListingAsItWas) {
  WriteInputs();
  test::WriteSjisLines("fude.mid", "");  // one Region, no row
  test::WriteFile("list.csv", "earlier listing");
  EXPECT_EQ(Run({"--fude", "fude", "--ften", "ften", "--sima", "out.sim", "--listing", "list.csv"}),
            1);
  EXPECT_NE(err_.str().find("zelko-cli: error: "), std::string::npos);
  EXPECT_EQ(ReadFile("list.csv"), "earlier listing");
  EXPECT_FALSE(std::filesystem::exists("out.sim"));
}

// Two runs that write one SIMA file at the same moment each write a temporary file of their own:
// whichever puts its file in place last, the file is that run's, whole.
TEST_F(CliTest, TwoRunsWritingOneSimaFileLeaveOneWholeRunsFile) {
  WriteInputs();
  auto run = [&](const std::string& title) {
    std::ostringstream out, err;
    return cli::CliMain({"--fude", "fude", "--ften", "ften", "--zten", "zten", "--sima", "out.sim",
                         "--no-listing", "--title", title},
                        out, err, false, Language::kEnglish, DiskFiles());
  };
  std::map<std::string, std::string> alone;
  for (const char* title : {"A", "B"}) {
    ASSERT_EQ(run(title), 0);
    alone[ReadFile("out.sim")] = title;
  }
  for (int round = 0; round < 20; ++round) {
    std::thread b([&] { run("B"); });
    run("A");
    b.join();
    EXPECT_TRUE(alone.contains(ReadFile("out.sim"))) << "round " << round;
  }
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_EQ(entry.path().string().find(".zelko-"), std::string::npos) << entry.path();
}

#ifndef _WIN32
// A file put in place of another keeps what its owner allowed; a new one gets the usual modes.
TEST_F(CliTest, AnOutputKeepsThePermissionsOfTheFileItReplaces) {
  WriteInputs();
  test::WriteFile("out.sim", "earlier");
  ASSERT_EQ(chmod("out.sim", 0600), 0);
  ASSERT_EQ(Run({"--fude", "fude", "--sima", "out.sim", "--no-listing"}), 0) << err_.str();
  struct stat st {};
  ASSERT_EQ(stat("out.sim", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const mode_t mask = umask(0);
  umask(mask);
  ASSERT_EQ(stat("out.err", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}
#endif

// The problem layer: a point per problem corner (one for a corner that two parcels share), a
// line from a near corner to its point, a point per unused boundary point; in the parcel
// file's coordinate system.
TEST_F(CliTest, TheProblemLayerAndPictureOfARun) {
  test::WriteSjisLines("ften.mif",
                       "Columns 3\n筆界点名称 Char(8)\nX座標 Float\nY座標 Float\nData\n"
                       "Point 0 0\nPoint 10 0.3\nPoint 50 50\n");
  test::WriteSjisLines("ften.mid", "P1,0,0\nP&2,10,0.3\nP3,50,50\n");
  test::WriteSjisLines("fude.mif",
                       "CoordSys NonEarth Units \"m\" Bounds (-1000, -1000) (1000, 1000)\n"
                       "Columns 3\n大字コード Integer\n小字コード Integer\n地番 Char(8)\nData\n"
                       "Region 1\n4\n0 0\n10 0\n10 10\n0 0\n"
                       "Region 1\n4\n10 0\n20 0\n10 10\n10 0\n");
  test::WriteSjisLines("fude.mid", "1,2,\"1-1\"\n1,2,\"1-2\"\n");
  ASSERT_EQ(Run({"--fude", "fude", "--ften", "ften", "--sima", "out.sim", "--problems", "p",
                 "--picture", "p.svg"}),
            0)
      << err_.str();
  // What the layer and picture hold is report_test's; here, that a run writes them from its
  // own tables, in the parcel file's coordinate system.
  const std::string svg = ReadFile("p.svg");
  EXPECT_NE(svg.find("<title>使われていない筆界点 P3</title>"), std::string::npos);
  EXPECT_NE(U(ReadFile("p.mif"))
                .find("\r\nCoordSys NonEarth Units \"m\" Bounds (-1000, -1000) (1000, 1000)\r\n"),
            std::string::npos);
  EXPECT_EQ(test::Lines(ReadFile("p.mid")).size(), 5u);
#ifndef _WIN32
  // A GIS reads it as written, where GDAL is installed (the benchmark's set-up installs it).
  if (std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
    ASSERT_EQ(std::system("ogrinfo -ro -so -al p.mif >ogr.txt 2>&1"), 0) << ReadFile("ogr.txt");
    const std::string ogr = ReadFile("ogr.txt");
    EXPECT_NE(ogr.find("Feature Count: 5"), std::string::npos) << ogr;
    EXPECT_NE(ogr.find("Extent: (10.000000, 0.000000) - (50.000000, 50.000000)"), std::string::npos)
        << ogr;
  }
#endif
  // Through the settings key: beside the SIMA file; without it, nothing.
  test::WriteFile("s.Ini",
                  S("[入力ファイル]\r\n筆界ファイル名=fude\r\n筆界点ファイル名=ften\r\n"
                    "[出力ファイル]\r\nSIMAファイル名=a.sim\r\n問題レイヤー=1\r\n問題図=1\r\n"));
  ASSERT_EQ(Run({"--settings", "s.Ini"}), 0) << err_.str();
  EXPECT_EQ(ReadFile("a_problems.mid"), ReadFile("p.mid"));
  EXPECT_EQ(ReadFile("a_problems.svg"), svg);
  ASSERT_EQ(Run({"--settings", "s.Ini", "--sima", "b.sim"}), 0) << err_.str();
  EXPECT_TRUE(std::filesystem::exists("b_problems.mif"));
  ASSERT_EQ(Run({"--fude", "fude", "--ften", "ften", "--sima", "c.sim"}), 0) << err_.str();
  EXPECT_FALSE(std::filesystem::exists("c_problems.mif"));
}

// A district's picture is read by the SVG readers users have: no element spans more than a few
// kilobytes (libxml2-based readers refuse a large file with long ones), and it stays well under
// the parcel file's size.
TEST_F(CliTest, ThePictureOfADistrictKeepsItsElementsShort) {
  const std::string samples = std::string(ZELKO_SOURCE_DIR) + "/samples/";
  ASSERT_EQ(Run({"--fude", samples + "fude", "--ften", samples + "ften", "--sima", "out.sim",
                 "--picture", "p.svg"}),
            0)
      << err_.str();
  const std::string svg = ReadFile("p.svg");
  size_t longest = 0;
  for (size_t start = 0, end; start < svg.size(); start = end + 2) {
    end = svg.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    longest = std::max(longest, end - start);
  }
  EXPECT_LT(longest, 16'000u);
  EXPECT_LT(svg.size(), ReadFile(samples + "fude.mif").size() / 2);
}

// One language per run: a Japanese user reads zelko-cli's own texts and the OS reasons in
// Japanese, everyone else in English (the tests above).
TEST_F(CliTest, JapaneseUsersReadJapanese) {
  EXPECT_EQ(Run({"--sima", "a", "stray"}, Language::kJapanese), 2);
  EXPECT_EQ(err_.str(),
            "zelko-cli: 余分な引数です: 'stray'\n詳しくは 'zelko-cli --help' を見てください。\n");
  EXPECT_EQ(Run({"--title", "🙂", "--sima", "a"}, Language::kJapanese), 2);
  EXPECT_TRUE(err_.str().starts_with(
      "zelko-cli: --title: '🙂' には Shift-JIS にない文字があります\n"));
  EXPECT_EQ(Run({"--help"}, Language::kJapanese), 0);
  EXPECT_TRUE(out_.str().starts_with("使い方: zelko-cli --sima FILE")) << out_.str();

  WriteInputs();
  ASSERT_EQ(Run(kFiles, Language::kJapanese), 0) << err_.str();
  EXPECT_EQ(out_.str(), "SIMAファイル: out.sim\n");
  EXPECT_TRUE(err_.str().ends_with(
      "zelko-cli: 筆 1 件、筆界点 1 点、図根点 1 点を読みました\n"
      "zelko-cli: 点レコード 3 件を書きました（筆界の点 2 + 図根点 1）\n"
      "zelko-cli: 問題: 許容距離内で結合した角 0 個（0 位置）、筆界点のない角 1 個（1 位置）、"
      "使われなかった筆界点 0 点。ログ 6 行\n"
      "zelko-cli: 書いたファイル: SIMA out.sim、ログ out.err、点の一覧 " +
      PointListingName() + "\n"))
      << err_.str();
#ifndef _WIN32  // there the reason's language is the UI language's, not the environment's
  const char* old = std::getenv("LC_ALL");
  std::string saved = old ? old : "";
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  int status = Run({"--fude", "nope", "--sima", "out.sim"}, Language::kJapanese);
  if (old)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err_.str(),
            "zelko-cli: エラー: ファイルを読み込めません: nope.mif: "
            "ファイルまたはフォルダーがありません\n");
#endif
}

// Folders as users name them: in Japanese, with characters that code page 932 lacks, deep
// enough for a path beyond the 260 characters of older Windows programs.
TEST_F(CliTest, FoldersAsUsersNameThem) {
  std::string deep;
  for (int i = 0; i < 24; ++i) deep += "測量データ第" + std::to_string(i) + "地区の筆界/";
  const std::string folders[] = {"日本語フォルダ/", "emoji 🙂 folder/", deep};
  WriteInputs();
  for (const std::string& folder : folders) {
    std::filesystem::create_directories(test::NativePath(folder));
    ASSERT_EQ(
        Run({"--fude", "fude", "--ften", "ften", "--zten", "zten", "--sima", folder + "out.sim"}),
        0)
        << folder << ": " << err_.str();
    EXPECT_EQ(U(test::Lines(ReadFile(test::NativePath(folder + "out.sim")))[1]), "Z00,out.sim");
    EXPECT_EQ(test::Lines(ReadFile(test::NativePath(folder + "out.err"))).size(), 6u) << folder;
    // And as inputs.
    for (const char* f : {"fude.mif", "fude.mid"})
      std::filesystem::copy_file(f, test::NativePath(folder + f),
                                 std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(Run({"--fude", folder + "fude", "--ften", "ften", "--zten", "zten", "--sima",
                   folder + "again.sim"}),
              0)
        << folder;
    auto again = test::Lines(ReadFile(test::NativePath(folder + "again.sim")));
    auto first = test::Lines(ReadFile(test::NativePath(folder + "out.sim")));
    EXPECT_EQ(std::vector<std::string>(again.begin() + 2, again.end()),
              std::vector<std::string>(first.begin() + 2, first.end()))
        << folder;
  }
  size_t characters = 0;
  for (char c : deep) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  EXPECT_GT(characters, 260u);
}

TEST_F(CliTest, AReadOnlyOutputFolderEndsTheRunWithItsReason) {
  WriteInputs();
  namespace fs = std::filesystem;
  fs::create_directory("ro");
  fs::permissions("ro", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  test::WriteFile("ro/probe", "x");
  bool writable = fs::exists("ro/probe");
  fs::permissions("ro", fs::perms::owner_write, fs::perm_options::add);  // so the folder can go
  // Root on Linux, and every user under wine (which keeps no access rights), may write there.
  if (writable) GTEST_SKIP() << "this user may write into a read-only folder";
  fs::permissions("ro", fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(Run({"--fude", "fude", "--ften", "ften", "--zten", "zten", "--sima", "ro/out.sim"}), 1);
  fs::permissions("ro", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(err_.str(),
            "zelko-cli: error: ファイルを作成できません: ro/out.err: アクセスが拒否されました\n");
}

// --verify reads every SIMA file back before it is put in place, one or a split run's many, and
// the summary says so; the files are those of a run without it.
TEST_F(CliTest, VerifyReadsEveryFileBack) {
  const std::string samples = std::string(ZELKO_SOURCE_DIR) + "/samples/";
  const std::vector<std::string> inputs = {"--fude", samples + "fude", "--ften", samples + "ften",
                                           "--zten", samples + "zten", "--title", "町,一"};
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--sima", "a.sim"}, "verified: read back 1 SIMA file, every point and corner"},
      {{"--sima", "b.sim", "--split", "koaza", "--no-attr-xy"},
       "verified: read back 9 SIMA files, every point and corner"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = inputs;
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(Run(args), 0) << err_.str();
    EXPECT_EQ(err_.str().find("verified"), std::string::npos);
    const std::string plain = ReadFile(c.args[1] == "a.sim" ? "a.sim" : "b_1-1.sim");
    args.push_back("--verify");
    ASSERT_EQ(Run(args), 0) << err_.str();
    EXPECT_NE(err_.str().find(c.said), std::string::npos) << err_.str();
    EXPECT_EQ(ReadFile(c.args[1] == "a.sim" ? "a.sim" : "b_1-1.sim"), plain);
  }
}

#ifdef _WIN32
// A SIMA file or area table open in a program that shares it with no one (a CAD program, Excel)
// cannot be replaced: the error says so, and the file stays as that program has it.
TEST_F(CliTest, AnOutputOpenInAnotherProgramIsNamedSo) {
  WriteInputs();
  test::WriteFile("a.csv", "open in Excel");
  HANDLE held = CreateFileW(L"a.csv", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Run({"--fude", "fude", "--ften", "ften", "--sima", "out.sim", "--area-table", "a.csv"}),
            1);
  CloseHandle(held);
  EXPECT_NE(err_.str().find("ほかのプログラムがファイルを開いています（Excel や CAD で開いていれば"
                            "閉じてください）"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(ReadFile("a.csv"), "open in Excel");
}
#endif

// A column that a setting names and the header lacks. The oaza and koaza codes: the log line as
// always, and standard error says which column was looked for and which the file has. A column
// without which every record is wrong (a name, the lot, the attribute coordinates in use): the
// run ends before anything is written, saying the same.
TEST_F(CliTest, AMissingColumnIsNamedWithTheColumnsTheFileHas) {
  WriteInputs();
  ASSERT_EQ(Run({"--fude", "fude", "--sima", "out.sim"}), 0);
  EXPECT_NE(err_.str().find("zelko-cli: fude: 列「大字コード」がありません（このファイルの列: "
                            "大字, 小字, 地番）\n"),
            std::string::npos)
      << err_.str();
  test::WriteFile("out.sim", "good");
  test::WriteFile("out.err", "good log");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--ften", "ften", "--x-column", "X"},
       "ften.mif: 列「X」がありません（このファイルの列: X座標, Y座標, 筆界点名称, 名前）"},
      {{"--ften", "ften", "--point-name-column", "点名"},
       "ften.mif: 列「点名」がありません（このファイルの列: X座標, Y座標, 筆界点名称, 名前）"},
      {{"--fude", "fude", "--lot-column", "ロット"},
       "fude.mif: 列「ロット」がありません（このファイルの列: 大字, 小字, 地番）"},
      {{"--zten", "zten", "--control-name-column", "名"},
       "zten.mif: 列「名」がありません（このファイルの列: 図根点名称）"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--sima", "out.sim"});
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(err_.str(), "zelko-cli: error: " + c.error + "\n");
    EXPECT_EQ(ReadFile("out.sim"), "good");
    EXPECT_EQ(ReadFile("out.err"), "good log");
  }
  // Geometric coordinates need no attribute columns, and a column left empty is not read.
  EXPECT_EQ(Run({"--ften", "ften", "--x-column", "X", "--no-attr-xy", "--sima", "out.sim"}), 0)
      << err_.str();
  EXPECT_EQ(Run({"--ften", "ften", "--point-name-column", "", "--sima", "out.sim"}), 0)
      << err_.str();
}

// What is not a MIF at all (an empty file, a CSV renamed) is said to be none.
TEST_F(CliTest, AnInputThatIsNoMifIsSaidToBeNone) {
  for (const char* text : {"", "名前,X,Y\nA1,1,2\n"}) {
    test::WriteSjisLines("c.mif", text);
    test::WriteSjisLines("c.mid", "");
    EXPECT_EQ(Run({"--zten", "c", "--sima", "out.sim"}), 1);
    EXPECT_EQ(err_.str(),
              "zelko-cli: error: c.mif: MIF ファイルではありません（Data 行がありません）\n");
  }
  // A Columns count past the column lines: Data is no column.
  test::WriteSjisLines("c.mif", "Columns 6\nA C\nB C\nC C\nD C\n図根点名称 C\nData\nPoint 1 2\n");
  test::WriteSjisLines("c.mid", "a,b,c,d,e\n");
  EXPECT_EQ(Run({"--zten", "c", "--sima", "out.sim"}), 1);
  EXPECT_EQ(err_.str(),
            "zelko-cli: error: c.mif: Columns 6 ですが、Data の前の列の行は 5 行です\n");
  EXPECT_FALSE(std::filesystem::exists("out.sim"));
}

// A UTF-8 pair, whether its header says so or (as GDAL writes it) says "Neutral" or nothing:
// its texts and column names reach the Shift-JIS SIMA file as Shift-JIS, and characters
// Shift-JIS lacks are counted. A pair that does not say UTF-8 is told to be read as such.
TEST_F(CliTest, UtfEightPairsAreReadAsUtfEightWhetherOrNotTheySaySo) {
  WriteInputs();
  for (const char* charset : {"Charset \"UTF-8\"\r\n", "Charset \"Neutral\"\r\n", ""}) {
    test::WriteFile("u.mif",  // UTF-8 bytes as they stand
                    std::string("Version 1520\r\n") + charset +
                        "Delimiter \",\"\r\nColumns 3\r\n"
                        "  大字コード Integer\r\n  小字コード Integer\r\n  地番 Char(20)\r\nData\r\n"
                        "Region 1\r\n3\r\n1 2\r\n3 4\r\n1 2\r\n"
                        "Region 1\r\n3\r\n1 2\r\n3 4\r\n1 2\r\n");
    test::WriteFile("u.mid", "1,2,\"101番4\"\r\n1,3,\"🙂1\"\r\n");
    ASSERT_EQ(Run({"--fude", "u", "--ften", "ften", "--zten", "zten", "--sima", "out.sim"}), 0)
        << charset << err_.str();
    auto sima = test::Lines(ReadFile("out.sim"));
    EXPECT_NE(std::find(sima.begin(), sima.end(), S("D00, 1,101番4,1,")), sima.end()) << charset;
    EXPECT_NE(std::find(sima.begin(), sima.end(), "D00, 2,?1,1,"), sima.end());
    EXPECT_NE(std::find(sima.begin(), sima.end(), "Z00, Oaza=1/Koaza=3,"), sima.end());
    EXPECT_NE(err_.str().find("zelko-cli: u: Shift-JIS にない文字 1 個を「?」にしました\n"),
              std::string::npos)
        << err_.str();
    const bool said = *charset != '\0' && std::string(charset).find("UTF-8") != std::string::npos;
    EXPECT_EQ(err_.str().find("zelko-cli: u: Charset の宣言がありませんが、文字が UTF-8 なので "
                              "UTF-8 として読みました\n") == std::string::npos,
              said)
        << charset << err_.str();
    // Its columns were found: no missing-column line names the parcel file.
    for (const std::string& line : test::Lines(ReadFile("out.err")))
      EXPECT_EQ(line.find(",u,"), std::string::npos) << charset << U(line);
    // A column named in the settings is looked for in the file's own encoding.
    EXPECT_EQ(Run({"--fude", "u", "--lot-column", "地番", "--sima", "out.sim"}), 0)
        << charset << err_.str();
  }
}

// A pair that says nothing of its encoding and holds Shift-JIS reads as Shift-JIS; one whose
// first texts read as UTF-8 and a later one does not is refused where that text stands, since
// either reading would garble some of its lots.
TEST_F(CliTest, AnUndeclaredPairOfShiftJisOrOfMixedEncodingsIsNotTakenForUtfEight) {
  WriteInputs();
  test::WriteSjisLines("s.mif", "Columns 3\n大字 I\n小字 I\n地番 C\nData\n"
                                "Region 1\n3\n1 2\n3 4\n1 2\n");
  test::WriteSjisLines("s.mid", "1,2,101番4\n");
  ASSERT_EQ(Run({"--fude", "s", "--sima", "out.sim"}), 0) << err_.str();
  auto sima = test::Lines(ReadFile("out.sim"));
  EXPECT_NE(std::find(sima.begin(), sima.end(), S("D00, 1,101番4,1,")), sima.end());
  EXPECT_EQ(err_.str().find("UTF-8"), std::string::npos) << err_.str();

  test::WriteFile("m.mif", "Columns 3\r\n大字 I\r\n小字 I\r\n地番 C\r\nData\r\n"
                           "Region 1\r\n3\r\n1 2\r\n3 4\r\n1 2\r\n"
                           "Region 1\r\n3\r\n1 2\r\n3 4\r\n1 2\r\n");
  test::WriteFile("m.mid", "1,2,101番4\r\n" + S("1,2,102番5\r\n"));
  test::WriteFile("out.sim", "good");
  EXPECT_EQ(Run({"--fude", "m", "--sima", "out.sim"}), 1);
  EXPECT_NE(err_.str().find("UTF-8 でない文字があります。MIF の Charset 行で文字コードを宣言して"
                            "ください（m.mid 2行）"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(ReadFile("out.sim"), "good");
}

// SIMA needs plane rectangular coordinates; a longitude/latitude file is worth a warning, but
// only when its coordinates do look like degrees.
TEST_F(CliTest, CoordinatesInDegreesAreWarnedOf) {
  WriteInputs();
  struct Case {
    const char* point;
    bool warned;
  } cases[] = {{"Point 139.767 35.681", true}, {"Point -38250.0 21480.0", false}};
  for (const Case& c : cases) {
    test::WriteSjisLines("z.mif", std::string("CoordSys Earth Projection 1, 104\nColumns 1\n"
                                              "図根点名称 C\nData\n") +
                                      c.point + "\n");
    test::WriteSjisLines("z.mid", "\n");
    ASSERT_EQ(Run({"--fude", "fude", "--ften", "ften", "--zten", "z", "--sima", "out.sim"}), 0);
    EXPECT_EQ(err_.str().find("zelko-cli: z: 座標が経緯度（度）のようです。SIMA "
                              "には平面直角座標系の座標が必要です\n") != std::string::npos,
              c.warned)
        << c.point << ": " << err_.str();
  }
}

// The join's tolerance and the corner limit, as options and as settings keys: a corner 500 mm
// off its point joins only within a tolerance of 500 or more; a parcel of five corners is named
// in the log when the limit is below five.
TEST_F(CliTest, ToleranceAndCornerLimit) {
  test::WriteSjisLines("ften.mif",
                       "Columns 1\n筆界点名称 C\nData\nPoint 0 0\nPoint 10 0\n"
                       "Point 10 10\nPoint 0 10.5\nPoint 5 12\n");
  test::WriteSjisLines("ften.mid", "P1\nP2\nP3\nP4\nP5\n");
  test::WriteSjisLines("fude.mif",
                       "Columns 3\n大字コード I\n小字コード I\n地番 C\nData\n"
                       "Region 1\n6\n0 0\n10 0\n10 10\n5 12\n0 10\n0 0\n");
  test::WriteSjisLines("fude.mid", "1,2,5-1\n");
  const std::string over =
      "頂点数が上限を超えています,fude 8行,大字：1 小字：2 地番：5-1,1行属性,"
      "頂点数：5,上限：4";
  struct Case {
    std::vector<std::string> options;
    std::string ini;  // lines of its [変換プログラム] and [出力ファイル] sections
    int tolerance;
    const char* corner;  // the corner (0, 10) in its parcel's block: its point, or its number
    bool over_logged;
  } cases[] = {
      {{}, "", 400, "2", false},
      {{"--tolerance", "500"}, "", 500, "P4", false},
      {{"--max-corners", "4"}, "", 400, "2", true},
      {{"--max-corners", "5"}, "", 400, "2", false},
      {{},
       "[変換プログラム]\r\n許容距離=500\r\n[出力ファイル]\r\n最大頂点数=4\r\n",
       500,
       "P4",
       true},
      {{"--tolerance", "499"}, "[変換プログラム]\r\n許容距離=500\r\n", 499, "2", false},
  };
  for (const Case& c : cases) {
    test::WriteFile("s.Ini", S("[入力ファイル]\r\n属性の座標値を使用=0\r\n" + c.ini));
    std::vector<std::string> args = {"--settings", "s.Ini",  "--fude",  "fude",      "--ften",
                                     "ften",       "--sima", "out.sim", "--picture", "p.svg"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), 0) << err_.str();
    const std::string sima = U(ReadFile("out.sim"));
    EXPECT_NE(sima.find(std::string("B01,2,") + c.corner + ",\r\n"), std::string::npos)
        << c.ini << sima;
    const std::string log = U(ReadFile("out.err"));
    EXPECT_EQ(log.find(over) != std::string::npos, c.over_logged) << c.ini << log;
    EXPECT_NE(ReadFile("p.svg").find("（" + std::to_string(c.tolerance) + " mm 以内）"),
              std::string::npos);
  }
  // What cannot be used ends the run before anything is written.
  std::filesystem::remove("out.sim");
  struct Refused {
    std::vector<std::string> options;
    std::string ini;
    int exit_code;
    std::string message;
  } refused[] = {
      {{"--tolerance", "0"}, "", 1, "許容距離は 1 から 10000 mm までです（指定: 0）"},
      {{"--tolerance", "10001"}, "", 1, "許容距離は 1 から 10000 mm までです（指定: 10001）"},
      {{"--tolerance", "4OO"}, "", 2, "--tolerance: '4OO' は整数ではありません"},
      {{},
       "[変換プログラム]\r\n許容距離=四百\r\n",
       1,
       "許容距離が整数ではありません（設定ファイル）"},
      {{"--max-corners", "-1"},
       "",
       1,
       "最大頂点数は 0（上限なし）から 1000000 までです（指定: -1）"},
  };
  for (const Refused& r : refused) {
    test::WriteFile("s.Ini", S("[入力ファイル]\r\n" + r.ini));
    std::vector<std::string> args = {"--settings", "s.Ini", "--fude", "fude", "--sima", "out.sim"};
    args.insert(args.end(), r.options.begin(), r.options.end());
    EXPECT_EQ(Run(args, Language::kJapanese), r.exit_code);
    EXPECT_NE(err_.str().find(r.message), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists("out.sim"));
  }
}

// The area table: a lot's area from its coordinates beside its registered area and the tolerance
// of its class; a lot drawn as two polygons is one row. Through the options, and through the
// settings keys beside the SIMA file.
TEST_F(CliTest, TheAreaTableChecksEachLotAgainstItsRegisteredArea) {
  test::WriteSjisLines("fude.mif",
                       "Columns 5\n大字コード I\n小字コード I\n地番 C\n地積 C\n精度 C\nData\n"
                       "Region 1\n5\n0 0\n60 0\n60 75.693\n0 75.693\n0 0\n"
                       "Region 1\n4\n100 0\n110 0\n110 10\n100 10\n"
                       "Region 1\n4\n200 0\n210 0\n200 10\n200 0\n"
                       "Region 1\n4\n300 0\n310 0\n310 10\n300 10\n"
                       "Region 1\n4\n120 0\n130 0\n130 10\n120 10\n");
  test::WriteSjisLines("fude.mid",
                       "1,2,1-1,4541.58,甲三\n1,2,2,210,甲二\n1,2,3,,\n"
                       "1,2,4,50,丙\n1,2,2,,\n");
  const std::string expected =
      "大字コード,小字コード,地番,精度区分,頂点数,計算面積,登記地積,差,公差,判定,図形数\r\n"
      "1,2,1-1,甲三,4,4541.5800,4541.58,0.0000,17.80,OK,1\r\n"
      "1,2,2,甲二,8,200.0000,210,-10.0000,1.24,超過,2\r\n"
      "1,2,3,甲三,3,50.0000,,,1.08,登記なし,1\r\n"
      "1,2,4,丙,4,100.0000,50,50.0000,,区分なし,1\r\n";
  ASSERT_EQ(Run({"--fude", "fude", "--sima", "out.sim", "--area-table", "a.csv", "--area-column",
                 "地積", "--accuracy-column", "精度", "--accuracy", "甲三"}),
            0)
      << err_.str();
  EXPECT_EQ(U(ReadFile("a.csv")), expected);
  EXPECT_NE(err_.str().find("area table: 1 OK, 1 over the tolerance (超過), 1 without a "
                            "registered area (登記なし), 1 without an accuracy class (区分なし)"),
            std::string::npos)
      << err_.str();
  test::WriteFile("s.Ini", S("[入力ファイル]\r\n筆界ファイル名=fude\r\n[出力ファイル]\r\n"
                             "SIMAファイル名=out.sim\r\n面積表=1\r\n精度区分=甲三\r\n"
                             "[フィールド名]\r\n地積=地積\r\n精度区分=精度\r\n"));
  ASSERT_EQ(Run({"--settings", "s.Ini"}), 0) << err_.str();
  EXPECT_EQ(U(ReadFile(test::NativePath("out_面積.csv"))), expected);
  // A named column the file lacks ends the run before anything is written.
  std::filesystem::remove(test::NativePath("out_面積.csv"));
  EXPECT_EQ(Run({"--settings", "s.Ini", "--area-column", "登記地積"}), 1);
  EXPECT_NE(err_.str().find("登記地積"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(test::NativePath("out_面積.csv")));
}

// The cells of a workbook's first sheet by reference ("C2"): the text or figure, with "#" and the
// cell's style index before it, and "T" for a text ("T#1 1-1"), "N" for a number.
std::map<std::string, std::string> WorkbookCells(const std::filesystem::path& file,
                                                std::string* sheet_xml, std::string* styles_xml) {
  const std::u8string u8 = file.u8string();
  const std::string path(u8.begin(), u8.end());
  ZipArchive book = ZipArchive::Open(DiskFiles().OpenForReading(path), path);
  std::string sheet;
  for (size_t i = 0; i < book.Entries().size(); ++i) {
    if (book.Entries()[i].name == "xl/worksheets/sheet1.xml") sheet = book.ReadAll(i);
    if (book.Entries()[i].name == "xl/styles.xml") *styles_xml = book.ReadAll(i);
  }
  *sheet_xml = sheet;
  // <c r="C2" s="2" t="inlineStr"><is><t>1-1</t></is></c>, <c r="F2" s="3"><v>4541.58</v></c>
  std::map<std::string, std::string> cells;
  auto between = [](std::string_view text, std::string_view open, std::string_view close) {
    const size_t from = text.find(open);
    if (from == std::string_view::npos) return std::string();
    const size_t start = from + open.size();
    return std::string(text.substr(start, text.find(close, start) - start));
  };
  for (size_t at = sheet.find("<c r=\""); at != std::string::npos;
       at = sheet.find("<c r=\"", at + 1)) {
    const std::string_view cell =
        std::string_view(sheet).substr(at, sheet.find("</c>", at) + 4 - at);
    const bool text = cell.find(" t=\"inlineStr\"") != std::string_view::npos;
    const std::string style = between(cell, " s=\"", "\"");
    cells[between(cell, "<c r=\"", "\"")] = std::string(text ? "T#" : "N#") +
                                           (style.empty() ? "0" : style) + " " +
                                           (text ? between(cell, "<t>", "</t>")
                                                 : between(cell, "<v>", "</v>"));
  }
  return cells;
}

// The table as a workbook: the same rows as the CSV, 地番 and codes as text (a spreadsheet makes
// a date of "1-1" in a CSV), areas as numbers shown to four decimals, 超過 marked, the header
// frozen. By its name's extension, and by the settings key beside the SIMA file.
TEST_F(CliTest, TheAreaTableAsAWorkbook) {
  test::WriteSjisLines("fude.mif",
                       "Columns 5\n大字コード I\n小字コード I\n地番 C\n地積 C\n精度 C\nData\n"
                       "Region 1\n5\n0 0\n60 0\n60 75.693\n0 75.693\n0 0\n"
                       "Region 1\n4\n100 0\n110 0\n110 10\n100 10\n"
                       "Region 1\n4\n300 0\n310 0\n310 10\n300 10\n");
  test::WriteSjisLines("fude.mid", "1,2,1-1,\"4,541.58\",甲三\n1,2,2740-1,210,甲二\n1,2,5-1,,\n");
  ASSERT_EQ(Run({"--fude", "fude", "--sima", "out.sim", "--area-table", "a.XLSX", "--area-column",
                 "地積", "--accuracy-column", "精度", "--accuracy", "甲三"}),
            0)
      << err_.str();
  std::string sheet, styles;
  std::map<std::string, std::string> cells = WorkbookCells("a.XLSX", &sheet, &styles);
  // Header, then 1-1: OK; 2740-1: 超過; 5-1: 登記なし.
  EXPECT_EQ(cells["A1"], "T#1 大字コード");
  EXPECT_EQ(cells["K1"], "T#1 図形数");
  const std::map<std::string, std::string> want = {
      {"A2", "T#2 1"},     {"B2", "T#2 2"},          {"C2", "T#2 1-1"},     {"D2", "T#2 甲三"},
      {"E2", "N#0 4"},     {"F2", "N#3 4541.58"},    {"G2", "N#3 4541.58"}, {"H2", "N#3 0"},
      {"I2", "N#4 17.8"},  {"J2", "T#0 OK"},         {"K2", "N#0 1"},       {"C3", "T#2 2740-1"},
      {"G3", "N#3 210"},   {"H3", "N#3 -110"},       {"J3", "T#5 超過"},    {"C4", "T#2 5-1"},
      {"J4", "T#0 登記なし"}};
  for (const auto& [ref, cell] : want) EXPECT_EQ(cells[ref], cell) << ref;
  EXPECT_EQ(cells.count("G4"), 0u);  // no registered area: an empty cell
  EXPECT_NE(sheet.find(R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"),
            std::string::npos)
      << sheet;
  EXPECT_NE(styles.find(R"(formatCode="0.0000")"), std::string::npos);
  EXPECT_NE(styles.find(R"(<color rgb="FFFF0000"/>)"), std::string::npos);
  EXPECT_NE(err_.str().find("1 OK, 1 over the tolerance (超過), 1 without a registered area"),
            std::string::npos)
      << err_.str();

  test::WriteFile("s.Ini", S("[入力ファイル]\r\n筆界ファイル名=fude\r\n[出力ファイル]\r\n"
                             "SIMAファイル名=out.sim\r\n面積表=1\r\n面積表Excel=1\r\n"
                             "[フィールド名]\r\n地積=地積\r\n"));
  ASSERT_EQ(Run({"--settings", "s.Ini"}), 0) << err_.str();
  EXPECT_EQ(WorkbookCells(test::NativePath("out_面積.xlsx"), &sheet, &styles)["C3"], "T#2 2740-1");
}

// Registered areas from a CSV a surveyor gathered (UTF-8 with a BOM here): each lot is judged
// against its row, codes compared as numbers; a row of no lot, a second row of a lot and a row
// that is no number are log lines.
TEST_F(CliTest, RegisteredAreasFromACsvJudgeTheLotsTheyName) {
  test::WriteSjisLines("fude.mif", "Columns 3\n大字コード I\n小字コード I\n地番 C\nData\n"
                                   "Region 1\n4\n0 0\n10 0\n10 10\n0 10\n"
                                   "Region 1\n4\n20 0\n30 0\n30 10\n20 10\n"
                                   "Region 1\n4\n40 0\n50 0\n50 10\n40 10\n");
  test::WriteSjisLines("fude.mid", "1,2,1-1\n1,2,2\n1,2,3\n");
  test::WriteFile("areas.csv", "\xEF\xBB\xBF大字コード,小字コード,地番,地積\r\n"
                               "1,2,1-1,\"100.00\"\r\n01,2,2,95\r\n1,2,2,98\r\n"
                               "1,3,5,10\r\n1,2,7,abc\r\n");
  std::vector<std::string> args = {"--fude",          "fude",      "--sima",     "out.sim",
                                   "--area-table",    "a.csv",     "--accuracy", "甲三",
                                   "--registered-areas", "areas.csv", "--no-listing"};
  ASSERT_EQ(Run(args), 0) << err_.str();
  EXPECT_EQ(test::Lines(U(ReadFile("a.csv"))),
            (std::vector<std::string>{
                "大字コード,小字コード,地番,精度区分,頂点数,計算面積,登記地積,差,公差,判定,図形数",
                "1,2,1-1,甲三,4,100.0000,100.00,0.0000,1.63,OK,1",
                "1,2,2,甲三,4,100.0000,95,5.0000,1.63,超過,1",
                "1,2,3,甲三,4,100.0000,,,1.63,登記なし,1"}));
  std::vector<std::string> log;  // the corners without points aside
  for (const std::string& line : test::Lines(U(ReadFile("out.err"))))
    if (line.starts_with("登記地積")) log.push_back(line);
  EXPECT_EQ(log,
            (std::vector<std::string>{
                "登記地積の行が同じ筆にもう一つあります（先の行を使います）,areas.csv 4行,地番：2,,,",
                "登記地積の行を読めません,areas.csv 6行,地番：7,,,地積「abc」が数値ではありません",
                "登記地積の行に合う筆がありません,areas.csv 5行,地番：5,,,"}));
  // Without an area table the file has no use; without 地積 it is no such file.
  test::WriteFile("out.sim", "good");
  EXPECT_EQ(Run({"--fude", "fude", "--sima", "out.sim", "--registered-areas", "areas.csv"}), 1);
  EXPECT_NE(err_.str().find("面積表も指定してください"), std::string::npos) << err_.str();
  test::WriteSjisLines("areas.csv", "地番,面積\n1-1,100\n");
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(err_.str().find("areas.csv: 1 行目に列名「地番」と「地積」が要ります"), std::string::npos)
      << err_.str();
  EXPECT_EQ(ReadFile("out.sim"), "good");
}

// A lot's area is computed from the coordinates its corners have in the SIMA file, as a
// surveyor computes it from the delivered file: a corner joined to a point stands at the point's
// attribute coordinates (or at the point itself without them), a near corner at the point it
// joined, a corner without a point at its vertex.
TEST_F(CliTest, TheAreaTableMeasuresTheCoordinatesTheSimaFileDelivers) {
  test::WriteSjisLines("ften.mif", "Columns 4\nX座標 F\nY座標 F\n筆界点名称 C\n名前 C\nData\n"
                                   "Point 0 0\nPoint 10 0\nPoint 10 10\nPoint 0 10\n");
  test::WriteSjisLines("ften.mid", "0,0,a,a\n10,0,b,b\n10,10.5,c,c\n0,10,d,d\n");
  // The last corner is 30 mm off point d; a second parcel has no points at all.
  test::WriteSjisLines("fude.mif", "Columns 3\n大字 I\n小字 I\n地番 C\nData\n"
                                   "Region 1\n5\n0 0\n10 0\n10 10\n0 10.03\n0 0\n"
                                   "Region 1\n4\n50 0\n54 0\n54 5\n50 5\n");
  test::WriteSjisLines("fude.mid", "1,2,1\n1,2,2\n");
  const std::vector<std::string> args = {"--fude",        "fude",    "--ften",        "ften",
                                         "--oaza-column", "大字",    "--koaza-column", "小字",
                                         "--sima",        "out.sim", "--tolerance",   "100",
                                         "--area-table",  "a.csv",   "--no-listing"};
  auto areas = [&](std::vector<std::string> more) {
    more.insert(more.begin(), args.begin(), args.end());
    EXPECT_EQ(Run(more), 0) << err_.str();
    std::vector<std::string> figures;
    for (const std::string& line : test::Lines(U(ReadFile("a.csv"))))
      figures.push_back(line.substr(line.find(',', line.find(',') + 1) + 1));  // no codes
    return figures;
  };
  EXPECT_EQ(areas({}), (std::vector<std::string>{"地番,精度区分,頂点数,計算面積,登記地積,差,公差,判定,図形数",
                                                 "1,,4,102.5000,,,,登記なし,1",
                                                 "2,,4,20.0000,,,,登記なし,1"}));
  EXPECT_EQ(areas({"--no-attr-xy"}),
            (std::vector<std::string>{"地番,精度区分,頂点数,計算面積,登記地積,差,公差,判定,図形数",
                                      "1,,4,100.0000,,,,登記なし,1", "2,,4,20.0000,,,,登記なし,1"}));
}

// The parcel blocks of a SIMA file with each corner's number resolved through the point
// records: "lot Oaza=o/Koaza=k: name x y name x y ..." per parcel, in file order. A corner
// without a point is named after its number in its file: "NON".
std::vector<std::string> ResolvedBlocks(const std::string& sima) {
  std::map<std::string, std::string> points;  // number → "name x y"
  std::vector<std::string> blocks;
  for (const std::string& line : test::Lines(sima)) {
    std::vector<std::string> f;
    for (size_t start = 0, end;; start = end + 1) {
      end = line.find(',', start);
      f.push_back(line.substr(start, end == std::string::npos ? end : end - start));
      if (end == std::string::npos) break;
    }
    if (f[0] == "A01")
      points[f[1]] = (f[2].starts_with("NON") ? "NON" : f[2]) + " " + f[3] + " " + f[4];
    if (f[0] == "D00") blocks.push_back(f[2]);
    if (f[0] == "Z00" && f[1].starts_with(" Oaza=")) blocks.back() += f[1] + ":";
    if (f[0] == "B01") blocks.back() += " " + (points.count(f[1]) ? points[f[1]] : "?" + f[1]);
  }
  return blocks;
}

// One SIMA file per district: each complete and numbered from 1, all of them together the
// parcels of the single file, corner for corner, in the same order.
TEST_F(CliTest, OneSimaFilePerDistrictHoldsWhatTheSingleFileHolds) {
  const std::string samples = std::string(ZELKO_SOURCE_DIR) + "/samples/";
  const std::vector<std::string> inputs = {"--fude",         samples + "fude", "--ften",
                                           samples + "ften", "--zten",         samples + "zten"};
  auto run = [&](std::vector<std::string> more) {
    std::vector<std::string> args = inputs;
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  };
  ASSERT_EQ(run({"--sima", "one.sim"}), 0) << err_.str();
  const std::vector<std::string> single = ResolvedBlocks(ReadFile("one.sim"));
  // The control points' records without their numbers: the last 30 point records.
  auto controls = [](const std::string& sima) {
    std::vector<std::string> records;
    for (const std::string& line : test::Lines(sima))
      if (line.starts_with("A01,")) records.push_back(line.substr(line.find(',', 4)));
    return std::vector<std::string>(records.end() - std::min<size_t>(30, records.size()),
                                    records.end());
  };
  const std::vector<std::string> single_controls = controls(ReadFile("one.sim"));
  struct Case {
    const char* split;
    std::vector<std::string> files;
  } cases[] = {{"oaza", {"d_1.sim", "d_2.sim", "d_3.sim"}},
               {"koaza",
                {"d_1-1.sim", "d_1-2.sim", "d_1-3.sim", "d_1-4.sim", "d_2-1.sim", "d_2-2.sim",
                 "d_2-3.sim", "d_2-4.sim", "d_3-1.sim"}}};
  for (const Case& c : cases) {
    ASSERT_EQ(run({"--sima", "d.sim", "--split", c.split}), 0) << err_.str();
    EXPECT_FALSE(std::filesystem::exists("d.sim"));
    std::vector<std::string> together;
    std::string listed;
    for (const std::string& name : c.files) {
      const std::string sima = ReadFile(name);
      const std::vector<std::string> lines = test::Lines(sima);
      EXPECT_EQ(lines[1], "Z00," + name);
      EXPECT_EQ(lines[6].substr(0, 6), "A01,1,") << name;
      EXPECT_TRUE(controls(sima) == single_controls) << name;  // every control point
      for (const std::string& block : ResolvedBlocks(sima)) together.push_back(block);
      listed += "SIMA file: " + name + "\n";
    }
    EXPECT_EQ(out_.str(), listed);
    // File by file, the single file's blocks of that district, in their order there.
    std::vector<std::string> expected;
    for (const std::string& name : c.files) {
      const std::string codes = name.substr(2, name.size() - 6);  // "1" or "1-2"
      const std::string oaza = codes.substr(0, codes.find('-'));
      for (const std::string& block : single) {
        const bool here =
            codes.find('-') == std::string::npos
                ? block.find(" Oaza=" + oaza + "/") != std::string::npos
                : block.find(" Oaza=" + oaza + "/Koaza=" + codes.substr(codes.find('-') + 1) +
                             ":") != std::string::npos;
        if (here) expected.push_back(block);
      }
    }
    EXPECT_EQ(together.size(), single.size()) << c.split;
    EXPECT_TRUE(together == expected) << c.split;
  }
  // A corner on the line between two districts: its point is in both files.
  test::WriteSjisLines("ften.mif",
                       "Columns 1\n筆界点名称 C\nData\nPoint 0 0\nPoint 10 0\n"
                       "Point 10 10\nPoint 0 10\nPoint 20 0\nPoint 20 10\n");
  test::WriteSjisLines("ften.mid", "P1\nP2\nP3\nP4\nP5\nP6\n");
  test::WriteSjisLines("fude.mif",
                       "Columns 3\n大字コード I\n小字コード I\n地番 C\nData\n"
                       "Region 1\n4\n0 0\n10 0\n10 10\n0 10\n"
                       "Region 1\n4\n10 0\n20 0\n20 10\n10 10\n");
  test::WriteSjisLines("fude.mid", "1,0,1\n2,0,2\n");
  ASSERT_EQ(Run({"--fude", "fude", "--ften", "ften", "--no-attr-xy", "--sima", "e.sim", "--split",
                 "大字"}),
            0)
      << err_.str();
  EXPECT_EQ(ResolvedBlocks(ReadFile("e_1.sim")),
            std::vector<std::string>{"1 Oaza=1/Koaza=0: P1 0.000 0.000 P2 0.000 10.000 P3 "
                                     "10.000 10.000 P4 10.000 0.000"});
  EXPECT_EQ(ResolvedBlocks(ReadFile("e_2.sim")),
            std::vector<std::string>{"2 Oaza=2/Koaza=0: P2 0.000 10.000 P5 0.000 20.000 P6 "
                                     "10.000 20.000 P3 10.000 10.000"});
  EXPECT_EQ(Run({"--fude", "fude", "--sima", "e.sim", "--split", "chome"}), 2);
  EXPECT_EQ(err_.str(),
            "zelko-cli: --split: 'chome' is neither oaza (大字) nor koaza (小字)\n"
            "Try 'zelko-cli --help' for more information.\n");
}

TEST_F(CliTest, SettingsFileGivesValuesAndTakesTheStatus) {
  WriteInputs();
  test::WriteFile("s.Ini", S("[入力ファイル]\r\n"
                             "筆界ファイル名=fude\r\n"
                             "筆界点ファイル名=ften\r\n"
                             "図根点ファイル名=zten\r\n"
                             "筆界点名=名前\r\n"
                             "属性の座標値を使用=0\r\n"
                             "[出力ファイル]\r\n"
                             "SIMAファイル名=from-ini.sim\r\n"
                             "タイトル=設定\r\n"));
  ASSERT_EQ(Run({"--settings", "s.Ini", "--title", "上書き"}), 0) << err_.str();
  auto sima = test::Lines(ReadFile("from-ini.sim"));
  EXPECT_EQ(U(sima[0]), "G00,01,上書き");
  EXPECT_EQ(U(sima[6]), "A01,1,点1,2.000,1.000,,");  // the file's false wins over the default
  EXPECT_EQ(Status("終了状態"), "1");
  // Two parcel columns and three control-point columns missing, a corner without its point
  // (once by the reader, once by the writer).
  EXPECT_EQ(Status("終了エラー"), "6");
  // The values themselves are not written back.
  EXPECT_EQ(U(*IniFile("s.Ini", DiskFiles()).Read(S("出力ファイル"), S("タイトル"))), "設定");

  // A run that cannot start replaces the 1 of the earlier run, also when a value given beside
  // the settings file cannot be taken.
  ASSERT_EQ(Run({"--settings", "s.Ini", "--sima", "missing/x.sim"}), 1);
  EXPECT_EQ(Status("終了状態"), "0");
  EXPECT_EQ(Status("終了エラー"), "6");
  ASSERT_EQ(Run({"--settings", "s.Ini"}), 0);
  ASSERT_EQ(Run({"--settings", "s.Ini", "--title", "🙂"}), 2);
  EXPECT_EQ(Status("終了状態"), "0");
}

}  // namespace
}  // namespace zelko
