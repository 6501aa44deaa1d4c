#include "sima/coord_list.h"

#include <gtest/gtest.h>

namespace zelko {
namespace {

class CoordListTest : public ::testing::Test {
 protected:
  void SetUp() override { CoordInit(); }
  void TearDown() override { CoordFree(); }
  static std::vector<std::int32_t> Numbers() {
    std::vector<std::int32_t> numbers;
    TCoordRec e;
    std::int32_t pos;
    for (bool more = CoordFirst(e, pos); more; more = CoordNext(e, pos))
      numbers.push_back(e.CoordNo);
    return numbers;
  }
};

TEST_F(CoordListTest, EmptyList) {
  CoordSortXY();
  std::int32_t count = -1;
  CoordNumber(count);
  EXPECT_EQ(count, 0);
  CoordSortSeq();
  TCoordRec e;
  std::int32_t pos;
  EXPECT_FALSE(CoordFirst(e, pos));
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
    CoordInit();
    for (auto [x, y] : c.coords) CoordAdd(x, y, 0);
    CoordSortXY();
    std::int32_t count = 0;
    CoordNumber(count);
    EXPECT_EQ(count, c.count);
    CoordSortSeq();
    EXPECT_EQ(Numbers(), c.numbers);
  }
}

TEST_F(CoordListTest, GrowthAndOrderOfFilling) {
  for (int i = 0; i < 10001; ++i) CoordAdd(10001 - i, 0, i);
  EXPECT_EQ(CoordState().sCoordMax, 20000);
  CoordSortXY();
  std::int32_t count;
  CoordNumber(count);
  TCoordRec e;
  CoordGet(1, e);
  EXPECT_EQ(e.CoordSeq, 10001);  // the smallest X came last
  EXPECT_EQ(e.CoordNo, 1);
  CoordSortSeq();
  for (std::int32_t p : {1, 5000, 10001}) {
    CoordGet(p, e);
    EXPECT_EQ(e.CoordSeq, p);
    EXPECT_EQ(e.CoordPnt, p - 1);
    EXPECT_EQ(e.CoordNo, 10001 - (p - 1));
  }
  e.CoordPnt = 77;
  CoordPut(2, e);
  TCoordRec back;
  CoordGet(2, back);
  EXPECT_EQ(back.CoordPnt, 77);
  std::int32_t pos;
  while (CoordNext(e, pos)) {
  }
  EXPECT_FALSE(CoordNext(e, pos));
}

}  // namespace
}  // namespace zelko
