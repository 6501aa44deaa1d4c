// How a MIF/MID pair's texts are encoded. A declared "UTF-8" is read as UTF-8 and every other
// declared Charset as Shift-JIS. GDAL writes UTF-8 under Charset "Neutral", or under no Charset
// at all, by default: such a pair is read as UTF-8 where its first text beyond ASCII is valid
// UTF-8, which a Shift-JIS text of Japanese almost never is, and as Shift-JIS otherwise.
#pragma once

#include <string_view>

#include "platform/encoding.h"

namespace zelko {

class MifCharset {
 public:
  // The rest of a "Charset" line, after the keyword.
  void Declare(std::string_view rest);

  // Whether `text` (a column line or a MID row, in file order) is to be read as UTF-8. The
  // first text beyond ASCII of a pair whose Charset says nothing decides for the pair.
  bool ReadsAsUtf8(std::string_view text) {
    if (state_ == State::kDeclaredUtf8) return true;
    return state_ == State::kUndeclared &&
           undeclared_.See(text) == UndeclaredEncoding::Found::kUtf8;
  }
  // Whether the pair was found to be UTF-8 without saying so: the readers tell the person so,
  // and refuse a later text that is not UTF-8 (a pair of mixed encodings, or Shift-JIS whose
  // first text happened to read as UTF-8), which would otherwise come out garbled.
  bool FoundUtf8() const {
    return state_ == State::kUndeclared &&
           undeclared_.Known() == UndeclaredEncoding::Found::kUtf8;
  }

 private:
  enum class State { kUndeclared, kShiftJis, kDeclaredUtf8 };

  State state_ = State::kUndeclared;
  UndeclaredEncoding undeclared_;
};

}  // namespace zelko
