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
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

std::int32_t RoundInt(long double x) {
  return static_cast<std::int32_t>(x >= 0 ? x + 0.5L : x - 0.5L);
}

std::int32_t RoundedDistance(std::int64_t dx, std::int64_t dy) {
  long double x = static_cast<long double>(dx), y = static_cast<long double>(dy);
  return RoundInt(std::sqrt(x * x + y * y));
}

void AppendInt(std::string& out, std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendMetres(std::string& out, std::int32_t mm) {
  std::int64_t v = mm;
  if (v < 0) {
    out += '-';
    v = -v;
  }
  AppendInt(out, v / 1000);
  int frac = static_cast<int>(v % 1000);
  char digits[4] = {'.', static_cast<char>('0' + frac / 100),
                    static_cast<char>('0' + frac / 10 % 10), static_cast<char>('0' + frac % 10)};
  out.append(digits, 4);
}

void AppendMetresPair(std::string& out, std::int32_t first, std::int32_t second) {
  std::string num;
  AppendMetres(num, first);
  AppendRight(out, num, 11);
  out += ' ';
  num.clear();
  AppendMetres(num, second);
  AppendRight(out, num, 11);
}

void AppendRight(std::string& out, std::string_view text, size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

}  // namespace zelko
