#include "sima/coord_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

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

}  // namespace
}  // namespace zelko
