#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "app/ini_file.h"
#include "app/run_options.h"
#include "app/run_values.h"
#include "app/settings.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/memory_files.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::ReadFile;
using test::S;
using test::WriteFile;

class SettingsTest : public test::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    settings_ = SettingsFile(Path("zelko.Ini"), DiskFiles());
  }
  SettingsFile settings_;
};

TEST_F(SettingsTest, FirstStartGivesTheDefaults) {
  RunValues v = settings_.LoadSettings();
  EXPECT_EQ(v.FudeName, "");
  EXPECT_EQ(v.FTenName, "");
  EXPECT_EQ(v.ZTenName, "");
  EXPECT_EQ(v.SimaName, "");
  EXPECT_EQ(v.OoazaFName, S("大字コード"));
  EXPECT_EQ(v.KoazaFName, S("小字コード"));
  EXPECT_EQ(v.KakuFName, S("地番"));
  EXPECT_EQ(v.FTenFName, S("筆界点名称"));
  EXPECT_EQ(v.ZTenFName, S("図根点名称"));
  EXPECT_TRUE(v.UseAttrXY);
  EXPECT_EQ(v.XFName, S("X座標"));
  EXPECT_EQ(v.YFName, S("Y座標"));
  EXPECT_EQ(v.Title, "");
  EXPECT_FALSE(std::filesystem::exists(Path("zelko.Ini")));
}

TEST_F(SettingsTest, BooleanReadings) {
  struct Case {
    const char* value;
    bool expected;
  } cases[] = {{"0", false},   {"1", true},   {"5", true},   {"0x1", true},  {"$1", true},
               {"0x0", false}, {"abc", true}, {"", true},    {" 0 ", false}, {"-1", true},
               {"0X10", true}, {"$", true},   {"1.5", true}, {"00", false}};
  for (const Case& c : cases) {
    WriteFile(Path("zelko.Ini"), S("[入力ファイル]\r\n属性の座標値を使用=") + c.value + "\r\n");
    EXPECT_EQ(settings_.LoadSettings().UseAttrXY, c.expected) << "'" << c.value << "'";
  }
}

TEST_F(SettingsTest, SaveWritesAllThirteenKeysInOrder) {
  RunValues v;
  v.FudeName = "/data/地区/fude.mif";
  v.SimaName = "out.sim";
  v.OoazaFName = S("大字");
  v.KakuFName = "";
  v.UseAttrXY = true;
  v.Title = S("題,名");
  settings_.SaveSettings(v);
  EXPECT_EQ(ReadFile(Path("zelko.Ini")), S("[入力ファイル]\r\n"
                                           "筆界ファイル名=/data/地区/fude.mif\r\n"
                                           "筆界点ファイル名=\r\n"
                                           "図根点ファイル名=\r\n"
                                           "大字コード=大字\r\n"
                                           "小字コード=\r\n"
                                           "画地=\r\n"
                                           "筆界点名=\r\n"
                                           "図根点名=\r\n"
                                           "属性の座標値を使用=1\r\n"
                                           "Ｘ座標値名=\r\n"
                                           "Ｙ座標値名=\r\n"
                                           "\r\n"
                                           "[出力ファイル]\r\n"
                                           "SIMAファイル名=out.sim\r\n"
                                           "タイトル=題,名\r\n"));
  RunValues back = settings_.LoadSettings();
  EXPECT_EQ(back.FudeName, v.FudeName);  // native path again
  EXPECT_EQ(back.KakuFName, "");         // a stored empty value is not the default
  EXPECT_EQ(back.Title, v.Title);
}

TEST_F(SettingsTest, WritesKeepWhatTheyDoNotOwn) {
  WriteFile(Path("zelko.Ini"), S("; written by the caller\r\n"
                                 "[変換プログラム]\r\n"
                                 "呼び出し元=batch.exe\r\n"
                                 "終了状態=1\r\n"
                                 "\r\n"
                                 "[other]\r\n"
                                 "KEY=value\r\n"));
  settings_.WriteRunStarted();
  EXPECT_EQ(ReadFile(Path("zelko.Ini")), S("; written by the caller\r\n"
                                           "[変換プログラム]\r\n"
                                           "呼び出し元=batch.exe\r\n"
                                           "終了状態=0\r\n"
                                           "\r\n"
                                           "[other]\r\n"
                                           "KEY=value\r\n"));
  settings_.WriteRunFinished(7);
  EXPECT_EQ(ReadFile(Path("zelko.Ini")), S("; written by the caller\r\n"
                                           "[変換プログラム]\r\n"
                                           "呼び出し元=batch.exe\r\n"
                                           "終了状態=1\r\n"
                                           "終了エラー=7\r\n"
                                           "\r\n"
                                           "[other]\r\n"
                                           "KEY=value\r\n"));
}

// A settings file saved as UTF-8 (as Notepad saves it), with or without a byte-order mark, is
// read as UTF-8 and written back in UTF-8: keys in place, nothing Shift-JIS added to it.
TEST_F(SettingsTest, AUtf8FileIsReadAndWrittenAsUtf8) {
  for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
    WriteFile(Path("zelko.Ini"), bom +
                                     "[入力ファイル]\r\n筆界ファイル名=C:\\データ\\筆.mif\r\n"
                                     "画地=地番号\r\n[出力ファイル]\r\nSIMAファイル名=出力.sim\r\n"
                                     "タイトル=サンプル地区\r\n分割=小字\r\n");
    RunValues v = settings_.LoadSettings();
    EXPECT_EQ(v.FudeName, "C:\\データ\\筆.mif");
    EXPECT_EQ(v.SimaName, "出力.sim");
    EXPECT_EQ(v.KakuFName, S("地番号"));  // column names and titles reach the run as Shift-JIS
    EXPECT_EQ(v.Title, S("サンプル地区"));
    EXPECT_EQ(v.Split, SplitBy::kKoaza);

    v.Title = S("新しい地区");
    v.FTenName = "/한글 é/点.mif";  // UTF-8 holds any script
    settings_.SaveSettings(v);
    settings_.WriteRunFinished(3);
    settings_.WriteRunError("失敗\n二行目");
    const std::string after = ReadFile(Path("zelko.Ini"));
    EXPECT_TRUE(after.starts_with(bom + "[入力ファイル]\r\n筆界ファイル名=C:\\データ\\筆.mif\r\n"))
        << after;
    for (const char* line : {"\r\nタイトル=新しい地区\r\n", "\r\n筆界点ファイル名=/한글 é/点.mif\r\n",
                             "[変換プログラム]\r\n終了状態=1\r\n終了エラー=3\r\n",
                             "\r\n終了エラー内容=失敗 / 二行目\r\n"})
      EXPECT_NE(after.find(line), std::string::npos) << line << "\n" << after;
    EXPECT_TRUE(IsValidUtf8(after));
    EXPECT_EQ(settings_.LoadSettings().FTenName, "/한글 é/点.mif");
  }
}

// A file name that Shift-JIS cannot hold is never stored as "?": a Shift-JIS settings file
// becomes UTF-8, every line of it; one whose text would not come through whole is refused.
TEST_F(SettingsTest, ANameShiftJisCannotHoldIsNeverLost) {
  RunValues v;
  v.FudeName = "/data/한글 é/fude.mif";
  v.SimaName = "out.sim";
  v.Title = S("町");
  std::filesystem::remove(Path("zelko.Ini"));
  EXPECT_TRUE(settings_.SaveSettings(v));
  EXPECT_NE(ReadFile(Path("zelko.Ini")).find("筆界ファイル名=/data/한글 é/fude.mif\r\n"),
            std::string::npos);
  EXPECT_EQ(settings_.LoadSettings(), v);

  WriteFile(Path("zelko.Ini"), S("; 呼び出し元の設定\r\n[入力ファイル]\r\n筆界ファイル名=fude\r\n"));
  EXPECT_TRUE(settings_.SaveSettings(v));
  const std::string utf8 = ReadFile(Path("zelko.Ini"));
  EXPECT_TRUE(utf8.starts_with("; 呼び出し元の設定\r\n[入力ファイル]\r\n筆界ファイル名=/data/한글 é"))
      << utf8;
  EXPECT_EQ(settings_.LoadSettings(), v);
  EXPECT_FALSE(settings_.SaveSettings(v));  // UTF-8 already

  // A byte that is no Shift-JIS text would not come back: refused, the file untouched.
  const std::string callers = S("[入力ファイル]\r\n筆界ファイル名=fude\r\n; ") + "\x81\x20\r\n";
  WriteFile(Path("zelko.Ini"), callers);
  try {
    settings_.SaveSettings(v);
    ADD_FAILURE() << "saved";
  } catch (const ZelkoError& e) {
    EXPECT_EQ(std::string(e.what()),
              "ファイル名 /data/한글 é/fude.mif には Shift-JIS で表せない文字があるため、"
              "設定ファイル " + Path("zelko.Ini") +
                  " に保存できません（筆界ファイル名）。設定ファイルを UTF-8 で保存し直してください");
  }
  EXPECT_EQ(ReadFile(Path("zelko.Ini")), callers);
}

// Whatever a caller's file holds around the keys stays: its line ends, a last line without one,
// and the bytes after a ^Z (which ends the text, not the file).
TEST_F(SettingsTest, WritesKeepEveryByteTheyDoNotChange) {
  struct Case {
    std::string before, after;
  } cases[] = {
      {"[a]\nx=1\n[変換プログラム]\n終了状態=1\nlast",
       "[a]\nx=1\n[変換プログラム]\n終了状態=0\nlast"},
      {"[a]\rx=1", "[a]\rx=1\r\n\r\n[変換プログラム]\r\n終了状態=0\r\n"},
      {"[変換プログラム]\r\n終了状態=1\r\n\x1a\r\n[変換プログラム]\r\n終了状態=7\r\n\x1a",
       "[変換プログラム]\r\n終了状態=0\r\n\x1a\r\n[変換プログラム]\r\n終了状態=7\r\n\x1a"},
  };
  for (const Case& c : cases) {
    WriteFile(Path("zelko.Ini"), S(c.before));
    settings_.WriteRunStarted();
    EXPECT_EQ(ReadFile(Path("zelko.Ini")), S(c.after)) << c.before;
  }
}

#ifndef _WIN32
// A settings file that is a link is written where it points, and keeps its permissions.
TEST_F(SettingsTest, ALinkedSettingsFileIsWrittenThroughAndKeepsItsMode) {
  namespace fs = std::filesystem;
  fs::create_directory(Path("real"));
  WriteFile(Path("real/zelko.Ini"), S("[変換プログラム]\r\n終了状態=1\r\n"));
  fs::permissions(Path("real/zelko.Ini"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(Path("real/zelko.Ini"), Path("zelko.Ini"));
  settings_.WriteRunStarted();
  EXPECT_TRUE(fs::is_symlink(Path("zelko.Ini")));
  EXPECT_EQ(ReadFile(Path("real/zelko.Ini")), S("[変換プログラム]\r\n終了状態=0\r\n"));
  EXPECT_EQ(fs::status(Path("real/zelko.Ini")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}
#endif

// A value is what a single-line edit would hold of it: up to its first control character.
TEST_F(SettingsTest, ValuesEndAtAControlCharacter) {
  WriteFile(Path("zelko.Ini"), S("[出力ファイル]\r\nタイトル=町\x0b二丁目\r\n"
                                 "SIMAファイル名=a.sim\x1b.sim\r\n"
                                 "[入力ファイル]\r\n画地=地番\x7f\r\n"));
  RunValues v = settings_.LoadSettings();
  EXPECT_EQ(v.Title, S("町"));
  EXPECT_EQ(v.SimaName, "a.sim");
  EXPECT_EQ(v.KakuFName, S("地番"));
}

TEST_F(SettingsTest, NamesMatchAsIniUsersExpect) {
  // ASCII case and blanks around keys and values do not count; LF-only files read too.
  WriteFile(Path("zelko.Ini"),
            S("[出力ファイル]\n  simaファイル名  =  out.sim  \n[入力ファイル]\r\n"));
  EXPECT_EQ(settings_.LoadSettings().SimaName, "out.sim");
  // The second byte of a double-byte character is never folded: ｘ (82 98) is not Ｘ (82 77),
  // and 座 in "Ｘ座" must not match a key whose bytes differ only by ASCII case.
  IniFile ini(Path("zelko.Ini"), DiskFiles());
  ini.WriteString("s", "\x82\x77", "upper");
  ini.WriteString("s", "\x82\x57", "other");  // 0x57 'W' vs 0x77 'w' as a second byte
  EXPECT_EQ(*ini.Read("S", "\x82\x77"), "upper");
  EXPECT_EQ(*ini.Read("S", "\x82\x57"), "other");
}

// Two batch runs writing their status into one settings file at once: every write is whole, and
// no key is lost.
TEST_F(SettingsTest, StatusWritesSideBySideKeepEveryKey) {
  const std::string original = S("[入力ファイル]\r\n筆界ファイル名=a.mif\r\n[出力ファイル]\r\n"
                                 "SIMAファイル名=out.sim\r\n");
  WriteFile(Path("zelko.Ini"), original);
  auto writes = [this](std::string& failure) {
    try {
      for (int i = 0; i < 50; ++i) {
        settings_.WriteRunStarted();
        settings_.WriteRunFinished(i);
      }
    } catch (const std::exception& e) {
      failure = e.what();
    }
  };
  std::string failed_there, failed_here;
  std::thread other(writes, std::ref(failed_there));
  writes(failed_here);
  other.join();
  EXPECT_EQ(failed_there, "");
  EXPECT_EQ(failed_here, "");
  const RunValues v = settings_.LoadSettings();
  EXPECT_EQ(v.FudeName, "a.mif");
  EXPECT_EQ(v.SimaName, "out.sim");
  EXPECT_EQ(IniFile(Path("zelko.Ini"), DiskFiles()).Read(S("変換プログラム"), S("終了エラー")),
            "49");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // no leftover
}

TEST_F(SettingsTest, AFailedWriteLeavesTheFileWhole) {
  std::string original = S("[入力ファイル]\r\n筆界ファイル名=a.mif\r\n");
  WriteFile(Path("zelko.Ini"), original);
  test::FullDiskFor full(Path("zelko.Ini."));  // its temporary file
  EXPECT_THROW(SettingsFile(Path("zelko.Ini"), full).SaveSettings(RunValues{}), IoError);
  EXPECT_EQ(ReadFile(Path("zelko.Ini")), original);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // no leftover
  // A settings file in a missing folder cannot be written at all.
  EXPECT_THROW(SettingsFile(Path("missing/zelko.Ini"), DiskFiles()).WriteRunStarted(), IoError);
}

// A file that is there but cannot be read gives the defaults, as one that is missing; but no
// write may put the few keys it writes in place of content it never had.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
  class Unreadable : public MemoryFiles {
   public:
    std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
      if (fail_open) {
        errno = EACCES;
        return nullptr;
      }
      class Failing : public ByteSource {
       public:
        std::int64_t Read(char*, std::size_t) override {
          errno = EIO;
          return -1;
        }
        std::int64_t Size() const override { return 10; }
        bool Seek(std::int64_t) override { return false; }
        std::int64_t Tell() const override { return 0; }
      };
      return Get(path) ? std::make_unique<Failing>() : nullptr;
    }
    bool fail_open = false;
  };
  for (bool fail_open : {true, false}) {
    Unreadable files;
    files.fail_open = fail_open;
    const std::string original = S("[入力ファイル]\r\n筆界ファイル名=a.mif\r\n");
    files.Put("zelko.Ini", original);
    SettingsFile settings("zelko.Ini", files);
    EXPECT_EQ(settings.LoadSettings().FudeName, "") << fail_open;
    try {
      settings.WriteRunStarted();
      FAIL() << "an unread file was replaced";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("ファイルを読み込めません: zelko.Ini: ", 0), 0u)
          << e.what();
    }
    EXPECT_EQ(files.Get("zelko.Ini"), original);
  }
}

TEST(SettingsNameTest, FollowsTheProgram) {
  std::string name = DefaultSettingsFileName();
#ifdef _WIN32
  EXPECT_TRUE(name.ends_with("\\settings_test.Ini")) << name;  // beside settings_test.exe
#else
  EXPECT_TRUE(name.ends_with("/settings_test.Ini")) << name;
#endif
}

// Where the window keeps its settings: beside the program where it can, else with the user.
TEST_F(SettingsTest, TheFileBesideTheProgramOrTheUsersOwn) {
  namespace fs = std::filesystem;
  const std::string user = Path("config");
#ifdef _WIN32
  _wputenv_s(L"APPDATA", test::NativePath(user).wstring().c_str());
  const std::string users_file = user + "\\Zelko\\zelko.Ini";
#else
  setenv("XDG_CONFIG_HOME", user.c_str(), 1);
  const std::string users_file = user + "/zelko/zelko.Ini";
#endif
  fs::create_directory(Path("portable"));
  struct Case {
    std::string program;
    std::string expected;
  } cases[] = {
      // A folder the user can write: beside the program.
      {Path("portable/zelko.exe"), Path("portable/zelko.Ini")},
      // A folder the user cannot write (here: one that is not there): the user's own file.
      {Path("installed/zelko"), users_file},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingsFileLocation(c.program, DiskFiles()), c.expected) << c.program;
  EXPECT_TRUE(fs::is_directory(test::NativePath(users_file).parent_path()));  // made for it
#ifdef _WIN32
  _wputenv_s(L"APPDATA", L"");
#else
  unsetenv("XDG_CONFIG_HOME");
#endif
}

// The user's guides name every settings key: a key added to the program is added to them.
TEST(SettingsDocsTest, TheGuidesNameEveryKey) {
  const std::string source = ZELKO_SOURCE_DIR;
  for (const char* doc : {"/README.ja.md", "/docs/formats.md"}) {
    const std::string text = ReadFile(source + doc);
    for (const RunOption& option : RunOptions())
      if (!option.key.empty()) {
        EXPECT_NE(text.find("`" + std::string(option.key) + "`"), std::string::npos)
            << doc << " lacks " << option.key;
      }
  }
}

TEST(IniIntegerTest, Readings) {
  struct Case {
    const char* text;
    bool ok;
    std::int64_t value;
  } cases[] = {
      {"12", true, 12}, {"0x1F", true, 31}, {"$ff", true, 255}, {"-3", true, -3},
      {"", false, 0},   {"0x", false, 0},   {"12a", false, 0},  {"0xFFFFFFFF", true, 4294967295LL}};
  for (const Case& c : cases) {
    std::int64_t v = 0;
    EXPECT_EQ(ParseIniInteger(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// Where the outputs beside the SIMA file go: a picture named without an extension gets .svg, as
// the save dialogs add .sim; a listing follows its settings.
TEST(RunValuesTest, OutputNames) {
  RunValues v;
  v.SimaName = "d/out.sim";
  struct Case {
    const char* picture;
    const char* file;
  } cases[] = {{"pic", "pic.svg"},
               {"pic.svg", "pic.svg"},
               {"a.b/pic", "a.b/pic.svg"},
               {"p.png", "p.png"},
               {"", ""}};
  for (const Case& c : cases) {
    v.ProblemPictureName = c.picture;
    EXPECT_EQ(ProblemPictureFile(v), c.file) << c.picture;
  }
  v.ProblemPicture = true;
  v.ProblemPictureName = "";
  EXPECT_EQ(ProblemPictureFile(v), "d/out_problems.svg");
  EXPECT_EQ(ListingFile(v), PointListingName());
  v.ListingName = "x.csv";
  EXPECT_EQ(ListingFile(v), "x.csv");
  v.Listing = false;
  EXPECT_EQ(ListingFile(v), "");
}

}  // namespace
}  // namespace zelko
