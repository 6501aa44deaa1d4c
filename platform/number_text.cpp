/*
 * Turns number texts into integers, long doubles and millimetres. Plain coordinates take a
 * digits-only route in ParseMm; what it refuses goes through ParseReal and MetresToMm, which round
 * at extended precision. ParseReal in turn computes short numbers itself with one exact power of
 * ten and leaves the others to StrToLongDoubleC. The Parse functions return false and leave their
 * output alone on failure, while ReadReal and MetresToMm throw.
 */
#include "platform/number_text.h"

#include <limits>

#include "platform/c_number.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/quoted.h"

namespace zelko {

bool ParseInt(std::string_view text, std::int32_t& value) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The limit is one above the largest 32-bit value, so that "-2147483648" gets through; without
    // the minus sign the test after the loop refuses it. Stopping here also keeps v from
    // overflowing on long texts.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

std::int32_t ReadInt(std::string_view text) {
  std::int32_t v = 0;
  return ParseInt(text, v) ? v : 0;
}

namespace {

constexpr int kLongDoubleDigits = std::numeric_limits<long double>::digits;
// Powers of ten that a long double holds exactly: 5^k must fit the mantissa.
constexpr int kExactPow10 = kLongDoubleDigits >= 64 ? 27 : 22;

// `k` must lie in 0 to kExactPow10; it is not checked here, so the caller tests the scale first.
// The table is built on the first call.
long double Pow10(int k) {
  static const auto table = [] {
    struct T {
      long double v[kExactPow10 + 1];
    } t{};
    long double p = 1.0L;
    for (int i = 0; i <= kExactPow10; ++i, p *= 10.0L) t.v[i] = p;
    return t;
  }();
  return table.v[k];
}

}  // namespace

bool ParseReal(std::string_view text, long double& value) {
  text = Trim(text);
  size_t i = 0, n = text.size();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t mantissa = 0;
  int significant = 0;  // digits taken into the mantissa, leading zeros excluded
  int dropped = 0;      // integer digits beyond what the mantissa can hold
  int fraction = 0;     // fraction digits taken into the mantissa
  bool exact = true;
  size_t int_digits = 0, frac_digits = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++int_digits) {
    if (mantissa == 0 && text[i] == '0') continue;
    // Nineteen decimal digits always fit 64 unsigned bits; twenty may not.
    if (significant < 19) {
      mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - '0');
      ++significant;
    } else {
      ++dropped;
      exact = false;
    }
  }
  if (i < n && text[i] == '.') {
    for (++i; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++frac_digits) {
      if (mantissa == 0 && text[i] == '0') {
        // Leading zeros after the point still shift the value: "0.05" ends with mantissa 5 and
        // fraction 2.
        ++fraction;
        continue;
      }
      if (significant < 19) {
        mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - '0');
        ++significant;
        ++fraction;
      } else {
        exact = false;
      }
    }
  }
  if (int_digits + frac_digits == 0) return false;
  int exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exp_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
    size_t start = i;
    // From 100000 on, further exponent digits are read but not added, so that a long exponent
    // cannot overflow the int.
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    if (i == start) return false;
    if (exp_negative) exponent = -exponent;
  }
  if (i != n) return false;

  // The value is mantissa x 10^scale: "-12.50e1" gives mantissa 1250, fraction 2 and exponent 1,
  // so scale is -1 and the result -(1250 / 10) = -125.
  int scale = exponent + dropped - fraction;
  if (mantissa == 0) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  if (exact && (std::numeric_limits<long double>::digits >= 64 || mantissa < (1ULL << 53)) &&
      scale >= -kExactPow10 && scale <= kExactPow10) {
    // Both operands are exact, so one multiplication or division rounds correctly.
    long double m = static_cast<long double>(mantissa);
    long double v = scale >= 0 ? m * Pow10(scale) : m / Pow10(-scale);
    value = negative ? -v : v;
    return true;
  }
  // The whole text has matched the number grammar by now, so forms such as "inf" or "0x10" do not
  // get this far.
  value = StrToLongDoubleC(std::string(text));
  return true;
}

long double ReadReal(std::string_view text) {
  long double v = 0;
  if (!ParseReal(text, v))
    throw ConversionError(Quoted(Cp932ToUtf8(text)) + " は浮動小数点数ではありません");
  return v;
}

bool ParseMm(std::string_view text, std::int32_t& mm) {
  text = Trim(text);
  size_t i = 0, n = text.size();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t v = 0;
  size_t digits = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    v = v * 10 + (text[i] - '0');
    if (v > 2147483648LL) return false;  // out of range, or to be told so by the long route
  }
  int decimals = 0;
  if (i < n && text[i] == '.') {
    for (++i; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      // A fourth decimal would need rounding, which is left to the long route, even when the digit
      // is zero.
      if (++decimals > 3) return false;
      v = v * 10 + (text[i] - '0');
    }
  }
  if (i != n || digits == 0) return false;
  // Missing decimals are filled with zeros: "-12.5" has v = 125 and one decimal, becomes 12500 and
  // then -12500. With the earlier limit on v, three more digits stay far within 64 bits.
  for (; decimals < 3; ++decimals) v *= 10;
  if (negative) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  mm = static_cast<std::int32_t>(v);
  return true;
}


std::int32_t MetresToMm(long double metres, std::string_view text) {
  long double mm = metres * 1000.0L;
  long double shifted = mm >= 0 ? mm + 0.5L : mm - 0.5L;  // truncated below: RoundInt
  // The test is on the shifted value, so whatever truncates to a 32-bit integer passes,
  // -2147483648 included. Written as a negation, it also refuses a NaN, for which both comparisons
  // are false.
  if (!(shifted < 2147483648.0L && shifted > -2147483649.0L))
    throw ConversionError(Quoted(Cp932ToUtf8(Trim(text))) +
                          " は座標値の範囲外です（±2147483.647 m まで）");
  return static_cast<std::int32_t>(static_cast<std::int64_t>(shifted));
}

bool ParseMetres(std::string_view text, std::int32_t& mm) {
  text = Trim(text);
  // A false here may mean too many decimals, an exponent, a value out of range or no number at
  // all; the steps below tell these apart. "1.2346" fails here and comes out as 1235.
  if (ParseMm(text, mm)) return true;
  long double metres;
  if (!ParseReal(text, metres)) return false;
  try {
    mm = MetresToMm(metres, text);
  } catch (const ConversionError&) {
    return false;
  }
  return true;
}

}  // namespace zelko
