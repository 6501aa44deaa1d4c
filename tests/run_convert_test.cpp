#include "app/run_convert.h"

#include <gtest/gtest.h>

#include <map>

#include "app/convert.h"
#include "app/ini_file.h"
#include "app/mif_source.h"
#include "app/run_relay.h"
#include "app/run_report.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "tests/map_sheet_builder.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::ReadFile;
using test::S;

class RunConvertTest : public test::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    values_.FudeName = "fude";
    values_.FTenName = "ften";
    values_.ZTenName = "zten";
    values_.SimaName = "out.sim";
  }
  // One run with the log around it and tables of its own, as every front end has it; errors
  // pass. A pair the test has not written stands for a field left empty.
  void Run() {
    RunValues values = values_;
    for (std::string* name : {&values.FudeName, &values.FTenName, &values.ZTenName})
      if (!std::filesystem::exists(*name + ".mif")) name->clear();
    ErrorLogScope scope(log_, DiskFiles(), values.SimaName);
    SurveyTables tables;
    MifSource source(values, DiskFiles());
    RunPlan plan = PlanRun(values, source.Files(), "");
    RunConvert(values, source, plan, {&plan}, DiskFiles(), tables, log_, observer_);
    scope.Close();
  }
  std::optional<std::string> Status(const std::string& key) {  // key in UTF-8
    return IniFile(Path("zelko.Ini"), DiskFiles()).Read(test::S("変換プログラム"), test::S(key));
  }
  void SetStatus(int status) {
    IniFile ini(Path("zelko.Ini"), DiskFiles());
    ini.WriteInteger(test::S("変換プログラム"), test::S("終了状態"), status);
    ini.Save();
  }

  SettingsFile settings_{Path("zelko.Ini"), DiskFiles()};
  RunValues values_ = settings_.LoadSettings();
  test::RecordingObserver observer_;
  SurveyTables tables_;
  ErrorLog log_;
};

TEST_F(RunConvertTest, ARunWithoutInputsStillEnds) {
  Run();
  EXPECT_EQ(test::Lines(ReadFile("out.sim")).size(), 8u);
  EXPECT_EQ(ReadFile("out.err"), "");
  EXPECT_GT(observer_.pumps, 0);
}

TEST_F(RunConvertTest, ErrorCountMatchesTheLogAndRunsDoNotCarryOver) {
  test::WriteSjisLines("ften.mif", "Point 1 1\nPoint 5 5\n");
  test::WriteSjisLines("ften.mid", "\n\n");
  test::WriteSjisLines("fude.mif", "Region 1\n3\n1 1\n2 2\n5 5\n");
  test::WriteSjisLines("fude.mid", "\n");
  Run();
  // 3 + 3 missing columns, one vertex not found by the reader, one NON record by the writer.
  EXPECT_EQ(test::Lines(ReadFile("out.err")).size(), 8u);
  EXPECT_EQ(log_.ErrCount(), 8);
  std::string first = ReadFile("out.sim");
  EXPECT_NE(first.find("A01,2,NON2,2.000,2.000,,"), std::string::npos);

  values_.FudeName = "none";
  Run();
  std::string second = ReadFile("out.sim");
  EXPECT_NE(second.find(S("座標点数:0 筆個数:0")), std::string::npos);
  EXPECT_EQ(log_.ErrCount(), 3);
}

TEST_F(RunConvertTest, AnUnwritableSimaFileEndsTheRun) {
  std::filesystem::create_directory("out.sim");  // the log can be created, the SIMA file not
  EXPECT_THROW(Run(), IoError);
}

// A parcel lists its corners once: the repetition that closes its last ring gives no line, but a
// last ring left open keeps its last corner.
TEST_F(RunConvertTest, RingsThatAreNotClosedKeepTheirLastCorner) {
  const char* square_open = "4\n0 0\n10 0\n10 10\n0 10\n";
  const char* square_closed = "5\n0 0\n10 0\n10 10\n0 10\n0 0\n";
  const char* hole_open = "3\n2 2\n4 2\n4 4\n";
  const char* hole_closed = "4\n2 2\n4 2\n4 4\n2 2\n";
  struct Case {
    std::string region;
    size_t corners;  // B01 lines
  } cases[] = {
      {std::string("Region 1\n") + square_open, 4},
      {std::string("Region 1\n") + square_closed, 4},
      {std::string("Region 2\n") + square_closed + hole_open, 8},
      {std::string("Region 2\n") + square_closed + hole_closed, 8},
      {std::string("Region 2\n") + square_closed + "1\n7 7\n", 5},  // a last ring of one vertex
      {std::string("Region 2\n") + square_open + "0\n", 4},  // an empty polygon starts no ring
  };
  for (const Case& c : cases) {
    test::WriteSjisLines("fude.mif", c.region);
    test::WriteSjisLines("fude.mid", "\n");
    Run();
    size_t b01 = 0;
    for (const std::string& line : test::Lines(ReadFile("out.sim")))
      b01 += line.starts_with("B01,");
    EXPECT_EQ(b01, c.corners) << c.region;
  }
}

// A run reads the parcel file on a second thread while it reads the points, and joins its
// corners afterwards: the log, the notices and the error must come as from reading one file
// after the other, joining each corner as it is read. The parcel file lacks a column (its log
// line and notice come after the point file's and before its corners'), has exact, near and
// lost corners, and ends in a coordinate that is not a number (after the corners before it).
TEST_F(RunConvertTest, ReadingTheParcelsAheadSaysWhatReadingInTurnSays) {
  test::WriteSjisLines("ften.mif", "Point 1 1\nPoint 5 5\nPoint 9 9\n");
  test::WriteSjisLines("ften.mid", "\n\n\n");
  test::WriteSjisLines("fude.mif",
                       "Columns 2\n  大字コード Integer\n  地番 Char(10)\nData\n"
                       "Region 1\n3\n1 1\n5.3 5\n7 7\n"
                       "Region 2\n2\n9 9\n9 9.2\n1\n5 5\n"
                       "Region 1\n2\n1 1\n1 x\n");
  test::WriteSjisLines("fude.mid", "3,\"10-1\"\n4,\"11\"\n5,\"12\"\n");

  // The lines logged before the error, put in place although the run failed (a run drops them).
  values_.ZTenName.clear();  // no control points
  std::string error;
  log_.OpenErrorLog(DiskFiles(), values_.SimaName);
  try {
    MifSource source(values_, DiskFiles());
    RunPlan plan = PlanRun(values_, source.Files(), "");
    RunConvert(values_, source, plan, {&plan}, DiskFiles(), tables_, log_, observer_);
  } catch (const ConversionError& e) {
    error = e.what();
  }
  log_.CloseErrorLog();
  EXPECT_EQ(error, "'x' は浮動小数点数ではありません（fude.mif 19行）");
  EXPECT_EQ(ReadFile("out.err"),
            S("フィールド筆界点X座標値が未定義,ften,,,,\r\n"
              "フィールド筆界点Y座標値が未定義,ften,,,,\r\n"
              "フィールド筆界点名称が未定義,ften,,,,\r\n"
              "フィールド筆界小字コードが未定義,fude,,,,\r\n"
              "筆界点位置がずれています,fude 8行,大字：3 小字：0 地番：10-1,1行属性,"
              "      5.300       5.000,ずれ：300mm\r\n"
              "筆界点が見つかりません,fude 9行,大字：3 小字：0 地番：10-1,1行属性,"
              "      7.000       7.000,\r\n"
              "筆界点位置がずれています,fude 13行,大字：4 小字：0 地番：11,2行属性,"
              "      9.000       9.200,ずれ：200mm\r\n"));
  const std::vector<std::string> notices = observer_.TakeNotices();
  ASSERT_EQ(notices.size(), 4u);
  EXPECT_EQ(notices[3], "fude: 列「小字コード」がありません（このファイルの列: 大字コード, 地番）");
}

// What is read is what was checked: a control-point file that another program replaces after the
// run's check (saving it, say) does not reach the run; where the system refuses to replace a
// file in use, it stays as it was anyway.
TEST_F(RunConvertTest, AnInputReplacedAfterItsCheckIsReadAsChecked) {
  test::WriteSjisLines("zten.mif", "Columns 1\n図根点名称 C\nData\nPoint 9 9\n");
  test::WriteSjisLines("zten.mid", "T1\n");
  RunValues v = values_;
  v.FudeName = v.FTenName = "";
  MifSource source(v, DiskFiles());
  source.Check();
  test::WriteSjisLines("other.mif", "Columns 1\nX C\nData\nPoint 1 1\nPoint 2 2\n");
  test::WriteSjisLines("other.mid", "a\nb\n");
  std::error_code ec;
  std::filesystem::rename("other.mif", "zten.mif", ec);
  std::filesystem::rename("other.mid", "zten.mid", ec);
  ErrorLogScope scope(log_, DiskFiles(), v.SimaName);
  ReadAll(source, DiskFiles(), tables_, log_, observer_, JoinRules{});
  ASSERT_EQ(tables_.tcp.TcpCount(), 1);
  TTcpRec rec;
  std::int32_t index;
  ASSERT_TRUE(tables_.tcp.TcpFirst(rec, index));
  EXPECT_EQ(tables_.tcp.TcpName(rec), "T1");
}

// The point listing is a diagnostic: a listing that cannot be written or put in place is a
// notice, the run goes on, and no listing at all is asked for by a setting. A run that fails
// puts no listing in place either.
TEST_F(RunConvertTest, TheListingNeverSinksARun) {
  test::WriteSjisLines("ften.mif", "Point 1 1\n");
  test::WriteSjisLines("ften.mid", "\n");
  test::WriteSjisLines("fude.mif", "Region 1\n2\n1 1\n1 1\n");
  test::WriteSjisLines("fude.mid", "\n");
  std::filesystem::create_directories(PointListingName());  // a folder where the file would go
  Run();
  EXPECT_TRUE(std::filesystem::exists("out.sim"));
  ASSERT_EQ(observer_.TakeNotices().back().rfind(
                "点の一覧を書けませんでした（変換には影響しません）: ", 0),
            0u);
  std::filesystem::remove(PointListingName());
  test::WriteSjisLines("fude.mif", "Region 1\n2\n1 1\n1 x\n");
  EXPECT_THROW(Run(), ConversionError);
  EXPECT_FALSE(std::filesystem::exists(PointListingName()));
  test::WriteSjisLines("fude.mif", "Region 1\n2\n1 1\n1 1\n");
  values_.ListingName = "elsewhere.csv";
  Run();
  EXPECT_TRUE(std::filesystem::exists("elsewhere.csv"));
  EXPECT_FALSE(std::filesystem::exists(PointListingName()));
  values_.Listing = false;
  std::filesystem::remove("elsewhere.csv");
  Run();
  EXPECT_FALSE(std::filesystem::exists("elsewhere.csv"));
}

class ConverterTest : public RunConvertTest {
 protected:
  Converter converter_{settings_, observer_, DiskFiles()};
};

// An input that is named and does not open ends the run before anything but the status is
// written, whoever runs it.
TEST_F(ConverterTest, AnInputThatDoesNotOpen) {
  test::WriteSjisLines("ften.mif", "Point 1 1\n");  // its .mid is missing
  values_.FudeName = values_.ZTenName = "";
  for (ConvertMode mode :
       {ConvertMode::kInteractive, ConvertMode::kBatch, ConvertMode::kCommandLine}) {
    ConvertResult r = converter_.Convert(values_, mode);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "ファイルを読み込めません: ften.mid: ファイルまたはフォルダーがありません");
    EXPECT_FALSE(std::filesystem::exists("out.sim"));
    EXPECT_FALSE(std::filesystem::exists("out.err"));
  }
  EXPECT_EQ(Status("終了状態"), "0");
}

TEST_F(ConverterTest, TheNextRunsListingShowsWhereTheLastRunLeftTheCursor) {
  test::WriteSjisLines("ften.mif",
                       "Columns 1\n筆界点名称 C\nData\nPoint 1 1\nPoint 5 5\nPoint 7 7\n");
  test::WriteSjisLines("ften.mid", "\n\n\n");
  test::WriteSjisLines("fude.mif", "Columns 1\n地番 C\nData\nRegion 1\n2\n1.1 1\n5 5\n");
  test::WriteSjisLines("fude.mid", "\n");
  values_.ZTenName = "";
  values_.UseAttrXY = false;
  ASSERT_TRUE(converter_.Convert(values_, ConvertMode::kBatch).ok);
  EXPECT_EQ(test::Lines(ReadFile(PointListingName()))[0],
            "sPntNum=3 sPntMax=1000 sPntDef=0 sPntSaveDef=0");
  // The near search of the first run walked the table to its end; nothing resets the cursor.
  values_.FudeName = "";
  ASSERT_TRUE(converter_.Convert(values_, ConvertMode::kBatch).ok);
  EXPECT_EQ(test::Lines(ReadFile(PointListingName()))[0],
            "sPntNum=3 sPntMax=1000 sPntDef=4 sPntSaveDef=0");
}

TEST_F(ConverterTest, AnEmptySimaNameIsSaidToBeEmpty) {
  values_.SimaName = "";
  for (ConvertMode mode : {ConvertMode::kInteractive, ConvertMode::kBatch}) {
    ConvertResult r = converter_.Convert(values_, mode);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "SIMAファイル名が空です");
  }
  EXPECT_FALSE(std::filesystem::exists(".err"));
  EXPECT_EQ(Status("終了状態"), "0");
}

TEST_F(ConverterTest, AGoodRunCountsItsProblems) {
  test::WriteSjisLines("fude.mif", "Columns 1\n地番 C\nData\nRegion 1\n2\n1 1\n5 5\n");
  test::WriteSjisLines("fude.mid", "\n");
  values_.FTenName = values_.ZTenName = "";
  ConvertResult r = converter_.Convert(values_, ConvertMode::kInteractive);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.problems, 6);  // two missing columns, two corners in the reader and the writer
  // The interactive run stored the values it ran with.
  EXPECT_EQ(settings_.LoadSettings().SimaName, "out.sim");
}

// "終了状態" says whether the last run reached its end; "終了エラー" keeps the count of the last
// run that did, whoever ran it.
TEST_F(ConverterTest, TheStatusSpeaksOfTheLastRun) {
  test::WriteSjisLines("fude.mif", "Columns 1\n地番 C\nData\nRegion 1\n2\n1 1\n5 5\n");
  test::WriteSjisLines("fude.mid", "\n");
  test::WriteSjisLines("bad.mif", "Columns 1\n地番 C\nData\nRegion 1\n1\n1 x\n");
  test::WriteSjisLines("bad.mid", "\n");
  values_.FTenName = values_.ZTenName = "";
  for (ConvertMode mode :
       {ConvertMode::kInteractive, ConvertMode::kBatch, ConvertMode::kCommandLine}) {
    values_.FudeName = "fude";
    EXPECT_TRUE(converter_.Convert(values_, mode).ok);
    EXPECT_EQ(Status("終了状態"), "1");
    EXPECT_EQ(Status("終了エラー"), "6");

    values_.FudeName = "bad";
    EXPECT_EQ(converter_.Convert(values_, mode).error,
              "'x' は浮動小数点数ではありません（bad.mif 6行）");
    EXPECT_EQ(Status("終了状態"), "0");
    EXPECT_EQ(Status("終了エラー"), "6");  // of the last run that ended
  }
}

TEST_F(ConverterTest, ErrorsBecomeResultsAndHideTheBusyPanel) {
  test::WriteSjisLines("ften.mif", "Columns 1\n筆界点名称 C\nData\nPoint 1 x\n");
  test::WriteSjisLines("ften.mid", "\n");
  values_.FudeName = values_.ZTenName = "";
  values_.UseAttrXY = false;
  test::WriteFile("out.sim", "earlier SIMA");
  test::WriteFile("out.err", "earlier log");
  ConvertResult r = converter_.Convert(values_, ConvertMode::kBatch);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "'X' は浮動小数点数ではありません（ften.mif 4行）");
  // The SIMA file and its log stay as the earlier run left them, together.
  EXPECT_EQ(ReadFile("out.sim"), "earlier SIMA");
  EXPECT_EQ(ReadFile("out.err"), "earlier log");
  EXPECT_FALSE(std::filesystem::exists("out.err.zelko-tmp"));
  // The next run starts afresh.
  test::WriteSjisLines("ften.mif", "Columns 1\n筆界点名称 C\nData\nPoint 1 1\n");
  EXPECT_TRUE(converter_.Convert(values_, ConvertMode::kBatch).ok);
}

TEST_F(ConverterTest, ALogThatCannotBeCreated) {
  // Interactive: the run never started, so an earlier status stays. Batch and command line: a
  // caller must not read an earlier run's 1 as this run's success.
  struct Case {
    ConvertMode mode;
    const char* status;
  } cases[] = {{ConvertMode::kInteractive, "1"},
               {ConvertMode::kBatch, "0"},
               {ConvertMode::kCommandLine, "0"}};
  values_.SimaName = "missing/out.sim";
  test::WriteSjisLines("zten.mif", "Columns 1\n図根点名称 C\nData\n");
  test::WriteSjisLines("zten.mid", "");
  values_.FudeName = values_.FTenName = "";
  for (const Case& c : cases) {
    SetStatus(1);
    ConvertResult r = converter_.Convert(values_, c.mode);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "SIMAファイル missing/out.sim のフォルダ missing がありません");
    EXPECT_EQ(Status("終了状態"), c.status);
  }
}

// A split run's summary names its first ten SIMA files and counts the rest; counts read as
// people write them (one parcel, 1,234 parcels).
TEST(RunReportTest, ASplitRunNamesTenFilesAndCountsTheRest) {
  ConvertResult r;
  r.ok = true;
  r.summary.files.push_back({OutputKind::kErrorLog, "d.err"});
  for (int i = 1; i <= 12; ++i)
    r.summary.files.push_back(
        {OutputKind::kDistrictSima, "d_" + std::to_string(i) + ".sim", i == 2 ? 1234567 : i});
  r.summary.parcels = 1234;
  const std::string text = RunReport(r, Language::kEnglish);
  EXPECT_NE(text.find("files: SIMA d_1.sim (1 parcel), d_2.sim (1,234,567 parcels)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("d_10.sim (10 parcels) and 2 more, log d.err"), std::string::npos) << text;
  EXPECT_EQ(text.find("d_11.sim"), std::string::npos);
  EXPECT_NE(text.find("read 1,234 parcels, 0 boundary points"), std::string::npos) << text;
  EXPECT_NE(RunReport(r, Language::kJapanese).find("筆 1,234 件"), std::string::npos);
}

// The relay keeps what the run reports for the window's thread, and stops the run at its next
// report once asked.
TEST(RunRelayTest, KeepsReportsAndStopsWhenAsked) {
  RunRelay relay;
  relay.Progress("筆界点の結合", 50, 200);
  relay.ShowMessage("a");
  EXPECT_EQ(relay.TakeProgress(), "筆界点の結合 25%");
  EXPECT_EQ(relay.TakeProgress(), std::nullopt);  // unchanged since
  relay.Progress("筆界ファイル", 0, 0);
  EXPECT_EQ(relay.TakeProgress(), "筆界ファイル");
  EXPECT_EQ(relay.TakeMessages(), std::vector<std::string>{"a"});
  relay.ProcessMessages();
  relay.RequestStop();
  EXPECT_THROW(relay.ProcessMessages(), RunStopped);
  EXPECT_THROW(relay.Progress("SIMAファイル", 1, 2), RunStopped);
  relay.Reset();
  EXPECT_FALSE(relay.StopRequested());
  EXPECT_EQ(relay.TakeProgress(), std::nullopt);
  relay.ProcessMessages();
}

// A relay that asks the run to stop at its n-th report, as a user's click would.
class StopAtReport : public RunRelay {
 public:
  explicit StopAtReport(int n) : n_(n) {}
  void ProcessMessages() override {
    Count();
    RunRelay::ProcessMessages();
  }
  void Progress(std::string_view stage, std::int64_t done, std::int64_t total) override {
    Count();
    RunRelay::Progress(stage, done, total);
  }

 private:
  void Count() {
    if (++reports_ == n_) RequestStop();
  }
  int n_;
  int reports_ = 0;
};

// Wherever a run is stopped, every output is as it was before it, and the status says the run
// did not finish; a run not stopped writes them all.
TEST_F(RunConvertTest, AStopAtAnyReportLeavesEveryOutputAsItWas) {
  const std::string samples = std::string(ZELKO_SOURCE_DIR) + "/samples/";
  values_.FudeName = samples + "fude";
  values_.FTenName = samples + "ften";
  values_.ZTenName = samples + "zten";
  values_.UseAttrXY = false;
  values_.ProblemLayerName = "problems";
  values_.ProblemPictureName = "problems.svg";
  values_.AreaTableName = "areas.csv";
  const char* outputs[] = {"out.sim",      "out.err",      "problems.mif",
                           "problems.mid", "problems.svg", "areas.csv"};
  int stops = 0;
  for (int n = 1;; ++n) {
    for (const char* f : outputs) test::WriteFile(f, std::string("old ") + f);
    SetStatus(1);
    StopAtReport relay(n);
    Converter converter(settings_, relay, DiskFiles());
    ConvertResult r = converter.Convert(values_, ConvertMode::kCommandLine);
    if (r.ok) break;  // n is past the run's last report
    ++stops;
    EXPECT_EQ(r.error, "変換を中止しました") << n;
    for (const char* f : outputs) EXPECT_EQ(ReadFile(f), std::string("old ") + f) << n;
    EXPECT_EQ(Status("終了状態"), "0") << n;
    ASSERT_LT(n, 1000);
  }
  EXPECT_GE(stops, 3);
  for (const char* f : outputs) EXPECT_NE(ReadFile(f), std::string("old ") + f);
  EXPECT_EQ(Status("終了状態"), "1");
}

// Stopped anywhere while a zip's sheets are converted side by side, the run says so, and every
// sheet's outputs are whole: its earlier ones, or the new ones of a sheet done before the stop.
TEST_F(RunConvertTest, AStopAmongSheetsSideBySideLeavesEachSheetWhole) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const char* lot : {"1", "2", "3", "4"})
    entries.push_back({std::string("s") + lot + ".xml", test::SquareParcel(lot).Xml()});
  test::WriteZip("city.zip", entries);
  RunValues values;
  values.FudeName = "city.zip";
  values.SimaDir = "sheets";
  std::filesystem::create_directory("sheets");
  std::map<std::string, std::string> done;  // a sheet's SIMA file of a run not stopped
  {
    Converter converter(settings_, observer_, DiskFiles());
    ASSERT_TRUE(converter.Convert(values, ConvertMode::kCommandLine).ok);
    for (const char* lot : {"1", "2", "3", "4"})
      done[lot] = ReadFile(std::string("sheets/s") + lot + ".sim");
  }
  for (int n = 1;; ++n) {
    for (const char* lot : {"1", "2", "3", "4"})
      test::WriteFile(std::string("sheets/s") + lot + ".sim", "old");
    StopAtReport relay(n);
    Converter converter(settings_, relay, DiskFiles());
    const ConvertResult r = converter.Convert(values, ConvertMode::kCommandLine);
    for (const char* lot : {"1", "2", "3", "4"}) {
      const std::string sima = ReadFile(std::string("sheets/s") + lot + ".sim");
      EXPECT_TRUE(sima == "old" || sima == done[lot]) << n << " " << lot;
    }
    for (const auto& entry : std::filesystem::directory_iterator("sheets"))
      EXPECT_EQ(entry.path().string().find(".zelko-"), std::string::npos) << entry.path();
    if (r.ok) break;
    EXPECT_EQ(r.error, "変換を中止しました") << n;
    ASSERT_LT(n, 1000);
  }
}

}  // namespace
}  // namespace zelko
