#include "app/run_convert.h"

#include <gtest/gtest.h>

#include "app/error_log.h"
#include "app/ini_file.h"
#include "platform/errors.h"
#include "platform/texts.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::ReadFile;
using test::S;

class RunConvertTest : public test::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    SetSettingsFile(Path("zelko.Ini"));
    values_.FudeName = "fude";
    values_.FTenName = "ften";
    values_.ZTenName = "zten";
    values_.SimaName = "out.sim";
  }
  void TearDown() override {
    SetSettingsFile("");
    ScratchTest::TearDown();
  }
  // Runs as the window does: log opened before, closed after, also on an error.
  void Run() {
    ErrorLogScope log(values_.SimaName);
    RunConvert(values_);
    log.Close();
  }
  std::optional<std::string> Status(Text key) {
    return IniFile(Path("zelko.Ini")).Read(Sjis(Text::kSecStatus), Sjis(key));
  }
  RunValues values_ = LoadSettings();
  test::RecordingFrontEnd front_end_;
};

TEST_F(RunConvertTest, NoInputFileOpensAndTheRunStillEnds) {
  Run();
  EXPECT_EQ(test::Lines(ReadFile("out.sim")).size(), 8u);
  EXPECT_EQ(ReadFile("out.err"), "");
  EXPECT_EQ(Status(Text::kKeyStatus), "1");
  EXPECT_EQ(Status(Text::kKeyErrors), "0");
  EXPECT_EQ(front_end_.events, (std::vector<std::string>{"show", "hide"}));
  EXPECT_GT(front_end_.pumps, 0);
}

TEST_F(RunConvertTest, ErrorCountMatchesTheLogAndRunsDoNotCarryOver) {
  test::WriteSjisLines("ften.mif", "Point 1 1\nPoint 5 5\n");
  test::WriteSjisLines("ften.mid", "\n\n");
  test::WriteSjisLines("fude.mif", "Region 1\n3\n1 1\n2 2\n5 5\n");
  test::WriteSjisLines("fude.mid", "\n");
  Run();
  // 3 + 3 missing columns, one vertex not found by the reader, one NON record by the writer.
  EXPECT_EQ(test::Lines(ReadFile("out.err")).size(), 8u);
  EXPECT_EQ(Status(Text::kKeyErrors), "8");
  std::string first = ReadFile("out.sim");
  EXPECT_NE(first.find("A01,2,NON2,2.000,2.000,,"), std::string::npos);

  values_.FudeName = "none";
  Run();
  std::string second = ReadFile("out.sim");
  EXPECT_NE(second.find(S("座標点数:0 筆個数:0")), std::string::npos);
  EXPECT_EQ(Status(Text::kKeyErrors), "3");
}

TEST_F(RunConvertTest, TheNextRunsListingShowsWhereTheLastRunLeftTheCursor) {
  test::WriteSjisLines("ften.mif", "Point 1 1\nPoint 5 5\nPoint 7 7\n");
  test::WriteSjisLines("ften.mid", "\n\n\n");
  test::WriteSjisLines("fude.mif", "Region 1\n2\n1.1 1\n5 5\n");
  test::WriteSjisLines("fude.mid", "\n");
  Run();
  EXPECT_EQ(test::Lines(ReadFile("testften.csv"))[0], "sPntNum=3 sPntMax=1000 sPntDef=0 sPntSaveDef=0");
  // The near search of the first run walked the table to its end; nothing resets the cursor.
  std::filesystem::remove("fude.mif");
  Run();
  EXPECT_EQ(test::Lines(ReadFile("testften.csv"))[0], "sPntNum=3 sPntMax=1000 sPntDef=4 sPntSaveDef=0");
}

TEST_F(RunConvertTest, ARunEndedByAnErrorLeavesTheStatusAtZero) {
  test::WriteSjisLines("ften.mif", "Point 1 x\n");
  test::WriteSjisLines("ften.mid", "\n");
  EXPECT_THROW(Run(), ConversionError);
  EXPECT_EQ(Status(Text::kKeyStatus), "0");
  EXPECT_EQ(Status(Text::kKeyErrors), std::nullopt);  // never ended normally
  EXPECT_EQ(front_end_.events, std::vector<std::string>{"show"});

  std::filesystem::remove("ften.mif");
  Run();
  test::WriteSjisLines("ften.mif", "Point 1 x\n");
  EXPECT_THROW(Run(), ConversionError);
  EXPECT_EQ(Status(Text::kKeyStatus), "0");
  EXPECT_EQ(Status(Text::kKeyErrors), "0");  // the last run that ended normally
}

TEST_F(RunConvertTest, AnUnwritableSimaFileEndsTheRun) {
  values_.SimaName = "out.sim";
  std::filesystem::create_directory("out.sim");  // the log can be created, the SIMA file not
  EXPECT_THROW(Run(), IoError);
  EXPECT_EQ(Status(Text::kKeyStatus), "0");
}

}  // namespace
}  // namespace zelko
