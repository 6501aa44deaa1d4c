/*
 * Checks three calculations against figures worked out beforehand: a parcel's area from its ring
 * vertices, the tolerance of an accuracy class, and a registered area read from text. Results are
 * whole numbers, areas in 0.0001 m² and tolerances in 0.01 m², so they compare exactly. Only the
 * area cases share state, the fixture's parcel table.
 */
#include "report/area_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/test_util.h"

namespace zelko {
namespace {

using test::S;

// A parcel table of one parcel whose rings are given in millimetres.
class AreaTest : public ::testing::Test {
 protected:
  std::int32_t Parcel(const std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>>& rings,
                      const std::string& lot = "1") {
    TFudeRec rec;
    const std::int32_t p = fude_.FudeAdd(rec, 1, 2, lot);
    for (const auto& ring : rings) {
      fude_.FudeStartRing(p);
      for (auto [x, y] : ring) {
        TFudeVtx v;
        v.VtxX = x;
        v.VtxY = y;
        std::int32_t index;
        fude_.FudeAddVtx(p, v, index);
      }
    }
    return p;
  }
  std::int64_t Area(std::int32_t p) {
    TFudeRec rec;
    // Fetched once the rings are in; the record that Parcel handed over was made before them.
    fude_.FudeGet(p, rec);
    return ParcelAreaUnits(fude_, rec);
  }

  // Declared before fude_, which is built from it: members are constructed in declaration order.
  test::RecordingObserver observer_;
  FudeTable fude_{observer_};
};

TEST_F(AreaTest, AreasFromTheCoordinatesExactly) {
  // The square across the origin has sides of 4,294,966,000 mm, past 32 bits, and twice its area
  // in mm² is past 64 bits, though the result in units fits.
  constexpr std::int32_t kFar = 2'147'483'000;  // near the largest millimetre coordinate
  struct Case {
    const char* what;
    // Holes wind the same way as their outlines here, so nesting has to decide the sign: 81 - 49 +
    // 1 m² with the island.
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> rings;
    // One unit is 100 mm²: the 150 mm² triangle is 1.5 units and gives 2.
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
  // The parcels pile up in one table, so each area must come from its own parcel's rings alone.
  for (const Case& c : cases) EXPECT_EQ(Area(Parcel(c.rings)), c.units) << c.what;
}

// The check figures worked by hand (甲三, 甲一), and each class at 100 m²: √F = 10, F^(1/4) =
// 3.1623.
TEST(AreaToleranceTest, TheFormulaOfEachClass) {
  struct Case {
    const char* accuracy;
    std::int64_t area_units;
    // 1780 means 17.80 m², for a lot of 4541.58 m². 丙 and a blank class have no tolerance, which
    // is not a tolerance of 0.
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
    // Blank, malformed or negative text gives no value, distinct from an area of 0.
    std::optional<std::int64_t> units;
  } cases[] = {{"123.45", 1234500},     {" 1,234.5 ", 12345000}, {"200", 2000000},
               {"0.00005", 1},          {"", std::nullopt},      {"12a", std::nullopt},
               {"1.2.3", std::nullopt}, {"-5", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseRegisteredArea(c.text), c.units) << c.text;
}

}  // namespace
}  // namespace zelko
