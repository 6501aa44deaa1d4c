#include "sima/coord_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "tables/pnt_table.h"

namespace zelko {
namespace {

class CoordListTest : public ::testing::Test {
 protected:
  // In filling order, after CoordSortSeq.
  std::vector<std::int32_t> Numbers(std::int32_t count) {
    std::vector<std::int32_t> numbers;
    for (std::int32_t seq = 1; seq <= count; ++seq) numbers.push_back(list_.CoordSeqNo(seq));
    return numbers;
  }
  CoordList list_;
};

TEST_F(CoordListTest, EmptyList) {
  list_.CoordSortXY();
  EXPECT_EQ(list_.CoordNumber(), 0);
  list_.CoordSortSeq();
  TCoordRec e;
  std::int32_t pos;
  EXPECT_FALSE(list_.CoordFirst(e, pos));
}

TEST_F(CoordListTest, NumbersFollowCoordinateOrder) {
  struct Case {
    std::vector<std::pair<std::int32_t, std::int32_t>> coords;
    std::vector<std::int32_t> numbers;  // in order of filling
    std::int32_t count;
  } cases[] = {
      {{{5, 5}, {5, 5}, {5, 5}}, {1, 1, 1}, 1},
      {{{1, 9}, {1, -9}, {1, 0}}, {3, 1, 2}, 3},
      {{{7, 0}, {-3, 4}, {7, 0}, {2, 2}, {-3, 4}}, {3, 1, 3, 2, 1}, 3},
      {{{2147483647, 0}, {-2147483647 - 1, 0}}, {2, 1}, 2},
  };
  for (const Case& c : cases) {
    list_ = CoordList();
    for (auto [x, y] : c.coords) list_.CoordAdd(x, y, 0);
    list_.CoordSortXY();
    EXPECT_EQ(list_.CoordNumber(), c.count);
    list_.CoordSortSeq();
    EXPECT_EQ(Numbers(static_cast<std::int32_t>(c.coords.size())), c.numbers);
  }
}

TEST_F(CoordListTest, GrowthAndOrderOfFilling) {
  for (int i = 0; i < 10001; ++i) list_.CoordAdd(10001 - i, 0, i);
  list_.CoordSortXY();
  EXPECT_EQ(list_.CoordNumber(), 10001);
  EXPECT_EQ(list_.CoordGet(1).CoordSeq, 10001);  // the smallest X came last
  EXPECT_EQ(list_.CoordSeqNo(10001), 1);
  // A walk meets every entry once, in position order.
  TCoordRec e;
  std::int32_t pos, walked = 0, last_x = 0;
  bool ascending = true;
  for (bool more = list_.CoordFirst(e, pos); more; more = list_.CoordNext(e, pos)) {
    ascending = ascending && e.CoordX > last_x;
    last_x = e.CoordX;
    ++walked;
  }
  EXPECT_EQ(walked, 10001);
  EXPECT_TRUE(ascending);
  list_.CoordSortSeq();
  for (std::int32_t seq : {1, 5000, 10001}) EXPECT_EQ(list_.CoordSeqNo(seq), 10001 - (seq - 1));
}

// A long list is sorted on two threads: the numbers by filling order must be those of one plain
// sort, with many vertices on one position and positions at the ends of the range.
TEST_F(CoordListTest, ALongListNumbersAsOneSortWould) {
  std::mt19937 rng(3);
  std::vector<std::pair<std::int32_t, std::int32_t>> coords;
  for (int i = 0; i < 150000; ++i) {
    std::int32_t x = static_cast<std::int32_t>(rng() % 3000) - 1500,
                 y = static_cast<std::int32_t>(rng() % 40);
    if (i % 1000 == 0) x = i % 2000 ? 2147483647 : -2147483647 - 1;
    coords.push_back({x, y});
    list_.CoordAdd(x, y, i);
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> sorted = coords;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  list_.CoordSortXY();
  ASSERT_EQ(list_.CoordNumber(), static_cast<std::int32_t>(sorted.size()));
  list_.CoordSortSeq();
  for (std::int32_t seq = 1; seq <= 150000; ++seq) {
    auto at = std::lower_bound(sorted.begin(), sorted.end(), coords[seq - 1]);
    ASSERT_EQ(list_.CoordSeqNo(seq), at - sorted.begin() + 1) << seq;
  }
}

// Corners on their points are numbered by walking the sorted point table instead of being
// sorted: the numbers and each number's position must be those of the plain list, with corners
// on points, near them (joined elsewhere), without a point, on points that share a position, and
// a corner off its point on another point's position (the two share one number).
TEST_F(CoordListTest, NumberingByPointAsThePlainListDoes) {
  std::mt19937 rng(7);
  for (bool shared_points : {false, true}) {
    PntTable pnt;
    for (int i = 0; i < 3000; ++i) {
      TPntRec rec;
      rec.PntX = static_cast<std::int32_t>(rng() % 90) * 1000 - 45000;
      rec.PntY = static_cast<std::int32_t>(rng() % 90) * 1000;
      // Near the ends of the range, with room for the corners' offsets below.
      if (i % 500 == 0) rec.PntX = i % 1000 ? 2147483637 : -2147483638;
      if (shared_points && i % 10 == 0) rec.PntX = rec.PntY = 0;
      pnt.PntAdd(rec);
    }
    pnt.PntSort();
    struct Corner {
      std::int32_t x, y, pnt;
    };
    std::vector<Corner> corners;
    for (int i = 0; i < 20000; ++i) {
      const std::int32_t p = static_cast<std::int32_t>(rng() % 3000) + 1;
      TPntRec rec;
      pnt.PntGet(p, rec);
      std::int32_t found = p;
      pnt.PntFindXY(rec.PntX, rec.PntY, found);
      switch (i % 5) {
        case 0:  // near its point
          corners.push_back({rec.PntX + 7, rec.PntY - 3, p});
          break;
        case 1:  // no point
          corners.push_back({rec.PntX - 5, rec.PntY + 1, 0});
          break;
        case 2:  // on a point's position, joined to another point
          corners.push_back({rec.PntX, rec.PntY, i % 7 == 0 ? found % 3000 + 1 : found});
          break;
        default:
          corners.push_back({rec.PntX, rec.PntY, found});
      }
    }
    CoordList plain, by_point;
    by_point.CoordReserve(static_cast<std::int32_t>(corners.size()));
    by_point.CoordByPoint(pnt, static_cast<std::int32_t>(corners.size()));
    for (const Corner& c : corners) {
      plain.CoordAdd(c.x, c.y, c.pnt);
      by_point.CoordAdd(c.x, c.y, c.pnt);
    }
    plain.CoordSortXY();
    by_point.CoordSortXY();
    const std::int32_t count = plain.CoordNumber();
    ASSERT_EQ(by_point.CoordNumber(), count);
    for (std::int32_t n = 1; n <= count; ++n) {
      const TCoordRec a = plain.CoordPosition(n), b = by_point.CoordPosition(n);
      ASSERT_EQ(std::make_pair(a.CoordX, a.CoordY), std::make_pair(b.CoordX, b.CoordY)) << n;
    }
    plain.CoordSortSeq();
    by_point.CoordSortSeq();
    for (std::int32_t seq = 1; seq <= static_cast<std::int32_t>(corners.size()); ++seq)
      ASSERT_EQ(plain.CoordSeqNo(seq), by_point.CoordSeqNo(seq)) << shared_points << " " << seq;
  }
}

}  // namespace
}  // namespace zelko
