#include "platform/c_number.h"

#include <clocale>
#include <cstdlib>

#ifndef _WIN32
#include <locale.h>
#endif

namespace zelko {

#ifdef _WIN32
// MinGW-w64 has no strtold taking a locale; its strtold reads the point of the current C
// locale, so the text is given that point instead.
long double StrToLongDoubleC(const std::string& text) {
  const char* point = std::localeconv()->decimal_point;
  if (point == nullptr || (point[0] == '.' && point[1] == '\0'))
    return std::strtold(text.c_str(), nullptr);
  std::string local;
  for (char c : text) {
    if (c == '.')
      local += point;
    else
      local += c;
  }
  return std::strtold(local.c_str(), nullptr);
}
#else
long double StrToLongDoubleC(const std::string& text) {
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtold_l(text.c_str(), nullptr, c_locale);
}
#endif

}  // namespace zelko
