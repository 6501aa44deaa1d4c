/*
 * Fills a TcpTable through TcpAdd, then walks it with TcpFirst and TcpNext to check the order, the
 * one-based indexes and what becomes of the names.
 */
#include "tables/tcp_table.h"

#include <gtest/gtest.h>

namespace zelko {
namespace {

TEST(TcpTableTest, EmptyTable) {
  TcpTable tcp;
  TTcpRec r;
  std::int32_t index;
  EXPECT_FALSE(tcp.TcpFirst(r, index));
}

TEST(TcpTableTest, RecordsComeBackInOrderOfAdding) {
  TcpTable tcp;
  TTcpRec given;
  given.TcpCode = 7;
  for (int i = 1; i <= 1001; ++i) {
    given.TcpX = i;
    // The third name is empty: such a record must neither end the walk nor shift the names after
    // it.
    EXPECT_EQ(tcp.TcpAdd(given, i == 3 ? "" : "T" + std::to_string(i)), i);
  }
  EXPECT_EQ(given.TcpCode, 7);  // the caller's record is left as it was
  TTcpRec r;
  std::int32_t index;
  int n = 0;
  for (bool more = tcp.TcpFirst(r, index); more; more = tcp.TcpNext(r, index)) {
    ++n;
    EXPECT_EQ(index, n);
    EXPECT_EQ(r.TcpX, n);
    // The 7 passed in is not what is stored: the record comes back with 20.
    EXPECT_EQ(r.TcpCode, 20);
    EXPECT_EQ(tcp.TcpName(r), n == 3 ? "" : "T" + std::to_string(n));
  }
  EXPECT_EQ(n, 1001);
  EXPECT_FALSE(tcp.TcpNext(r, index));
}

TEST(TcpTableTest, LongNamesAreCut) {
  TcpTable tcp;
  TTcpRec r;
  tcp.TcpAdd(r, "");
  tcp.TcpAdd(r, std::string(300, 'n'));
  std::int32_t index;
  ASSERT_TRUE(tcp.TcpFirst(r, index));
  EXPECT_EQ(r.TcpNameLen, 0);
  EXPECT_EQ(tcp.TcpName(r), "");
  ASSERT_TRUE(tcp.TcpNext(r, index));
  // 300 bytes go in and 255 come back, so a long name is shortened, not refused.
  EXPECT_EQ(tcp.TcpName(r), std::string(255, 'n'));
}

}  // namespace
}  // namespace zelko
