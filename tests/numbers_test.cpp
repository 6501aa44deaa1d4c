#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zelko {
namespace {

TEST(NumbersTest, RoundingHalfAwayFromZero) {
  EXPECT_EQ(RoundInt(2.5L), 3);
  EXPECT_EQ(RoundInt(-2.5L), -3);
  EXPECT_EQ(RoundInt(0.4999L), 0);
  EXPECT_EQ(RoundInt(-0.5L), -1);
  EXPECT_EQ(RoundedDistance(400, 1), 400);
  EXPECT_EQ(RoundedDistance(300, 300), 424);
}

TEST(NumbersTest, Formatting) {
  struct Case {
    std::int32_t mm;
    const char* text;
  } cases[] = {{987, "0.987"}, {-15, "-0.015"},     {0, "0.000"},
               {-1, "-0.001"}, {123456, "123.456"}, {-2147483647 - 1, "-2147483.648"}};
  for (const Case& c : cases) {
    std::string s;
    AppendMetres(s, c.mm);
    EXPECT_EQ(s, c.text);
    s.clear();
    AppendRightMetres(s, c.mm, 12);
    EXPECT_EQ(s, std::string(12 - std::strlen(c.text), ' ') + c.text);
  }
  std::string s;
  AppendRight(s, "ab", 5);
  AppendRight(s, "toolong", 3);
  EXPECT_EQ(s, "   abtoolong");
  s.clear();
  AppendMetresPair(s, -15, 123456);
  EXPECT_EQ(s, "     -0.015     123.456");
  s.clear();
  AppendRightMetres(s, -2147483647 - 1, 5);  // wider than its column: written whole
  AppendRightInt(s, -42, 5);
  AppendRightInt(s, 1234567, 3);
  EXPECT_EQ(s, "-2147483.648  -421234567");
}

}  // namespace
}  // namespace zelko
