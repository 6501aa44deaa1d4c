#include "mapinfo/mif_charset.h"

#include <string>

#include "mapinfo/mif_text.h"
#include "platform/encoding.h"
#include "platform/numbers.h"

namespace zelko {

void MifCharset::Declare(std::string_view rest) {
  std::string name(Trim(rest));
  UpperAscii(name);
  if (name == "\"UTF-8\"" || name == "\"UTF8\"")
    state_ = State::kDeclaredUtf8;
  else if (name == "\"NEUTRAL\"")
    state_ = State::kUndecided;
  else
    state_ = State::kShiftJis;
}

void MifCharset::Decide(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x80) continue;
    state_ = IsValidUtf8(text) ? State::kFoundUtf8 : State::kShiftJis;
    return;
  }
}

}  // namespace zelko
