// The C library's correctly rounded text-to-number conversion, read with the full stop as the
// decimal point whatever locale the process runs in (a window toolkit may set one whose decimal
// separator is a comma).
#pragma once

#include <string>

namespace zelko {

// `text` is a plain decimal number (sign, digits, point, exponent); the result is rounded once.
long double StrToLongDoubleC(const std::string& text);

}  // namespace zelko
