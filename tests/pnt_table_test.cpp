#include "tables/pnt_table.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/test_util.h"

namespace zelko {
namespace {

class PntTableTest : public test::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    PntInit();
  }
  void TearDown() override {
    PntFree();
    ScratchTest::TearDown();
  }
  static std::int32_t Add(std::int32_t x, std::int32_t y, const std::string& name = "") {
    TPntRec r;
    PntNameAdd(name, r.PntNamePos, r.PntNameLen);
    r.PntX = x;
    r.PntY = y;
    r.PntAttrX = x;
    r.PntAttrY = y;
    std::int32_t index = 0;
    EXPECT_TRUE(PntAdd(r, index));
    return index;
  }
  static std::string NameAt(std::int32_t index) {
    TPntRec r;
    EXPECT_TRUE(PntGet(index, r));
    std::string name;
    PntName(r, name);
    return name;
  }
};

TEST_F(PntTableTest, EmptyTable) {
  TPntRec r;
  std::int32_t index = -5;
  EXPECT_FALSE(PntFirst(r, index));
  EXPECT_FALSE(PntGet(1, r));
  EXPECT_TRUE(PntSort());
  EXPECT_FALSE(PntFindXY(0, 0, index));
  EXPECT_FALSE(PntFindNear(0, 0, 400, index, r));
  EXPECT_EQ(index, -5);
  PntDump("list.csv");
  EXPECT_EQ(test::ReadFile("list.csv").substr(0, 20), "sPntNum=0 sPntMax=0 ");
}

TEST_F(PntTableTest, AddGetAndGrowth) {
  for (int i = 1; i <= 1000; ++i) Add(i, -i, "P" + std::to_string(i));
  EXPECT_EQ(PntState().sPntMax, 1000);
  EXPECT_EQ(Add(5, 5, "P1001"), 1001);
  EXPECT_EQ(PntState().sPntMax, 2000);
  TPntRec r;
  for (std::int32_t i : {0, -1, 1002}) EXPECT_FALSE(PntGet(i, r)) << i;
  ASSERT_TRUE(PntGet(1000, r));
  EXPECT_EQ(r.PntX, 1000);
  EXPECT_EQ(r.PntCode, 20);
  EXPECT_EQ(NameAt(1), "P1");
  EXPECT_EQ(NameAt(1001), "P1001");
}

TEST_F(PntTableTest, EmptyNamesTakeNoPoolSpace) {
  Add(1, 1, "");
  EXPECT_EQ(PntState().sPntNameMax, 0);
  Add(2, 2, "AB");
  TPntRec r;
  ASSERT_TRUE(PntGet(1, r));
  EXPECT_EQ(r.PntNamePos, 1);
  EXPECT_EQ(r.PntNameLen, 0);
  EXPECT_EQ(NameAt(1), "");
  ASSERT_TRUE(PntGet(2, r));
  EXPECT_EQ(r.PntNamePos, 1);
  EXPECT_EQ(PntState().sPntNameMax, 10240);
}

TEST_F(PntTableTest, WalkAndCursor) {
  Add(1, 1);
  Add(2, 2);
  TPntRec r;
  std::int32_t index = 0;
  EXPECT_TRUE(PntFirst(r, index));
  EXPECT_TRUE(PntNext(r, index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(PntNext(r, index));
  EXPECT_FALSE(PntNext(r, index));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(PntState().sPntDef, 4);  // never clamped
}

TEST_F(PntTableTest, HeapSortOrderWithDuplicatePositions) {
  // The heap sort decides which of several points on one position ends up where, and so which
  // name a vertex on that position carries. These placements are what it gives.
  Add(5, 1, "a");
  Add(3, 9, "b");
  Add(5, 1, "c");
  Add(3, 2, "d");
  Add(5, 1, "e");
  Add(-7, 0, "f");
  PntSort();
  std::vector<std::string> names;
  for (int i = 1; i <= 6; ++i) names.push_back(NameAt(i));
  EXPECT_EQ(names, (std::vector<std::string>{"f", "d", "b", "c", "e", "a"}));
  std::int32_t index = 0;
  ASSERT_TRUE(PntFindXY(5, 1, index));
  EXPECT_EQ(NameAt(index), "e");
  // Sorting again leaves distinct positions in place but may exchange equal ones.
  PntSort();
  names.clear();
  for (int i = 1; i <= 6; ++i) names.push_back(NameAt(i));
  EXPECT_EQ(names, (std::vector<std::string>{"f", "d", "b", "a", "e", "c"}));
}

TEST_F(PntTableTest, FindXYIsExact) {
  for (int i = 0; i < 50; ++i) Add(i * 10, (i % 3) * 7, std::to_string(i));
  PntSort();
  std::int32_t index = 0;
  ASSERT_TRUE(PntFindXY(170, 14, index));
  EXPECT_EQ(NameAt(index), "17");
  index = -3;
  EXPECT_FALSE(PntFindXY(171, 14, index));
  EXPECT_FALSE(PntFindXY(170, 13, index));
  EXPECT_EQ(index, -3);
}

TEST_F(PntTableTest, FindNearTolerance) {
  struct Case {
    std::int32_t dx, dy;
    bool found;
  } cases[] = {{400, 1, true}, {-400, 0, true},  {300, 300, false}, {401, 0, false},
               {0, 0, true},   {283, 283, true}, {284, 284, false}};
  for (const Case& c : cases) {
    PntInit();
    Add(1000 + c.dx, -500 + c.dy, "K1");
    PntSort();
    TPntRec r;
    std::int32_t index = 0;
    EXPECT_EQ(PntFindNear(1000, -500, 400, index, r), c.found) << c.dx << "," << c.dy;
    // Index names the nearest point inside the square even when it is too far.
    EXPECT_EQ(index, c.dx <= 400 && c.dx >= -400 && c.dy <= 400 ? 1 : 0);
  }
}

TEST_F(PntTableTest, FindNearTiesGoToTheFirstInTableOrder) {
  Add(0, 10, "left-up");
  Add(10, 0, "right");
  Add(0, -10, "down");
  PntSort();
  TPntRec r;
  std::int32_t index = 0;
  ASSERT_TRUE(PntFindNear(0, 0, 400, index, r));
  EXPECT_EQ(index, 1);  // (0,-10) sorts first
  EXPECT_EQ(NameAt(index), "down");
  EXPECT_EQ(r.PntY, -10);
  EXPECT_EQ(PntState().sPntDef, 4);  // as the full walk leaves it
}

TEST_F(PntTableTest, FindNearFarApartCoordinatesDoNotOverflow) {
  Add(2147483000, 0, "east");
  Add(-2147483000, 0, "west");
  PntSort();
  TPntRec r;
  std::int32_t index = 0;
  EXPECT_FALSE(PntFindNear(-2147483000 + 500, 0, 400, index, r));
  ASSERT_TRUE(PntFindNear(2147483000 - 300, 0, 400, index, r));
  EXPECT_EQ(NameAt(index), "east");
}

TEST_F(PntTableTest, RunSearchAnswersAsTheFullScan) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::int32_t> coord(-3000, 3000);
  for (int i = 0; i < 4000; ++i) Add(coord(rng), coord(rng) / 4);
  for (int i = 0; i < 300; ++i) Add(100, 100);  // many points on one spot
  PntSort();
  for (int q = 0; q < 3000; ++q) {
    std::int32_t x = coord(rng), y = coord(rng) / 4;
    std::int32_t tol = q % 2 ? 400 : 60;
    TPntRec a, b;
    std::int32_t ia = -1, ib = -1;
    bool fa = PntFindNear(x, y, tol, ia, a);
    std::int32_t cursor_a = PntState().sPntDef;
    bool fb = PntFindNearScan(x, y, tol, ib, b);
    ASSERT_EQ(fa, fb) << x << "," << y;
    ASSERT_EQ(ia, ib) << x << "," << y;
    ASSERT_EQ(cursor_a, PntState().sPntDef);
    if (fa) {
      ASSERT_EQ(a.PntX, b.PntX);
    }
  }
}

TEST_F(PntTableTest, ListingLayout) {
  TPntRec r;
  PntNameAdd("K1", r.PntNamePos, r.PntNameLen);
  r.PntX = r.PntAttrX = 123456;
  r.PntY = r.PntAttrY = -2345;
  std::int32_t index;
  PntAdd(r, index);
  Add(-1, 0, std::string(22, 'N'));
  PntDump("list.csv");
  auto lines = test::Lines(test::ReadFile("list.csv"));
  ASSERT_EQ(lines.size(), 3u);
  // The cursor is where the last walk of this process left it.
  EXPECT_EQ(lines[0], "sPntNum=2 sPntMax=1000 sPntDef=" + std::to_string(PntState().sPntDef) +
                          " sPntSaveDef=0");
  EXPECT_EQ(lines[1],
            "     1                  K1      123.456       -2.345    0.000     0      123.456"
            "       -2.345");
  EXPECT_EQ(lines[2], "     2" + std::string(22, 'N') +
                          "       -0.001        0.000    0.000     0       -0.001        0.000");
}

}  // namespace
}  // namespace zelko
