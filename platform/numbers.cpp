#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

// The millimetre rounding of every coordinate and distance is done in the 80-bit extended type;
// a compiler whose long double is narrower would round some half millimetres the other way and
// write different files.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Zelko needs an 80-bit long double (x87 extended precision): its millimetre "
              "rounding, and so its output, depends on it. Use GCC or Clang (MinGW-w64 on "
              "Windows), not MSVC.");

namespace zelko {

std::string_view Trim(std::string_view s) {
  // The casts below matter where char is signed: bytes from 0x80 up, as in multi-byte text, would
  // otherwise compare as negative and be trimmed.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

std::int32_t RoundInt(long double x) {
  return static_cast<std::int32_t>(x >= 0 ? x + 0.5L : x - 0.5L);
}

std::int32_t RoundedDistance(std::int64_t dx, std::int64_t dy) {
  // Converted before squaring: differences can approach 2^32, whose square does not fit a signed
  // 64-bit integer.
  long double x = static_cast<long double>(dx), y = static_cast<long double>(dy);
  return RoundInt(std::sqrt(x * x + y * y));
}

void AppendInt(std::string& out, std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

char* MetresBackwards(char* end, std::int32_t mm) {
  // Widened first, because -2147483648 has no positive counterpart in 32 bits.
  std::int64_t v = mm;
  const bool negative = v < 0;
  if (negative) v = -v;
  char* p = end;
  // Three digits are written whatever the value, which supplies the zeros after the point: -15
  // gives "015" here, then the point, a "0" and the sign, so "-0.015".
  for (int i = 0; i < 3; ++i, v /= 10) *--p = static_cast<char>('0' + v % 10);
  *--p = '.';
  // The body runs at least once, so values under a metre still get a "0" before the point.
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) *--p = '-';
  return p;
}

namespace {

void AppendPadded(std::string& out, const char* begin, const char* end, size_t width) {
  const size_t n = static_cast<size_t>(end - begin);
  if (n < width) out.append(width - n, ' ');
  out.append(begin, end);
}

}  // namespace

void AppendMetres(std::string& out, std::int32_t mm) {
  char buf[24];
  out.append(MetresBackwards(buf + sizeof buf, mm), buf + sizeof buf);
}

void AppendRightMetres(std::string& out, std::int32_t mm, size_t width) {
  char buf[24];
  AppendPadded(out, MetresBackwards(buf + sizeof buf, mm), buf + sizeof buf, width);
}

void AppendRightInt(std::string& out, std::int64_t v, size_t width) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  AppendPadded(out, buf, r.ptr, width);
}

void AppendMetresPair(std::string& out, std::int32_t first, std::int32_t second) {
  AppendRightMetres(out, first, 11);
  out += ' ';
  AppendRightMetres(out, second, 11);
}

void AppendRight(std::string& out, std::string_view text, size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Most numbers a run reads (a SIMA file's millions of point numbers) are a few plain digits:
  // summed here, where no overflow can be. Anything else is from_chars' to judge.
  if (!text.empty() && text.size() <= 18) {
    std::int64_t sum = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      sum = sum * 10 + (text[i] - '0');
    if (i == text.size()) return sum;
  }
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace zelko
