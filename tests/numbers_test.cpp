#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/line_builder.h"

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

// A line built in the fixed buffer reads as the same pieces appended to a string: numbers at
// the ends of their ranges, fields narrower and wider than their width, a name of 255 bytes.
TEST(LineBuilderTest, SameTextsAsTheStringAppends) {
  const std::int32_t mms[] = {0,    1,     -1,        -15,        999,
                              1000, -1000, 123456789, 2147483647, -2147483647 - 1};
  const std::string name(255, 'N');
  for (std::int32_t mm : mms) {
    for (size_t width : {size_t{0}, size_t{6}, size_t{13}}) {
      std::string want;
      AppendInt(want, mm);
      want += ',';
      AppendMetres(want, mm);
      AppendRightInt(want, mm, width);
      AppendRightMetres(want, mm, width);
      AppendRight(want, name, width);
      AppendRight(want, "ab", width);
      LineBuilder line;
      line.AddInt(mm);
      line.Add(',');
      line.AddMetres(mm);
      line.AddRightInt(mm, width);
      line.AddRightMetres(mm, width);
      line.AddRight(name, width);
      line.AddRight("ab", width);
      EXPECT_EQ(line.View(), want) << mm << " " << width;
      line.Clear();
      EXPECT_EQ(line.View(), "");
    }
  }
  // A line past the buffer is refused, not written beyond it.
  LineBuilder line;
  for (int i = 0; i < 4; ++i) line.Add(name);
  EXPECT_THROW(line.Add(name), std::length_error);
  EXPECT_EQ(line.View().size(), 4 * name.size());
}

}  // namespace
}  // namespace zelko
