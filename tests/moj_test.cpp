// Registry map XML sheets, written by hand for each rule, through the whole conversion.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/convert.h"
#include "moj/map_source.h"
#include "platform/file_names.h"
#include "platform/xml_reader.h"
#include "platform/zip_archive.h"
#include "tests/map_sheet_builder.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::ReadFile;
using test::S;
using test::Sheet;
using test::Square;
using test::SquareParcel;
using test::U;
using test::WriteZip;

class MojTest : public test::ScratchTest {
 protected:
  MojTest() {
    values_.FudeName = "sheet.xml";
    values_.SimaName = "out.sim";
  }
  ConvertResult Convert(const std::string& xml) {
    test::WriteFile("sheet.xml", xml);
    return converter_.Convert(values_, ConvertMode::kCommandLine);
  }
  // The SIMA file's point and parcel lines, UTF-8.
  std::vector<std::string> Records() {
    std::vector<std::string> out;
    for (const std::string& line : test::Lines(ReadFile("out.sim")))
      if (line.starts_with("A01") || line.starts_with("B01") || line.starts_with("D00"))
        out.push_back(U(line));
    return out;
  }
  // The first field of each log line, UTF-8.
  std::vector<std::string> LogMessages() {
    std::vector<std::string> out;
    for (const std::string& line : test::Lines(ReadFile("out.err")))
      out.push_back(U(line.substr(0, line.find(','))));
    return out;
  }

  RunValues values_;
  test::RecordingObserver observer_;
  Converter converter_{SettingsFile(), observer_, DiskFiles()};
};

TEST_F(MojTest, CornersCarryTheirBoundaryPointNamesAndControlPointsTheirs) {
  Sheet sheet = Square();
  sheet.Surface("F1", {{"C1", "C2", "C3", "C4"}}).Fude("H1", "194-1", "F1", "015", "0002");
  sheet.Point("P9", "50.5", "60.25").Control("020100A1", "P9");
  ConvertResult r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  // XML X is the northing: SIMA's X, written first; Y the easting.
  EXPECT_EQ(Records(),
            (std::vector<std::string>{"A01,1,A4,90.000,200.000,,", "A01,2,A1,100.000,200.000,,",
                                      "A01,3,A3,90.000,210.000,,", "A01,4,A2,100.000,210.000,,",
                                      "A01,5,020100A1,50.500,60.250,,", "D00, 1,194-1,1,",
                                      "B01,2,A1,", "B01,4,A2,", "B01,3,A3,", "B01,1,A4,"}));
  EXPECT_NE(ReadFile("out.sim").find("Z00, Oaza=15/Koaza=2,"), std::string::npos);
  EXPECT_EQ(ReadFile("out.err"), "");
  EXPECT_EQ(r.summary.coord_system, "公共座標9系");
}

// How a ring's curves are walked: the B01 names of the one parcel, and the log's messages.
struct RingCase {
  const char* name;
  std::vector<std::string> c2;  // curve C2's positions (A2 → A3 in the ring's direction)
  const char* orientation;
  std::vector<std::string> ring;  // the ring's curves
  std::vector<std::string> corners;
  std::vector<std::string> log;
};

class RingTest : public MojTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingTest, WalksTheRing) {
  const RingCase& c = GetParam();
  Sheet sheet;
  sheet.Point("P1", "100", "200")
      .Point("P2", "100", "210")
      .Point("P3", "90", "210")
      .Point("P4", "90", "200");
  sheet.Curve("C1", {"P1", "P2"})
      .Curve("C2", c.c2, c.orientation)
      .Curve("C3", {"P3", "P4"})
      .Curve("C4", {"P4", "P1"});
  for (const char* n : {"1", "2", "3"}) sheet.Boundary(std::string("A") + n, std::string("P") + n);
  sheet.Surface("F1", {c.ring}).Fude("H1", "5", "F1");
  ConvertResult r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  std::vector<std::string> corners;
  for (const std::string& line : Records())
    if (line.starts_with("B01")) corners.push_back(line.substr(line.find(',', 4) + 1));
  EXPECT_EQ(corners, c.corners);
  EXPECT_EQ(LogMessages(), c.log);
}

const char kNoPoint[] = "筆界点が見つかりません";
const char kSimaNoPoint[] = "筆界点がみつかりませんでした。";
const char kTurned[] = "筆界線の向きが環と逆のため逆向きに読みました";

INSTANTIATE_TEST_SUITE_P(
    Cases, RingTest,
    ::testing::Values(
        // P4 has no 筆界点: its corner is numbered and logged as the MIF path does.
        RingCase{"InOrder",
                 {"P2", "P3"},
                 "+",
                 {"C1", "C2", "C3", "C4"},
                 {"A1,", "A2,", "A3,", "1,"},
                 {kNoPoint, kSimaNoPoint}},
        RingCase{"MinusCurveTakenBackwards",
                 {"P3", "P2"},
                 "-",
                 {"C1", "C2", "C3", "C4"},
                 {"A1,", "A2,", "A3,", "1,"},
                 {kNoPoint, kSimaNoPoint}},
        RingCase{"CurveAgainstTheRingTurned",
                 {"P3", "P2"},
                 "+",
                 {"C1", "C2", "C3", "C4"},
                 {"A1,", "A2,", "A3,", "1,"},
                 {kTurned, kNoPoint, kSimaNoPoint}},
        RingCase{"FirstCurveAgainstTheRingTurned",
                 {"P3", "P2"},
                 "+",
                 {"C2", "C3", "C4", "C1"},
                 {"A2,", "A3,", "1,", "A1,"},
                 {kTurned, kNoPoint, kSimaNoPoint}},
        RingCase{"DirectPositionHasNoPoint",
                 {"P2", "=95,210", "P3"},
                 "+",
                 {"C1", "C2", "C3", "C4"},
                 {"A1,", "A2,", "4,", "A3,", "1,"},
                 {kNoPoint, kNoPoint, kSimaNoPoint, kSimaNoPoint}},
        RingCase{"RingThatDoesNotCloseLeavesTheParcelOut",
                 {"P2", "P3"},
                 "+",
                 {"C1", "C2", "C3"},
                 {},
                 {"筆の外周が閉じていないため筆を出力しません"}},
        RingCase{"DanglingIdLeavesTheParcelOut",
                 {"P2", "P3"},
                 "+",
                 {"C1", "C2", "C3", "C9"},
                 {},
                 {"参照先のない id があるため筆を出力しません"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MojTest, AHoleFollowsItsOutlineAndTheLogNamesTheSheet) {
  Sheet sheet = Square();
  sheet.Point("Q1", "98", "202").Point("Q2", "98", "204").Point("Q3", "96", "204");
  sheet.Curve("D1", {"Q1", "Q2", "Q3", "Q1"});
  sheet.Surface("F1", {{"C1", "C2", "C3", "C4"}}, {{"D1"}}).Fude("H7", "12", "F1");
  ConvertResult r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  std::string b01;
  for (const std::string& line : Records())
    if (line.starts_with("B01")) b01 += line.substr(line.find(',', 4) + 1);
  // Each ring closes on its first corner; only the last ring's closing corner is not written.
  EXPECT_EQ(b01, "A1,A2,A3,A4,A1,3,5,4,");
  // Four corners of the hole without a point (its closing one too, as in the MIF path), three
  // numbers without a name.
  const std::vector<std::string> log = test::Lines(ReadFile("out.err"));
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(U(log[0]),
            "筆界点が見つかりません,sheet.xml 29行,大字：15 小字：0 地番：12,1行属性,    202.000   "
            "   98.000,");
  // The area table takes the hole off (100 m² less a triangle of 2 m²) and the 筆's own class;
  // a sheet gives no registered area.
  values_.AreaTableName = "a.csv";
  ASSERT_TRUE(Convert(sheet.Xml()).ok);
  EXPECT_EQ(U(test::Lines(ReadFile("a.csv"))[1]), "15,0,0,0,作町,,,12,甲一,,8,98.0000,,,0.34,登記なし,1");
}

// A lot number is one lot only within its whole 地番区域 (大字, 丁目, 小字, 予備): the same
// number in two 丁目 is two rows of the area table and lies in two split files, each file named
// with its codes and the district's name, made fit for Windows.
TEST_F(MojTest, ALotIsItsOwnOnlyWithinItsWholeDistrict) {
  Sheet sheet = Square();
  sheet.Surface("F1", {{"C1", "C2", "C3", "C4"}});
  auto district = [](const char* chome, const char* koaza, const char* spare, const char* oaza_name,
                     const char* chome_name, const char* koaza_name) {
    Sheet::District d;
    d.chome = chome;
    d.koaza = koaza;
    d.spare = spare;
    d.oaza_name = oaza_name;
    d.chome_name = chome_name;
    d.koaza_name = koaza_name;
    return d;
  };
  sheet.Fude("H1", "1-1", "F1", district("001", "0000", "00", "作町", "一丁目", ""))
      .Fude("H2", "1-1", "F1", district("002", "0000", "00", "作町", "二丁目", ""))
      .Fude("H3", "1-1", "F1", district("002", "0001", "00", "作町", "二丁目", "字北"))
      .Fude("H4", "2", "F1", district("000", "0000", "01", "作/町.", "", ""))
      .Fude("H5", "1-1", "F1", district("001", "0000", "00", "作町", "一丁目", ""));
  values_.AreaTableName = "a.csv";
  ConvertResult r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  std::vector<std::string> keys;
  for (const std::string& line : test::Lines(ReadFile("a.csv"))) {
    std::vector<std::string> f;
    std::string row = U(line);
    for (size_t start = 0, end;; start = end + 1) {
      end = row.find(',', start);
      f.push_back(row.substr(start, end == std::string::npos ? end : end - start));
      if (end == std::string::npos) break;
    }
    ASSERT_EQ(f.size(), 17u) << row;
    keys.push_back(f[0] + "," + f[1] + "," + f[2] + "," + f[3] + "," + f[4] + "," + f[5] + "," +
                   f[6] + "," + f[7] + " x" + f[16]);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "大字コード,丁目コード,小字コード,予備コード,大字名,丁目名,小字名,地番 x図形数",
                      "15,1,0,0,作町,一丁目,,1-1 x2", "15,2,0,0,作町,二丁目,,1-1 x1",
                      "15,2,1,0,作町,二丁目,字北,1-1 x1", "15,0,0,1,作/町.,,,2 x1"}));

  auto written = [] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (const std::u8string name = entry.path().filename().u8string();
          name.starts_with(u8"out_") && name.ends_with(u8".sim"))
        names.emplace_back(reinterpret_cast<const char*>(name.data()), name.size());
    std::sort(names.begin(), names.end());
    return names;
  };
  values_.AreaTableName.clear();
  values_.Split = SplitBy::kKoaza;
  ASSERT_TRUE(Convert(sheet.Xml()).ok);
  EXPECT_EQ(written(), (std::vector<std::string>{"out_15-0-0-1_作_町.sim",
                                                 "out_15-1-0-0_作町一丁目.sim",
                                                 "out_15-2-0-0_作町二丁目.sim",
                                                 "out_15-2-1-0_作町二丁目字北.sim"}));
  // By 大字 and 丁目: the files of the split by 小字 are an earlier run's, and go where asked.
  values_.Split = SplitBy::kOaza;
  values_.RemoveEarlier = true;
  r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(written(), (std::vector<std::string>{"out_15-1_作町一丁目.sim",
                                                 "out_15-2_作町二丁目.sim",
                                                 "out_15_作_町.sim"}));
  EXPECT_EQ(r.summary.earlier.size(), 4u);
}

// A sheet has no registered areas: a CSV gives them by the district's names. A lot digitised
// from a map (図上測量) is not held to a survey's tolerance.
TEST_F(MojTest, RegisteredAreasByNameJudgeSurveyedLotsOnly) {
  Sheet sheet = Square();
  sheet.Surface("F1", {{"C1", "C2", "C3", "C4"}});
  Sheet::District surveyed, digitised;
  surveyed.chome = digitised.chome = "002";
  surveyed.chome_name = digitised.chome_name = "二丁目";
  surveyed.coord_kind = "測量成果";
  digitised.coord_kind = "図上測量";
  sheet.Fude("H1", "1", "F1", surveyed).Fude("H2", "2", "F1", digitised);
  test::WriteSjisLines("areas.csv", "大字名,丁目名,地番,地積\n作町,二丁目,1,100.5\n作町, 二丁目 ,2,120\n");
  values_.AreaTableName = "a.csv";
  values_.RegisteredAreasName = "areas.csv";
  ConvertResult r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(test::Lines(U(ReadFile("a.csv"))),
            (std::vector<std::string>{"大字コード,丁目コード,小字コード,予備コード,大字名,丁目名,小字名,"
                                      "地番,精度区分,座標値種別,頂点数,計算面積,登記地積,差,公差,判定,"
                                      "図形数",
                                      "15,2,0,0,作町,二丁目,,1,甲一,測量成果,4,100.0000,100.5,"
                                      "-0.5000,0.34,超過,1",
                                      "15,2,0,0,作町,二丁目,,2,甲一,図上測量,4,100.0000,120,"
                                      "-20.0000,,図上測量,1"}));
  EXPECT_EQ(r.summary.areas.from_map, 1);
  EXPECT_EQ(r.summary.areas.over, 1);
}

TEST_F(MojTest, ParcelsOutsideTheDistrictAreLeftOutUnlessKept) {
  Sheet sheet = Square();
  sheet.Surface("F1", {{"C1", "C2", "C3", "C4"}})
      .Fude("H1", "地区外1", "F1")
      .Fude("H2", "別図2", "F1")
      .Fude("H3", "3", "F1");
  ConvertResult r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.parcels, 1);
  EXPECT_EQ(r.summary.outside_left_out, 2);
  values_.KeepOutside = true;
  r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.parcels, 3);
  EXPECT_EQ(r.summary.outside_left_out, 0);
  EXPECT_NE(ReadFile("out.sim").find(S("D00, 1,地区外1,1,")), std::string::npos);
}

// The points only a left-out parcel stands on are not unused: counted apart, and no mark of the
// problem layer.
TEST_F(MojTest, PointsOfLeftOutParcelsAreNotUnused) {
  Sheet sheet = Square();
  sheet.Point("P5", "80.000", "200.000")
      .Point("P6", "80.000", "210.000")
      .Curve("C5", {"P4", "P5"})
      .Curve("C6", {"P5", "P6"})
      .Curve("C7", {"P6", "P3"})
      .Boundary("A5", "P5")
      .Boundary("A6", "P6")
      .Surface("F1", {{"C1", "C2", "C3", "C4"}})
      .Surface("F2", {{"C3", "C7", "C6", "C5"}})
      .Fude("H1", "1", "F1")
      .Fude("H2", "地区外2", "F2");
  values_.ProblemLayer = true;
  ConvertResult r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.unused_points, 0);
  EXPECT_EQ(r.summary.left_out_points, 2);
  EXPECT_EQ(ReadFile("out_problems.mid"), "");
  values_.KeepOutside = true;
  r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.unused_points, 0);
  EXPECT_EQ(r.summary.left_out_points, 0);
}

TEST_F(MojTest, NamesKeepLeadingZerosAndCharactersShiftJisLacksBecomeQuestionMarks) {
  Sheet sheet;
  sheet.Point("P1", "1", "2")
      .Point("P2", "3", "4")
      .Control("0012A", "P1")
      .Control("点\xF0\xA0\xAE\xB7", "P2");
  ConvertResult r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Records(),
            (std::vector<std::string>{"A01,1,0012A,1.000,2.000,,", "A01,2,点?,3.000,4.000,,"}));
  ASSERT_EQ(r.notices.size(), 1u);
  EXPECT_EQ(r.notices[0], "sheet.xml: Shift-JIS にない文字 1 個を「?」にしました");
}

// Names with control characters (line ends and tabs left inside their elements) would break
// their SIMA records: they are cleaned, each in the log and all in one notice.
TEST_F(MojTest, ControlCharactersAreCleanedOutOfNames) {
  Sheet sheet;
  sheet.Point("P1", "100.000", "200.000")
      .Point("P2", "100.000", "210.000")
      .Point("P3", "90.000", "210.000")
      .Curve("C1", {"P1", "P2", "P3", "P1"})
      .Boundary("A\t1", "P1")
      .Boundary("A2", "P2")
      .Boundary("A3", "P3")
      .Control("\r\n  X\t\tY \n", "P2")
      .Surface("F1", {{"C1"}})
      .Fude("H1", "\n    12-3\n  ", "F1");
  ConvertResult r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  for (const std::string& line : test::Lines(ReadFile("out.sim")))
    EXPECT_EQ(std::count_if(line.begin(), line.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
              0)
        << U(line);
  const std::vector<std::string> records = Records();
  EXPECT_NE(std::find(records.begin(), records.end(), "A01,1,A 1,100.000,200.000,,"), records.end());
  EXPECT_NE(std::find(records.begin(), records.end(), "D00, 1,12-3,1,"), records.end());
  EXPECT_NE(std::find(records.begin(), records.end(), "A01,4,X Y,100.000,210.000,,"), records.end())
      << testing::PrintToString(records);
  EXPECT_EQ(LogMessages(), std::vector<std::string>(3, "名前の制御文字を取り除きました"));
  EXPECT_NE(ReadFile("out.err").find(S("地番：12-3")), std::string::npos);
  ASSERT_EQ(r.notices.size(), 1u);
  EXPECT_EQ(r.notices[0], "sheet.xml: 制御文字のある名前 3 個から制御文字を取り除きました（ログに名前ごと）");
}

// The problem layer lies in the sheet's zone. A zone in which the prefecture of the sheet's
// 市区町村コード (12103, 千葉県, zone 9) has no land is a notice; the conversion goes on.
TEST_F(MojTest, TheProblemLayerLiesInTheSheetsCoordinateSystem) {
  struct {
    const char* system;
    const char* coord_sys;
    const char* notice;  // empty: none
  } cases[] = {
      {"公共座標9系", "CoordSys Earth Projection 8, 104, \"m\", 139.8333333, 36, 0.9999, 0, 0", ""},
      {"公共座標19系", "CoordSys Earth Projection 8, 104, \"m\", 154, 26, 0.9999, 0, 0",
       "sheet.xml: 座標系は公共座標19系ですが、市区町村コード 12103（千葉県）の座標系は 9 系です。"
       "座標系の誤りかもしれません（変換は続けました）"},
      {"任意座標系",
       "CoordSys NonEarth Units \"m\" Bounds (-10000000, -10000000) (10000000, 10000000)",
       "sheet.xml: 座標系は任意座標系です。座標はその地区だけの局所座標で、公共座標ではありません"},
  };
  values_.ProblemLayerName = "problems.mif";
  for (const auto& c : cases) {
    Sheet sheet = Square(Sheet(c.system));
    sheet.Surface("F1", {{"C1", "C2", "C3", "C4"}}).Fude("H1", "1", "F1");
    ConvertResult r = Convert(sheet.Xml());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(ReadFile("problems.mif").find(c.coord_sys), std::string::npos) << c.system;
    EXPECT_EQ(r.notices, *c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{})
        << c.system;
  }
}

// A position no zone's land reaches from its origin (900 km south of zone 9's) is another system
// or unit than the one declared: a notice, and the conversion goes on.
TEST_F(MojTest, APositionOutsideItsZonesExtentIsTold) {
  Sheet sheet("公共座標9系");
  sheet.Point("P1", "-900000.000", "1000.000").Point("P2", "1.000", "2.000");
  sheet.Control("K1", "P1").Control("K2", "P2");
  ConvertResult r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.notices, std::vector<std::string>{
                           "sheet.xml: 座標 (-900000.000, 1000.000) は公共座標9系の原点から東西 300 km、"
                           "北 300 km、南 800 km の外にあります。座標系の誤りかもしれません（変換は続けました）"});
}

TEST_F(MojTest, TheSimaFileEqualsTheOneFromTheSameDataAsMif) {
  Sheet sheet = Square();
  sheet.Point("Q1", "98", "202").Point("Q2", "98", "204").Point("Q3", "96", "204");
  sheet.Curve("D1", {"Q1", "Q2", "Q3", "Q1"});
  sheet.Surface("F1", {{"C1", "C2", "C3", "C4"}}, {{"D1"}}).Fude("H1", "12-3", "F1", "7", "2");
  sheet.Point("P9", "50", "60").Control("K1", "P9");
  ConvertResult r = Convert(sheet.Xml());
  ASSERT_TRUE(r.ok) << r.error;
  const std::string from_xml = ReadFile("out.sim");

  // The same three layers as a GIS exports them: easting first.
  test::WriteSjisLines(
      "fude.mif",
      "Version 300\nColumns 3\n  大字コード Integer\n  小字コード Integer\n  地番 Char(20)\n"
      "Data\nRegion 2\n  5\n200 100\n210 100\n210 90\n200 90\n200 100\n"
      "  4\n202 98\n204 98\n204 96\n202 98\n");
  test::WriteSjisLines("fude.mid", "7,2,\"12-3\"\n");
  test::WriteSjisLines("ften.mif",
                       "Version 300\nColumns 1\n  筆界点名称 Char(10)\nData\n"
                       "Point 200 100\nPoint 210 100\nPoint 210 90\nPoint 200 90\n");
  test::WriteSjisLines("ften.mid", "\"A1\"\n\"A2\"\n\"A3\"\n\"A4\"\n");
  test::WriteSjisLines("zten.mif",
                       "Version 300\nColumns 1\n  図根点名称 Char(10)\nData\nPoint 60 50\n");
  test::WriteSjisLines("zten.mid", "\"K1\"\n");
  RunValues mif = SettingsFile().LoadSettings();
  mif.FudeName = "fude";
  mif.FTenName = "ften";
  mif.ZTenName = "zten";
  mif.SimaName = "out.sim";
  mif.UseAttrXY = false;
  ConvertResult m = converter_.Convert(mif, ConvertMode::kCommandLine);
  ASSERT_TRUE(m.ok) << m.error;
  EXPECT_EQ(ReadFile("out.sim"), from_xml);
}

// What is wrong with a file: the error names it and where; nothing of the sheet is written.
TEST_F(MojTest, BrokenXmlEndsTheSheetWithItsPlaceAndWritesNothing) {
  const std::string good = Square().Xml();
  struct {
    std::string xml;
    const char* error;
  } cases[] = {
      {good.substr(0, good.size() / 2), "XML が途中で終わっています"},
      {"<?xml version=\"1.0\"?>\n<地図>\n<a></b>\n</地図>\n",
       "sheet.xml 3行 6列: XML として読めません"},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
       "\"&a;&a;&a;&a;&a;\">]>\n"
       "<地図>&b;</地図>\n",
       "DOCTYPE 宣言のある XML は読みません"},
      {"<?xml version=\"1.0\"?>\n<other/>\n", "地図XML ではありません"},
      {Sheet().Point("P1", "1e", "2").Xml(), "'1e' は浮動小数点数ではありません（sheet.xml 5行）"},
  };
  for (const auto& c : cases) {
    ConvertResult r = Convert(c.xml);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_FALSE(std::filesystem::exists("out.sim"));
    EXPECT_FALSE(std::filesystem::exists("out.err"));
  }
}

TEST_F(MojTest, ANestedZipGivesTheSimaFileItsXmlGives) {
  ASSERT_TRUE(Convert(SquareParcel("8").Xml()).ok);
  const std::string from_xml = ReadFile("out.sim");
  std::filesystem::remove("out.sim");
  WriteZip("sheet.zip", {{"12103-0400-76.xml", SquareParcel("8").Xml()}});
  WriteZip("city.zip", {{"readme.txt", "x"}, {"12103/12103-0400-76.zip", ReadFile("sheet.zip")}});
  values_.FudeName = "city.zip";
  ConvertResult r = converter_.Convert(values_, ConvertMode::kCommandLine);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ReadFile("out.sim"), from_xml);
}

TEST_F(MojTest, SeveralSheetsWriteOneSimaFileEachNamedAfterItsSheet) {
  WriteZip("a.zip", {{"46505-3411-1.xml", SquareParcel("1").Xml()}});
  WriteZip("city.zip", {{"46505-3411-1.zip", ReadFile("a.zip")},
                        {"46505-3411-2.xml", SquareParcel("2").Xml()},
                        {"46505-3411-3.xml", "<broken"}});
  values_.FudeName = "city.zip";
  values_.SimaDir = "sheets";  // made where it is missing
  ConvertResult r = converter_.Convert(values_, ConvertMode::kCommandLine);
  EXPECT_FALSE(r.ok);  // the third sheet, said after what was written
  EXPECT_TRUE(r.error.starts_with("図葉 3 枚のうち 2 枚を変換し、1 枚は変換できませんでした（"))
      << r.error;
  EXPECT_NE(r.error.find("\ncity.zip/46505-3411-3.xml 1行"), std::string::npos) << r.error;
  ASSERT_EQ(r.sheets.size(), 3u);
  EXPECT_TRUE(r.sheets[0].ok);
  EXPECT_TRUE(r.sheets[1].ok);
  EXPECT_NE(r.sheets[2].error.find("city.zip/46505-3411-3.xml 1行"), std::string::npos)
      << r.sheets[2].error;
  EXPECT_NE(ReadFile("sheets/46505-3411-1.sim").find("D00, 1,1,1,"), std::string::npos);
  EXPECT_NE(ReadFile("sheets/46505-3411-2.sim").find("D00, 1,2,1,"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists("sheets/46505-3411-2.err"));
  EXPECT_FALSE(std::filesystem::exists("sheets/46505-3411-3.sim"));
  EXPECT_FALSE(std::filesystem::exists("sheets/46505-3411-3.err"));
  // The run report names what became of each sheet, the damaged one's error too.
  const std::vector<std::string> report = test::Lines(U(ReadFile(test::NativePath("sheets/変換結果.csv"))));
  ASSERT_EQ(report.size(), 4u);
  EXPECT_EQ(report[0], "図葉,ファイル,座標系,測地系判別,筆,地区外・別図,問題,SIMAファイル,エラー");
  EXPECT_TRUE(report[1].starts_with("46505-3411-1,city.zip/46505-3411-1.zip/46505-3411-1.xml,公共座標"))
      << report[1];
  EXPECT_NE(report[1].find(",測量,1,0,0,"), std::string::npos) << report[1];
  EXPECT_NE(report[1].find("46505-3411-1.sim,"), std::string::npos) << report[1];
  EXPECT_TRUE(report[3].starts_with("46505-3411-3,city.zip/46505-3411-3.xml,,,,,,,"))
      << report[3];
  EXPECT_NE(report[3].find("46505-3411-3.xml 1行"), std::string::npos) << report[3];
  // Progress counts the sheets (those converted beside the shown ones show none of their own).
  ASSERT_FALSE(observer_.stages.empty());
  for (const std::string& stage : observer_.stages)
    EXPECT_TRUE(stage.starts_with("図葉 ") && stage.find("/3 ") != std::string::npos) << stage;
}

// A folder of sheets converted again with one sheet damaged: its earlier SIMA file is not
// delivered unnoticed among the new ones.
TEST_F(MojTest, ASheetFoldersEarlierFilesAreToldAndRemovedWhenAsked) {
  WriteZip("city.zip", {{"a.xml", SquareParcel("1").Xml()}, {"b.xml", SquareParcel("2").Xml()}});
  values_.FudeName = "city.zip";
  values_.SimaDir = "sheets";
  ASSERT_TRUE(converter_.Convert(values_, ConvertMode::kCommandLine).ok);
  WriteZip("city.zip", {{"a.xml", SquareParcel("1").Xml()}, {"b.xml", "<broken"}});
  ConvertResult r = converter_.Convert(values_, ConvertMode::kCommandLine);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.summary.earlier, std::vector<std::string>{JoinPath("sheets", "b.sim")});
  EXPECT_TRUE(std::filesystem::exists("sheets/b.sim"));
  values_.RemoveEarlier = true;
  r = converter_.Convert(values_, ConvertMode::kCommandLine);
  EXPECT_TRUE(r.summary.earlier_removed);
  EXPECT_FALSE(std::filesystem::exists("sheets/b.sim"));
  EXPECT_FALSE(std::filesystem::exists("sheets/b.err"));
  EXPECT_TRUE(std::filesystem::exists("sheets/a.sim"));
}

// Sheet names that cannot name an output everywhere: a device name, a name too long, two
// names that differ only in case. And a folder for the sheets that is a file: one error.
TEST_F(MojTest, SheetNamesAreCheckedAsOutputNames) {
  const std::string xml = SquareParcel("1").Xml();
  const std::string long_name(200, 'x');
  WriteZip("city.zip", {{"CON.xml", xml},
                        {long_name + ".xml", xml},
                        {"Sheet.xml", xml},
                        {"sheet.xml", SquareParcel("2").Xml()}});
  values_.FudeName = "city.zip";
  values_.SimaDir = "sheets";
  ConvertResult r = converter_.Convert(values_, ConvertMode::kCommandLine);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.sheets.size(), 4u);
  EXPECT_NE(r.sheets[0].error.find("「CON」は出力ファイルの名前にできません: Windows が装置の"),
            std::string::npos)
      << r.sheets[0].error;
  EXPECT_NE(r.sheets[1].error.find("名前が長すぎます（180 バイトまで）"), std::string::npos);
  EXPECT_TRUE(r.sheets[2].ok);
  EXPECT_TRUE(r.sheets[3].ok);
  EXPECT_EQ(r.sheets[3].name, "sheet-2");
  EXPECT_NE(ReadFile("sheets/Sheet.sim").find("D00, 1,1,1,"), std::string::npos);
  EXPECT_NE(ReadFile("sheets/sheet-2.sim").find("D00, 1,2,1,"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("sheets/CON.sim"));

  test::WriteFile("afile", "x");
  values_.SimaDir = "afile";
  r = converter_.Convert(values_, ConvertMode::kCommandLine);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.sheets.empty());
  EXPECT_EQ(r.error, "SIMAファイルのフォルダ afile はフォルダではありません（ファイルです）");
}

// A damaged or hostile zip: an error naming the entry, and nothing written.
TEST_F(MojTest, DamagedAndHostileZipsAreErrors) {
  const std::string xml = SquareParcel("1").Xml();
  auto patched = [&](bool deflate, auto patch) {
    WriteZip("z.zip", {{"s.xml", xml}}, deflate);
    std::string bytes = ReadFile("z.zip");
    patch(bytes);
    test::WriteFile("z.zip", bytes);
  };
  auto put32 = [](std::string& bytes, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // The uncompressed size in the local header (offset 22) and in the central one (offset 24).
  auto declare_size = [&](std::string& bytes, std::uint32_t size) {
    put32(bytes, 22, size);
    put32(bytes, bytes.find("PK\x01\x02") + 24, size);
  };
  values_.FudeName = "z.zip";
  struct {
    const char* name;
    std::function<void()> make;
    const char* error;
  } cases[] = {
      {"bad CRC", [&] { patched(false, [](std::string& b) { b[b.find("100.000") + 1] ^= 1; }); },
       "z.zip/s.xml: CRC が合いません"},
      {"truncated", [&] { patched(true, [](std::string& b) { b.resize(b.size() / 2); }); },
       "z.zip: zip ファイルではないか、壊れています"},
      {"not a zip", [&] { test::WriteFile("z.zip", xml); },
       "z.zip: zip ファイルではないか、壊れています"},
      {"zero bytes", [&] { test::WriteFile("z.zip", ""); }, "z.zip: 空のファイルです（0 バイト）"},
      {"empty zip", [&] { WriteZip("z.zip", {}); },
       "z.zip: 空の zip です（中にファイルがありません）"},
      {"no sheet", [&] { WriteZip("z.zip", {{"readme.txt", "hi"}}); },
       "z.zip: 地図XML の図葉（.xml）がありません"},
      {"bomb", [&] { patched(true, [&](std::string& b) { declare_size(b, 0xF0000000u); }); },
       "z.zip/s.xml: 展開すると圧縮時の 1000 倍を超えます"},
      // A sheet zip in the zip is expanded whole: no room is taken for it before the check.
      {"bomb of a sheet zip",
       [&] {
         WriteZip("inner.zip", {{"s.xml", xml}});
         WriteZip("z.zip", {{"a.zip", ReadFile("inner.zip")}});
         std::string b = ReadFile("z.zip");
         declare_size(b, 0xF0000000u);
         test::WriteFile("z.zip", b);
       },
       "z.zip/a.zip: 展開すると圧縮時の 1000 倍を超えます"},
      {"size that lies",
       [&] {
         patched(true, [&](std::string& b) {
           declare_size(b, static_cast<std::uint32_t>(xml.size() + 100));
         });
       },
       "z.zip/s.xml: 展開した大きさが zip の記載と違います"},
  };
  for (const auto& c : cases) {
    c.make();
    ConvertResult r = converter_.Convert(values_, ConvertMode::kCommandLine);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
    EXPECT_FALSE(std::filesystem::exists("out.sim")) << c.name;
    EXPECT_FALSE(std::filesystem::exists("out.err")) << c.name;
  }
}

TEST_F(MojTest, ZipsNestedDeeperThanTwoAreRefused) {
  WriteZip("a.zip", {{"s.xml", SquareParcel("1").Xml()}});
  WriteZip("b.zip", {{"a.zip", ReadFile("a.zip")}});
  WriteZip("c.zip", {{"b.zip", ReadFile("b.zip")}});
  values_.FudeName = "c.zip";
  ConvertResult r = converter_.Convert(values_, ConvertMode::kCommandLine);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "c.zip/b.zip/a.zip: zip の入れ子が深すぎます（2 段まで）");
}

// The sheet of shared/moj, where the checkout has it beside it.
TEST_F(MojTest, TheRealSheetKeepsItsPointNames) {
  const std::filesystem::path real =
      std::filesystem::path(ZELKO_SOURCE_DIR) / ".." / "shared" / "moj" / "12103-0400-76.xml";
  if (!std::filesystem::exists(real)) GTEST_SKIP() << "no " << real.string();
  values_.FudeName = real.string();
  ConvertResult r = converter_.Convert(values_, ConvertMode::kCommandLine);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.parcels, 1);
  EXPECT_EQ(r.summary.controls, 606);
  EXPECT_EQ(r.problems, 0);
  const std::string sima = ReadFile("out.sim");
  for (const char* name : {"3965523", "3965524", "3965525", "3966564", "01572V1", "020100A1"})
    EXPECT_NE(sima.find(std::string(",") + name + ","), std::string::npos) << name;
}

}  // namespace
}  // namespace zelko
