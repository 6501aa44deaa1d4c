/*
 * Steps through the bytes one UTF-8 character at a time, so that the cut falls between characters.
 */
#include "platform/quoted.h"

namespace zelko {

std::string Quoted(std::string_view utf8) {
  constexpr size_t kMaxCharacters = 40;
  std::string out = "'";
  size_t characters = 0, i = 0;
  while (i < utf8.size() && characters < kMaxCharacters) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F) {
      const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
      ++i;
    } else {
      // The lead byte gives the length: 0xE3 takes three bytes. A stray continuation byte counts
      // as one, and substr stops at the end of a broken sequence.
      size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      out.append(utf8.substr(i, length));
      i += length;
    }
    ++characters;
  }
  if (i < utf8.size()) out += "…";
  return out + "'";
}

}  // namespace zelko
