#include "mapinfo/mif_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "platform/errors.h"

namespace zelko {
namespace {

TEST(MifTextTest, CutToken) {
  std::string_view line = "  12.5   34.75 ", token;
  CutToken(line, token);
  EXPECT_EQ(token, "12.5");
  EXPECT_EQ(line, "  34.75");
  CutToken(line, token);
  EXPECT_EQ(token, "34.75");
  EXPECT_EQ(line, "");
  CutToken(line, token);
  EXPECT_EQ(token, "");
  // Only the blank separates tokens; a tab stays inside.
  line = "\tname\tChar(10)\r";
  CutToken(line, token);
  EXPECT_EQ(token, "name\tChar(10)");
}

TEST(MifTextTest, CutField) {
  std::string_view line = "a,,b", field;
  std::vector<std::string_view> fields;
  for (int i = 0; i < 4; ++i) {
    CutField(line, field);
    fields.push_back(field);
  }
  EXPECT_EQ(fields, (std::vector<std::string_view>{"a", "", "b", ""}));
  line = "\"x,y\", z ";
  CutField(line, field);
  EXPECT_EQ(field, "\"x");  // quotes are not looked at
  CutField(line, field);
  EXPECT_EQ(field, "y\"");
  CutField(line, field);
  EXPECT_EQ(field, " z ");
}

TEST(MifTextTest, DelimiterLines) {
  struct Case {
    const char* rest;
    char delimiter;
  } cases[] = {{" \",\"", ','},   {" \";\"", ';'},  {" \"\\t\"", '\t'},
               {" \"\t\"", '\t'}, {" \"|\" ", '|'}, {" \"\"\"\"", '"'},
               {" ;", ','},       {" \"ab\"", ','}, {"", ','}};
  for (const Case& c : cases) EXPECT_EQ(ParseDelimiter(c.rest), c.delimiter) << c.rest;
}

TEST(MifTextTest, Millimetres) {
  EXPECT_EQ(MetresToMm(0.3456L, "0.3456"), 346);
  EXPECT_EQ(MetresToMm(-0.3456L, "-0.3456"), -346);
  EXPECT_EQ(MetresToMm(2147483.647L, ""), 2147483647);
  EXPECT_EQ(MetresToMm(-2147483.648L, ""), -2147483647 - 1);
}

// The short route must give what both long ones (extended precision, and through a double as
// point coordinates go) give, wherever it answers; every other text takes the long route.
TEST(MifTextTest, ShortRouteToMillimetresAgreesWithTheLongOnes) {
  auto check = [](const std::string& text) {
    std::int32_t fast = 0;
    if (!ParseMm(text, fast)) return false;
    long double metres = ReadReal(text);
    EXPECT_EQ(fast, MetresToMm(metres, text)) << text;
    EXPECT_EQ(fast, MetresToMm(static_cast<double>(metres), text)) << text;
    return true;
  };
  std::mt19937_64 rng(3);
  std::uniform_int_distribution<std::int64_t> mm(-2147483648LL, 2147483647LL);
  for (int i = 0; i < 60000; ++i) {
    std::int64_t v = i < 20000 ? mm(rng) : mm(rng) % (i < 40000 ? 100000000 : 100000);
    std::int64_t a = v < 0 ? -v : v;
    std::string whole = (v < 0 ? "-" : "") + std::to_string(a / 1000);
    char frac[8];
    std::snprintf(frac, sizeof frac, "%03d", static_cast<int>(a % 1000));
    std::string text = whole + "." + frac;
    if (i % 4 == 1) text = whole + "." + std::string(frac).substr(0, 2);  // fewer decimals
    if (i % 4 == 2) text = " +" + text.substr(v < 0 ? 1 : 0) + "\t";
    ASSERT_TRUE(check(text)) << text;
  }
  struct Case {
    const char* text;
    std::int32_t mm;  // 0 where the long route answers
    bool short_route;
  } cases[] = {
      {"2147483.647", 2147483647, true},
      {"-2147483.648", -2147483647 - 1, true},
      {"0", 0, true},
      {"-0.000", 0, true},
      {".5", 500, true},
      {"7.", 7000, true},
      {"0012.30", 12300, true},
      {"2147483.648", 0, false},  // out of range: the long route says so
      {"1.2345", 0, false},
      {"1e3", 0, false},
      {"", 0, false},
      {".", 0, false},
      {"1.2.3", 0, false},
      {"99999999999999999999", 0, false},
  };
  for (const Case& c : cases) {
    std::int32_t got = 0;
    EXPECT_EQ(ParseMm(c.text, got), c.short_route) << c.text;
    if (c.short_route) {
      EXPECT_EQ(got, c.mm) << c.text;
      check(c.text);
    }
  }
}

// The one-pass reading of a coordinate pair gives what the general route gives (two CutTokens,
// each token read by ParseMm or else as a real number) for every line it takes, and takes the
// plain lines of a city's files. Lines are drawn from the bytes that decide the cut.
TEST(MifTextTest, PairInOnePassAgreesWithTheGeneralRoute) {
  auto general = [](std::string_view line, std::int32_t& x, std::int32_t& y) {
    std::string_view token;
    try {
      CutToken(line, token);
      if (!ParseMm(token, x)) x = MetresToMm(ReadReal(token), token);
      CutToken(line, token);
      if (!ParseMm(token, y)) y = MetresToMm(ReadReal(token), token);
      return true;
    } catch (const ConversionError&) {
      return false;
    }
  };
  for (const char* line : {"-38250.000 21480.000", "  1.5 -2", "7. .5  ", "0 0 extra"}) {
    std::int32_t x = 0, y = 0, gx = 0, gy = 0;
    ASSERT_TRUE(ParseMmPair(line, x, y)) << line;
    ASSERT_TRUE(general(line, gx, gy)) << line;
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(gx, gy)) << line;
  }
  std::mt19937 rng(17);
  const std::string bytes = "0123456789.-+ \t\re,x";
  size_t taken = 0;
  for (int i = 0; i < 200000; ++i) {
    std::string line;
    const size_t length = rng() % 16;
    for (size_t k = 0; k < length; ++k) line += bytes[rng() % bytes.size()];
    std::int32_t x = 0, y = 0, gx = 0, gy = 0;
    if (!ParseMmPair(line, x, y)) continue;
    ++taken;
    ASSERT_TRUE(general(line, gx, gy)) << "[" << line << "]";
    ASSERT_EQ(std::make_pair(x, y), std::make_pair(gx, gy)) << "[" << line << "]";
  }
  EXPECT_GT(taken, 1000u);
}

TEST(MifTextTest, OutOfRangeMillimetresAreAConversionError) {
  for (long double metres : {4000000.0L, -2147483.6485L, 2147483.6475L, 1e300L}) {
    try {
      MetresToMm(metres, " 4000000 ");
      FAIL() << static_cast<double>(metres);
    } catch (const ConversionError& e) {
      EXPECT_STREQ(e.what(), "'4000000' は座標値の範囲外です（±2147483.647 m まで）");
    }
  }
}

TEST(MifTextTest, RealNumberTexts) {
  struct Case {
    const char* text;
    bool ok;
    long double value;
  } cases[] = {
      {"0", true, 0},          {"5.", true, 5},
      {".5", true, 0.5},       {"-.5e1", true, -5},
      {"+12.25", true, 12.25}, {" 1E3 ", true, 1000},
      {"1e+2", true, 100},     {"2.5e-3", true, 0.0025L},
      {"007.50", true, 7.5},   {".", false, 0},
      {"", false, 0},          {"  ", false, 0},
      {"1e", false, 0},        {"1e+", false, 0},
      {"e5", false, 0},        {"1 2", false, 0},
      {"inf", false, 0},       {"nan", false, 0},
      {"0x10", false, 0},      {"1,5", false, 0},
      {"--1", false, 0},       {"+", false, 0},
      {"1.2.3", false, 0},     {"１", false, 0},
  };
  for (const Case& c : cases) {
    long double v = -99;
    EXPECT_EQ(ParseReal(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(MifTextTest, RealNumbersAreCorrectlyRounded) {
  // The fast path and the library path must agree with a correctly rounded parse.
  for (const char* text :
       {"-38250.123", "21480.0005", "0.1", "123456789012345678901.5",
        "1.00000000000000000000000001", "9007199254740993", "1e-30", "12345.678901234567890123"}) {
    long double v = 0;
    ASSERT_TRUE(ParseReal(text, v)) << text;
    EXPECT_EQ(v, std::strtold(text, nullptr)) << text;
  }
}

TEST(MifTextTest, ReadRealNamesTheText) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"12a", "'12a' は浮動小数点数ではありません"},
      {"", "'' は浮動小数点数ではありません"},
      // A NUL would cut the message, a CR or LF break it, a long value bury it.
      {std::string("1\0x\r\n", 5), "'1\\x00x\\x0d\\x0a' は浮動小数点数ではありません"},
      {std::string(10'000'000, '9') + "x",
       "'9999999999999999999999999999999999999999…' は浮動小数点数ではありません"},
      {"\x8E\x9A" + std::string(45, 'a'),  // Shift-JIS 字: one character of the forty
       "'字aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa…' は浮動小数点数ではありません"},
  };
  for (const Case& c : cases) {
    try {
      ReadReal(c.text);
      FAIL() << c.message;
    } catch (const ConversionError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(MifTextTest, IntegerTexts) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"12", 12},
      {" 0012 ", 12},
      {"-7", -7},
      {"+3", 3},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 0},
      {"5 a", 0},
      {"", 0},
      {"1.0", 0},
      {"0x10", 0},
      {"-", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadInt(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace zelko
