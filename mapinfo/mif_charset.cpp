/*
 * Turns the value of a Charset line into the pair's decoding state; the quotes take part in the
 * match, so an unquoted UTF-8 counts as Shift-JIS.
 */
#include "mapinfo/mif_charset.h"

#include <string>

#include "mapinfo/mif_text.h"
#include "platform/numbers.h"

namespace zelko {

void MifCharset::Declare(std::string_view rest) {
  std::string name(Trim(rest));
  UpperAscii(name);
  if (name == "\"UTF-8\"" || name == "\"UTF8\"")
    state_ = State::kDeclaredUtf8;
  else if (name == "\"NEUTRAL\"")
    state_ = State::kUndeclared;
  else
    state_ = State::kShiftJis;
}

}  // namespace zelko
