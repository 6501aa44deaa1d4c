// A text field of a window as loaded from Shift-JIS bytes: what it shows and the bytes behind
// it. A field the user has not changed gives back those bytes, not a conversion of its text:
// code page 932 has characters with two codes (NEC and IBM extensions), and the settings' code
// must reach the SIMA file.
#pragma once

#include <string>

#include "platform/encoding.h"

namespace zelko {

class LoadedText {
 public:
  // Takes `bytes`; returns the text to show (UTF-8).
  const std::string& Load(std::string bytes) {
    bytes_ = std::move(bytes);
    shown_ = Cp932ToUtf8(bytes_);
    return shown_;
  }
  // The bytes of the field's `text` now. Throws ZelkoError for a changed text that Shift-JIS
  // cannot hold.
  std::string Bytes(const std::string& text) const {
    return text == shown_ ? bytes_ : Utf8ToCp932(text);
  }

 private:
  std::string shown_;
  std::string bytes_;
};

}  // namespace zelko
