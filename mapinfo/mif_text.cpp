#include "mapinfo/mif_text.h"

#include "platform/c_number.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/quoted.h"

namespace zelko {

char ParseDelimiter(std::string_view rest) {
  rest = Trim(rest);
  if (rest.size() < 3 || rest.front() != '"') return ',';
  size_t close = rest.find('"', 2);  // a quote may itself be the delimiter: """"
  if (close == std::string_view::npos) return ',';
  std::string_view inside = rest.substr(1, close - 1);
  if (inside == "\\t") return '\t';
  return inside.size() == 1 ? inside[0] : ',';
}

void CutField(std::string_view& line, std::string_view& field, char delimiter) {
  size_t comma = line.find(delimiter);
  if (comma == std::string_view::npos) {
    field = line;
    line = {};
  } else {
    field = line.substr(0, comma);
    line.remove_prefix(comma + 1);
  }
}

void CutToken(std::string_view& line, std::string_view& token) {
  line = Trim(line);
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos) {
    token = line;
    line = {};
  } else {
    token = line.substr(0, blank);
    line.remove_prefix(blank + 1);
  }
}

void UpperAscii(std::string& s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

namespace {

// ParseMm's number starting at `p`, up to the first byte that cannot continue it; the end, or
// nullptr where ParseMm would refuse the digits read.
const char* MmAt(const char* p, const char* end, std::int32_t& mm) {
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::int64_t v = 0;
  size_t digits = 0;
  for (; p != end && *p >= '0' && *p <= '9'; ++p, ++digits) {
    v = v * 10 + (*p - '0');
    if (v > 2147483648LL) return nullptr;
  }
  int decimals = 0;
  if (p != end && *p == '.') {
    for (++p; p != end && *p >= '0' && *p <= '9'; ++p, ++digits) {
      if (++decimals > 3) return nullptr;
      v = v * 10 + (*p - '0');
    }
  }
  if (digits == 0) return nullptr;
  for (; decimals < 3; ++decimals) v *= 10;
  if (negative) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return nullptr;
  mm = static_cast<std::int32_t>(v);
  return p;
}

const char* SkipBlanks(const char* p, const char* end) {
  while (p != end && static_cast<unsigned char>(*p) <= 32) ++p;
  return p;
}

}  // namespace

bool ParseMmPair(std::string_view line, std::int32_t& x, std::int32_t& y) {
  const char* end = line.data() + line.size();
  // CutToken: blanks trimmed, the token up to the first space. The first must end there.
  const char* p = MmAt(SkipBlanks(line.data(), end), end, x);
  if (p == nullptr || p == end || *p != ' ') return false;
  // The rest trimmed at both ends, the token up to its first space: the second must end there,
  // at the rest's end, or before blanks that the trim takes off.
  p = MmAt(SkipBlanks(p + 1, end), end, y);
  if (p == nullptr) return false;
  if (p == end || *p == ' ') return true;
  return SkipBlanks(p, end) == end;
}


}  // namespace zelko
