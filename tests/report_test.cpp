#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "report/area_table.h"
#include "report/problem_corners.h"
#include "report/problem_layer.h"
#include "report/problem_picture.h"
#include "tables/corner_join.h"
#include "tests/tables_fixture.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::ReadFile;
using test::S;
using test::U;

using Ring = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Adds a parcel of 大字 1, 小字 2 whose rings are given in millimetres; returns its index.
std::int32_t AddParcel(FudeTable& fude, const std::vector<Ring>& rings, const std::string& lot) {
  TFudeRec rec;
  const std::int32_t p = fude.FudeAdd(rec, 1, 2, lot);
  for (const Ring& ring : rings) {
    fude.FudeStartRing(p);
    for (auto [x, y] : ring) {
      TFudeVtx v;
      v.VtxX = x;
      v.VtxY = y;
      std::int32_t index;
      fude.FudeAddVtx(p, v, index);
    }
  }
  return p;
}

// A parcel table of one parcel whose rings are given in millimetres.
class AreaTest : public ::testing::Test {
 protected:
  std::int32_t Parcel(const std::vector<Ring>& rings, const std::string& lot = "1") {
    return AddParcel(fude_, rings, lot);
  }
  std::int64_t Area(std::int32_t p) {
    TFudeRec rec;
    fude_.FudeGet(p, rec);
    return ParcelAreaUnits(fude_, rec);
  }

  test::RecordingObserver observer_;
  FudeTable fude_;
};

TEST_F(AreaTest, AreasFromTheCoordinatesExactly) {
  constexpr std::int32_t kFar = 2'147'483'000;  // near the largest millimetre coordinate
  struct Case {
    const char* what;
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> rings;
    std::int64_t units;  // 0.0001 m²
  } cases[] = {
      {"rectangle 60.000 x 75.693, closed",
       {{{0, 0}, {60000, 0}, {60000, 75693}, {0, 75693}, {0, 0}}},
       45415800},
      {"the same, clockwise and open",
       {{{0, 0}, {0, 75693}, {60000, 75693}, {60000, 0}}},
       45415800},
      {"triangle of 0.00015 m², half up", {{{0, 0}, {10, 0}, {0, 30}}}, 2},
      {"triangle of 0.00005 m², exactly half a unit", {{{0, 0}, {10, 0}, {0, 10}}}, 1},
      {"triangle of 0.000049 m²", {{{0, 0}, {7, 0}, {0, 14}}}, 0},
      {"10 x 10 m with a 2 x 3 m hole",
       {{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}},
        {{1000, 1000}, {3000, 1000}, {3000, 4000}, {1000, 4000}, {1000, 1000}}},
       940000},
      {"a hole whose corner lies on the outline",
       {{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, {{0, 0}, {2000, 1000}, {1000, 2000}}},
       1000000 - 15000},
      {"two outlines side by side",
       {{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
        {{2000, 0}, {3000, 0}, {3000, 1000}, {2000, 1000}}},
       20000},
      {"an island in a hole",
       {{{0, 0}, {9000, 0}, {9000, 9000}, {0, 9000}},
        {{1000, 1000}, {8000, 1000}, {8000, 8000}, {1000, 8000}},
        {{2000, 2000}, {3000, 2000}, {3000, 3000}, {2000, 3000}}},
       (81 - 49 + 1) * 10000},
      {"far from the origin",
       {{{kFar, kFar}, {kFar - 60000, kFar}, {kFar - 60000, kFar - 75693}, {kFar, kFar - 75693}}},
       45415800},
      {"across the origin, far out",
       {{{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {-kFar, kFar}}},
       // (2 * 2,147,483 m)^2 in units of 0.0001 m²
       static_cast<std::int64_t>(4294966) * 4294966 * 10000},
  };
  for (const Case& c : cases) EXPECT_EQ(Area(Parcel(c.rings)), c.units) << c.what;
}

// A ring that crosses itself (a bow-tie) is found, with where; outlines that only share corners
// with their neighbours, holes, and a ring that touches itself are none.
TEST_F(AreaTest, ABowTieRingIsFound) {
  struct Case {
    const char* what;
    std::vector<Ring> rings;
    std::optional<std::pair<std::int64_t, std::int64_t>> at;
  } cases[] = {
      {"bow-tie", {{{0, 0}, {10000, 10000}, {10000, 0}, {0, 10000}, {0, 0}}}, {{5000, 5000}}},
      {"bow-tie in a hole",
       {{{0, 0}, {90000, 0}, {90000, 90000}, {0, 90000}},
        {{1000, 1000}, {3000, 3000}, {3000, 1000}, {1000, 3000}}},
       {{2000, 2000}}},
      {"square", {{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}}}, std::nullopt},
      {"a corner on its own edge (touching, not crossing)",
       {{{0, 0}, {10000, 0}, {10000, 10000}, {5000, 0}, {0, 10000}}}, std::nullopt},
      {"triangle", {{{0, 0}, {10, 0}, {0, 30}}}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::int32_t p = Parcel(c.rings);
    TFudeRec rec;
    fude_.FudeGet(p, rec);
    ParcelAreas areas(fude_);
    areas.Of(rec);
    const std::optional<ParcelAreas::Vertex> at = areas.LastCrossing();
    ASSERT_EQ(at.has_value(), c.at.has_value()) << c.what;
    if (at) {
      EXPECT_EQ(std::pair(at->x, at->y), *c.at) << c.what;
    }
  }
}

// A lot of sixty parcels of the largest coordinates: its sum passes 64 bits and is written
// whole, with the difference to its registered area and the verdict.
TEST_F(AreaTest, ALotsSumBeyondSixtyFourBitsIsWrittenWhole) {
  constexpr std::int32_t kMin = -2'147'483'648, kMax = 2'147'483'647;
  for (int i = 0; i < 60; ++i)
    Parcel({{{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}}}, "1");
  ParcelExtras extras;
  extras.wanted = true;
  extras.Set(1, "1", S("甲三"));
  TextWriter out;
  WriteAreaTable(out, DiskFiles(), (std::filesystem::temp_directory_path() / "zelko-sum.csv").string(),
                 fude_, {}, extras, ParcelDistricts(), "");
  out.Commit();
  const std::vector<std::string> lines =
      test::Lines(ReadFile(std::filesystem::temp_directory_path() / "zelko-sum.csv"));
  std::filesystem::remove(std::filesystem::temp_directory_path() / "zelko-sum.csv");
  ASSERT_EQ(lines.size(), 2u);
  // One square: (4,294,967,295 mm)² = 184,467,440,651,196,170.25 units of 0.0001 m², half up
  // 184,467,440,651,196,170; sixty of them 11,068,046,439,071,770,200.
  EXPECT_TRUE(U(lines[1]).starts_with(
      "1,2,1,甲三,240,1106804643907177.0200,1,1106804643907176.0200,"))
      << U(lines[1]);
  EXPECT_NE(U(lines[1]).find(",超過,60"), std::string::npos) << U(lines[1]);
}

// The check figures worked by hand (甲三, 甲一), and each class at 100 m²: √F = 10, F^(1/4) =
// 3.1623.
TEST(AreaToleranceTest, TheFormulaOfEachClass) {
  struct Case {
    const char* accuracy;
    std::int64_t area_units;
    std::optional<std::int64_t> centi;
  } cases[] = {
      {"甲三", 45415800, 1780},      {"甲一", 34587, 5},          {"甲二", 1000000, 82},
      {"乙一", 1000000, 226},        {"乙二", 1000000, 471},      {"乙三", 1000000, 943},
      {"丙", 1000000, std::nullopt}, {"", 1000000, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AreaToleranceCentiUnits(S(c.accuracy), c.area_units), c.centi) << c.accuracy;
}

TEST(RegisteredAreaTest, AsWritten) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> units;
  } cases[] = {{"123.45", 1234500},     {" 1,234.5 ", 12345000}, {"200", 2000000},
               {"0.00005", 1},          {"", std::nullopt},      {"12a", std::nullopt},
               {"1.2.3", std::nullopt}, {"-5", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseRegisteredArea(c.text), c.units) << c.text;
}

// Two parcels share a corner joined to a point 300 mm off it and a corner without a point; the
// second has a corner without a point of its own; one boundary point is never used. Each
// problem is shown once, where it is, with the parcels that share it.
class ProblemReportTest : public test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    PntTable& pnt = tables_.pnt;
    for (auto [name, x, y] : {std::tuple{"P1", 0, 0}, {"P&2", 10000, 300}, {"P3", 50000, 50000}}) {
      TPntRec rec;
      pnt.PntNameAdd(name, rec.PntNamePos, rec.PntNameLen);
      rec.PntX = rec.PntAttrX = x;
      rec.PntY = rec.PntAttrY = y;
      pnt.PntAdd(rec);
    }
    pnt.PntSort();
    CornerSource source;
    source.log_name = "fude.mif";
    source.first_parcel = source.first_vertex = 1;
    FudeTable& fude = tables_.fude;
    AddParcel(fude, {{{0, 0}, {10000, 0}, {10000, 10000}, {0, 0}}}, "1-1");
    AddParcel(fude, {{{10000, 0}, {20000, 0}, {10000, 10000}, {10000, 0}}}, "1-2");
    // As read from a file: lines 9 to 12, then 15 to 18 (after a Region and its count).
    for (std::int32_t line : {9, 10, 11, 12, 15, 16, 17, 18}) source.vertex_lines.Add(line);
    tables_.problems.wanted = true;
    JoinCorners(source, pnt, fude, log_, observer_, &tables_.problems, JoinRules{});
    corners_ = CollectProblemCorners(tables_);
  }

  std::vector<ProblemCorner> corners_;
};

TEST_F(ProblemReportTest, TheLayerHasAPointPerProblemAndALineToEachNearPoint) {
  TextWriter mif, mid;
  WriteProblemLayer(mif, mid, DiskFiles(), "p.mif", "p.mid", corners_,
                    "CoordSys NonEarth Units \"m\" Bounds (-1000, -1000) (1000, 1000)");
  mif.Commit();
  mid.Commit();
  EXPECT_TRUE(
      test::SameBytes(U(ReadFile("p.mif")),
                      "Version 300\r\nCharset \"WindowsJapanese\"\r\nDelimiter \",\"\r\n"
                      "CoordSys NonEarth Units \"m\" Bounds (-1000, -1000) (1000, 1000)\r\n"
                      "Columns 8\r\n  種別 Char(8)\r\n  距離 Integer\r\n  筆界点名 Char(64)\r\n"
                      "  大字 Integer\r\n  小字 Integer\r\n  筆数 Integer\r\n  地番 Char(254)\r\n"
                      "  行 Integer\r\nData\r\n\r\n"
                      "Point 10.000 0.000\r\nPline 2\r\n10.000 0.000\r\n10.000 0.300\r\n"
                      "Point 10.000 10.000\r\n"
                      "Point 20.000 0.000\r\n"
                      "Point 50.000 50.000\r\n"));
  EXPECT_TRUE(test::SameBytes(U(ReadFile("p.mid")),
                              "\"近傍\",300,\"P&2\",1,2,2,\"1-1、1-2\",10\r\n"
                              "\"近傍\",300,\"P&2\",1,2,2,\"1-1、1-2\",10\r\n"
                              "\"なし\",0,\"\",1,2,2,\"1-1、1-2\",11\r\n"
                              "\"なし\",0,\"\",1,2,1,\"1-2\",16\r\n"
                              "\"未使用\",0,\"P3\",0,0,0,\"\",0\r\n"));
}

TEST_F(ProblemReportTest, ThePictureMarksEachProblemOnceAndSaysWhatItIs) {
  TextWriter out;
  WriteProblemPicture(out, DiskFiles(), "p.svg", tables_.fude, corners_, 400);
  out.Commit();
  const std::string svg = ReadFile("p.svg");
  // Well-formed: every element closed in order.
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg "));
  std::vector<std::string> open;
  for (size_t at = svg.find('<', 1); at != std::string::npos; at = svg.find('<', at + 1)) {
    size_t end = svg.find('>', at);
    ASSERT_NE(end, std::string::npos);
    std::string tag = svg.substr(at + 1, end - at - 1);
    std::string name =
        tag.substr(tag[0] == '/' ? 1 : 0, tag.find_first_of(" />", 1) - (tag[0] == '/' ? 1 : 0));
    if (tag[0] == '/') {
      ASSERT_FALSE(open.empty());
      EXPECT_EQ(open.back(), name);
      open.pop_back();
    } else if (tag.back() != '/') {
      open.push_back(name);
    }
  }
  EXPECT_TRUE(open.empty());
  // A mark per problem, plus one of each kind in the legend.
  auto count = [&svg](const std::string& what) {
    size_t n = 0;
    for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<circle class=\"near\""), 2u);
  EXPECT_EQ(count("<circle class=\"none\""), 3u);
  EXPECT_EQ(count("<circle class=\"unused\""), 2u);
  EXPECT_EQ(count("<path class=\"offset\" d=\"M1000 5000l0 -30\"/>"), 1u);
  EXPECT_EQ(count("<path class=\"parcels\""), 1u);
  // Each mark tells what it shows; the unused points lie small beneath the corners' marks.
  EXPECT_EQ(count("<title>筆界点が近傍（300 mm）\n地番 1-1、1-2\n結合した点 P&amp;2</title>"), 1u);
  EXPECT_EQ(count("<title>筆界点なし\n地番 1-1、1-2</title>"), 1u);
  EXPECT_EQ(count("<title>筆界点なし\n地番 1-2</title>"), 1u);
  EXPECT_EQ(count("<title>使われていない筆界点 P3</title>"), 1u);
  EXPECT_LT(svg.find("<circle class=\"unused\""), svg.find("<circle class=\"near\""));
  auto radius = [&svg](const std::string& cls) {
    size_t at = svg.find(" r=\"", svg.find("<circle class=\"" + cls + "\""));
    return std::stoi(svg.substr(at + 4));
  };
  EXPECT_LT(radius("unused"), radius("near"));
}

}  // namespace
}  // namespace zelko
