#include "tables/pnt_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <utility>

#include "platform/numbers.h"
#include "tables/heap_sort.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

class PntTableTest : public test::ScratchTest {
 protected:
  std::int32_t Add(std::int32_t x, std::int32_t y, const std::string& name = "") {
    TPntRec r;
    pnt_.PntNameAdd(name, r.PntNamePos, r.PntNameLen);
    r.PntX = x;
    r.PntY = y;
    r.PntAttrX = x;
    r.PntAttrY = y;
    return pnt_.PntAdd(r);
  }
  std::string NameAt(std::int32_t index) {
    TPntRec r;
    EXPECT_TRUE(pnt_.PntGet(index, r));
    return std::string(pnt_.PntName(r));
  }
  // The listing's header: the counters and the cursor as the listing shows them.
  std::string Header() {
    pnt_.PntDump(DiskFiles(), "list.csv");
    return test::Lines(test::ReadFile("list.csv"))[0];
  }

  PntTable pnt_;
};

TEST_F(PntTableTest, EmptyTable) {
  TPntRec r;
  std::int32_t index = -5;
  EXPECT_FALSE(pnt_.PntFirst(r, index));
  EXPECT_FALSE(pnt_.PntGet(1, r));
  pnt_.PntSort();
  EXPECT_FALSE(pnt_.PntFindXY(0, 0, index));
  EXPECT_FALSE(pnt_.PntFindNear(0, 0, 400, index, r));
  EXPECT_EQ(index, -5);
  EXPECT_EQ(Header(), "sPntNum=0 sPntMax=0 sPntDef=1 sPntSaveDef=0");  // the near search
}

TEST_F(PntTableTest, AddGetAndGrowth) {
  for (int i = 1; i <= 1000; ++i) Add(i, -i, "P" + std::to_string(i));
  EXPECT_EQ(Header(), "sPntNum=1000 sPntMax=1000 sPntDef=0 sPntSaveDef=0");
  EXPECT_EQ(Add(5, 5, "P1001"), 1001);
  EXPECT_EQ(Header(), "sPntNum=1001 sPntMax=2000 sPntDef=0 sPntSaveDef=0");
  TPntRec r;
  for (std::int32_t i : {0, -1, 1002}) EXPECT_FALSE(pnt_.PntGet(i, r)) << i;
  ASSERT_TRUE(pnt_.PntGet(1000, r));
  EXPECT_EQ(r.PntX, 1000);
  EXPECT_EQ(NameAt(1), "P1");
  EXPECT_EQ(NameAt(1001), "P1001");
}

TEST_F(PntTableTest, EmptyNamesTakeNoPoolSpace) {
  Add(1, 1, "");
  Add(2, 2, "AB");
  TPntRec r;
  ASSERT_TRUE(pnt_.PntGet(1, r));
  EXPECT_EQ(r.PntNamePos, 1);
  EXPECT_EQ(r.PntNameLen, 0);
  EXPECT_EQ(NameAt(1), "");
  ASSERT_TRUE(pnt_.PntGet(2, r));
  EXPECT_EQ(r.PntNamePos, 1);
  EXPECT_EQ(NameAt(2), "AB");
}

TEST_F(PntTableTest, WalkAndCursor) {
  Add(1, 1);
  Add(2, 2);
  TPntRec r;
  std::int32_t index = 0;
  EXPECT_TRUE(pnt_.PntFirst(r, index));
  EXPECT_TRUE(pnt_.PntNext(r, index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(pnt_.PntNext(r, index));
  EXPECT_FALSE(pnt_.PntNext(r, index));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(Header(), "sPntNum=2 sPntMax=1000 sPntDef=4 sPntSaveDef=0");  // never clamped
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
  pnt_.PntSort();
  std::vector<std::string> names;
  for (int i = 1; i <= 6; ++i) names.push_back(NameAt(i));
  EXPECT_EQ(names, (std::vector<std::string>{"f", "d", "b", "c", "e", "a"}));
  std::int32_t index = 0;
  ASSERT_TRUE(pnt_.PntFindXY(5, 1, index));
  EXPECT_EQ(NameAt(index), "e");
  // Sorting again leaves distinct positions in place but may exchange equal ones.
  pnt_.PntSort();
  names.clear();
  for (int i = 1; i <= 6; ++i) names.push_back(NameAt(i));
  EXPECT_EQ(names, (std::vector<std::string>{"f", "d", "b", "a", "e", "c"}));
}

// The fast sort must leave every table as the heap sort does: without shared positions any
// sort does; with them the heap sort itself runs, from the order the table had.
TEST_F(PntTableTest, SortGivesTheHeapSortsOrder) {
  struct Case {
    const char* what;
    int points;
    std::int32_t spread;  // positions drawn from spread x spread millimetres
  } cases[] = {{"distinct", 3000, 1000000},
               {"distinct, sorted on two threads", 70000, 1000000},
               {"some shared", 3000, 100},
               {"all shared", 50, 1}};
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    pnt_ = PntTable();
    std::uniform_int_distribution<std::int32_t> coord(0, c.spread - 1);
    std::vector<TPntRec> literal;
    for (int i = 0; i < c.points; ++i) {
      TPntRec r;
      pnt_.PntGet(Add(coord(rng), coord(rng), std::to_string(i)), r);
      literal.push_back(r);
    }
    for (int round = 0; round < 2; ++round) {  // sorted, then sorted again
      HeapSort(literal.data(), static_cast<std::int32_t>(literal.size()),
               [](const TPntRec& a, const TPntRec& b) {
                 return a.PntX < b.PntX || (a.PntX == b.PntX && a.PntY < b.PntY);
               });
      pnt_.PntSort();
      for (int i = 1; i <= c.points; ++i)
        ASSERT_EQ(NameAt(i), pnt_.PntName(literal[static_cast<size_t>(i) - 1]))
            << c.what << ", round " << round << ", index " << i;
    }
  }
}

TEST_F(PntTableTest, FindXYIsExact) {
  for (int i = 0; i < 50; ++i) Add(i * 10, (i % 3) * 7, std::to_string(i));
  pnt_.PntSort();
  std::int32_t index = 0;
  ASSERT_TRUE(pnt_.PntFindXY(170, 14, index));
  EXPECT_EQ(NameAt(index), "17");
  index = -3;
  EXPECT_FALSE(pnt_.PntFindXY(171, 14, index));
  EXPECT_FALSE(pnt_.PntFindXY(170, 13, index));
  EXPECT_EQ(index, -3);
}

// Unique positions take a directory over X; every spread must still find each point at its own
// index and nothing else.
TEST_F(PntTableTest, FindXYFindsEveryPointAndNothingElse) {
  std::mt19937 rng(5);
  struct Case {
    const char* what;
    std::function<std::pair<std::int32_t, std::int32_t>(int)> at;
  } cases[] = {
      {"spread",
       [&](int) {
         return std::pair{static_cast<std::int32_t>(rng() % 2000000) - 1000000,
                          static_cast<std::int32_t>(rng() % 2000000)};
       }},
      {"one X",
       [](int i) {
         return std::pair{7, i * 3};
       }},
      {"extremes",
       [](int i) {
         return std::pair{i % 2 ? 2147483647 - i : -2147483647 - 1 + i, i % 5 - 2};
       }},
  };
  for (Case& c : cases) {
    pnt_ = PntTable();
    std::set<std::pair<std::int32_t, std::int32_t>> taken;
    for (int i = 0; taken.size() < 2000; ++i)
      if (auto p = c.at(i); taken.insert(p).second) Add(p.first, p.second);
    pnt_.PntSort();
    for (std::int32_t i = 1; i <= 2000; ++i) {
      TPntRec r;
      pnt_.PntGet(i, r);
      std::int32_t index = 0;
      ASSERT_TRUE(pnt_.PntFindXY(r.PntX, r.PntY, index)) << c.what << " " << i;
      ASSERT_EQ(index, i) << c.what;
      if (r.PntY < 2147483647 && !taken.count({r.PntX, r.PntY + 1})) {
        ASSERT_FALSE(pnt_.PntFindXY(r.PntX, r.PntY + 1, index)) << c.what << " " << i;
      }
    }
    std::int32_t index = 0;
    EXPECT_FALSE(pnt_.PntFindXY(-2147483647 - 1, -2147483647 - 1, index) &&
                 !taken.count({-2147483647 - 1, -2147483647 - 1}));
  }
}

TEST_F(PntTableTest, FindNearTolerance) {
  struct Case {
    std::int32_t dx, dy;
    bool found;
  } cases[] = {{400, 1, true}, {-400, 0, true},  {300, 300, false}, {401, 0, false},
               {0, 0, true},   {283, 283, true}, {284, 284, false}};
  for (const Case& c : cases) {
    pnt_ = PntTable();
    Add(1000 + c.dx, -500 + c.dy, "K1");
    pnt_.PntSort();
    TPntRec r;
    std::int32_t index = 0;
    EXPECT_EQ(pnt_.PntFindNear(1000, -500, 400, index, r), c.found) << c.dx << "," << c.dy;
    // Index names the nearest point inside the square even when it is too far.
    EXPECT_EQ(index, c.dx <= 400 && c.dx >= -400 && c.dy <= 400 ? 1 : 0);
  }
}

TEST_F(PntTableTest, FindNearTiesGoToTheFirstInTableOrder) {
  Add(0, 10, "left-up");
  Add(10, 0, "right");
  Add(0, -10, "down");
  pnt_.PntSort();
  TPntRec r;
  std::int32_t index = 0;
  ASSERT_TRUE(pnt_.PntFindNear(0, 0, 400, index, r));
  EXPECT_EQ(index, 1);  // (0,-10) sorts first
  EXPECT_EQ(NameAt(index), "down");
  EXPECT_EQ(r.PntY, -10);
  EXPECT_EQ(Header(), "sPntNum=3 sPntMax=1000 sPntDef=4 sPntSaveDef=0");  // as a full walk
}

TEST_F(PntTableTest, FindNearFarApartCoordinatesDoNotOverflow) {
  Add(2147483000, 0, "east");
  Add(-2147483000, 0, "west");
  pnt_.PntSort();
  TPntRec r;
  std::int32_t index = 0;
  EXPECT_FALSE(pnt_.PntFindNear(-2147483000 + 500, 0, 400, index, r));
  ASSERT_TRUE(pnt_.PntFindNear(2147483000 - 300, 0, 400, index, r));
  EXPECT_EQ(NameAt(index), "east");
}

// Straight boundaries put long columns of points on one X; a search steps over them by halving.
TEST_F(PntTableTest, NearSearchAmongColumnsAnswersAsTheFullScan) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::int32_t> coord(-3000, 3000);
  for (int i = 0; i < 3000; ++i) Add(500 + i % 3 * 7, coord(rng) * 2);
  for (int i = 0; i < 300; ++i) Add(coord(rng) / 8, coord(rng));  // scattered among them
  for (int i = 0; i < 40; ++i) Add(507, 1000);                    // one spot, many points
  pnt_.PntSort();
  for (int q = 0; q < 3000; ++q) {
    const std::int32_t x = 500 + coord(rng) / 8, y = q % 10 == 0 ? 1000 : coord(rng) * 2;
    const std::int32_t tol = q % 2 ? 400 : 3;
    TPntRec a, b;
    std::int32_t ia = -1, ib = -1;
    const bool fa = pnt_.PntFindNear(x, y, tol, ia, a);
    ASSERT_EQ(fa, pnt_.PntFindNearScan(x, y, tol, ib, b)) << x << "," << y;
    ASSERT_EQ(ia, ib) << x << "," << y;
  }
}

TEST_F(PntTableTest, NearSearchAnswersAsTheFullScan) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::int32_t> coord(-3000, 3000);
  for (int i = 0; i < 4000; ++i) Add(coord(rng), coord(rng) / 4);
  for (int i = 0; i < 300; ++i) Add(100, 100);                           // many points on one spot
  for (int i = 0; i < 1000; ++i) Add(coord(rng) / 20, coord(rng) * 30);  // one band in X
  pnt_.PntSort();
  // The search as first written: every point, the square test, the rounded distance, the first
  // of the smallest.
  auto literal = [this](std::int32_t x, std::int32_t y, std::int32_t tol) {
    std::int32_t best = 2147483647, found = 0;
    TPntRec p;
    for (std::int32_t i = 1; pnt_.PntGet(i, p); ++i) {
      std::int64_t dx = std::int64_t{p.PntX} - x, dy = std::int64_t{p.PntY} - y;
      if (dx < -tol || dx > tol || dy < -tol || dy > tol) continue;
      if (std::int32_t d = RoundedDistance(dx, dy); d < best) {
        best = d;
        found = i;
      }
    }
    return std::pair(found, best <= tol);
  };
  for (int q = 0; q < 3000; ++q) {
    std::int32_t x = coord(rng), y = coord(rng) / 4;
    std::int32_t tol = q % 2 ? 400 : 60;
    TPntRec a, b;
    std::int32_t ia = -1, ib = -1;
    bool fa = pnt_.PntFindNear(x, y, tol, ia, a);
    // Both leave the cursor past the end: the next walk step finds nothing.
    TPntRec after;
    std::int32_t at;
    ASSERT_FALSE(pnt_.PntNext(after, at));
    bool fb = pnt_.PntFindNearScan(x, y, tol, ib, b);
    ASSERT_EQ(fa, fb) << x << "," << y;
    ASSERT_EQ(ia, ib) << x << "," << y;
    const auto [found, within] = literal(x, y, tol);
    ASSERT_EQ(fa, within) << x << "," << y;
    if (found != 0) {
      ASSERT_EQ(ia, found) << x << "," << y;
    }
    std::int32_t ic = -1, distance = -1;
    ASSERT_EQ(pnt_.PntFindNear(x, y, tol, ic, distance), fa);
    ASSERT_EQ(ic, ia);
    if (fa) {
      ASSERT_EQ(distance, RoundedDistance(std::int64_t{x} - a.PntX, std::int64_t{y} - a.PntY));
    }
    if (fa) {
      ASSERT_EQ(a.PntX, b.PntX);
    }
  }
}

TEST_F(PntTableTest, ListingLayout) {
  TPntRec r;
  pnt_.PntNameAdd("K1", r.PntNamePos, r.PntNameLen);
  r.PntX = r.PntAttrX = 123456;
  r.PntY = r.PntAttrY = -2345;
  pnt_.PntAdd(r);
  Add(-1, 0, std::string(22, 'N'));
  TPntRec walked;
  std::int32_t at;
  pnt_.PntFirst(walked, at);
  pnt_.PntDump(DiskFiles(), "list.csv");
  auto lines = test::Lines(test::ReadFile("list.csv"));
  ASSERT_EQ(lines.size(), 3u);
  // The cursor is where the last walk left it.
  EXPECT_EQ(lines[0], "sPntNum=2 sPntMax=1000 sPntDef=1 sPntSaveDef=0");
  EXPECT_EQ(lines[1],
            "     1                  K1      123.456       -2.345    0.000     0      123.456"
            "       -2.345");
  EXPECT_EQ(lines[2], "     2" + std::string(22, 'N') +
                          "       -0.001        0.000    0.000     0       -0.001        0.000");
}

}  // namespace
}  // namespace zelko
