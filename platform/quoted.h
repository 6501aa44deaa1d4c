// A value from the data or the command line, quoted for a message a person reads.
#pragma once

#include <string>
#include <string_view>

namespace zelko {

// 'text' with at most the first 40 characters of `utf8` (then "…"), every control byte shown
// as \xNN: a NUL would cut the message short, a CR or LF break it, and a value of megabytes
// bury it.
std::string Quoted(std::string_view utf8);

}  // namespace zelko
