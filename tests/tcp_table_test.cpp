#include "tables/tcp_table.h"

#include <gtest/gtest.h>

namespace zelko {
namespace {

class TcpTableTest : public ::testing::Test {
 protected:
  void SetUp() override { TcpInit(); }
  void TearDown() override { TcpFree(); }
};

TEST_F(TcpTableTest, EmptyTable) {
  TTcpRec r;
  std::int32_t index;
  EXPECT_FALSE(TcpFirst(r, index));
}

TEST_F(TcpTableTest, RecordsComeBackInOrderOfAdding) {
  TTcpRec given;
  given.TcpCode = 7;
  std::int32_t index = 0;
  for (int i = 1; i <= 1001; ++i) {
    given.TcpX = i;
    ASSERT_TRUE(TcpAdd(given, i == 3 ? "" : "T" + std::to_string(i), index));
    EXPECT_EQ(index, i);
  }
  EXPECT_EQ(given.TcpCode, 7);  // the caller's record is left as it was
  EXPECT_EQ(TcpState().sTcpMax, 2000);
  TTcpRec r;
  std::string name;
  int n = 0;
  for (bool more = TcpFirst(r, index); more; more = TcpNext(r, index)) {
    ++n;
    EXPECT_EQ(index, n);
    EXPECT_EQ(r.TcpX, n);
    EXPECT_EQ(r.TcpCode, 20);
    TcpName(r, name);
    EXPECT_EQ(name, n == 3 ? "" : "T" + std::to_string(n));
  }
  EXPECT_EQ(n, 1001);
  EXPECT_FALSE(TcpNext(r, index));
}

TEST_F(TcpTableTest, LongNamesAreCutAndEmptyNamesTakeNoSpace) {
  TTcpRec r;
  std::int32_t index;
  TcpAdd(r, "", index);
  EXPECT_EQ(TcpState().sTcpNameMax, 0);
  TcpAdd(r, std::string(300, 'n'), index);
  ASSERT_TRUE(TcpFirst(r, index));
  ASSERT_TRUE(TcpNext(r, index));
  std::string name;
  TcpName(r, name);
  EXPECT_EQ(name, std::string(255, 'n'));
}

}  // namespace
}  // namespace zelko
