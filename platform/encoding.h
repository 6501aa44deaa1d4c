// Conversions between Shift-JIS (code page 932) and UTF-8. Data stays Shift-JIS inside the
// core; these are for the edges only: window text, command-line arguments, messages for people.
#pragma once

#include <string>
#include <string_view>

namespace zelko {

// Undecodable bytes become U+FFFD, so a message about bad data can always be shown.
std::string Cp932ToUtf8(std::string_view cp932);

// Throws ZelkoError when the text holds a character that code page 932 cannot represent.
std::string Utf8ToCp932(std::string_view utf8);

// As Utf8ToCp932, but characters without a code-page-932 form become "?". For file names
// written into Shift-JIS outputs, where a lossy name beats a failed run, and for the texts of a
// UTF-8 MID file. `replaced`, when given, is raised by the number of "?" put in.
std::string Utf8ToCp932Lossy(std::string_view utf8, size_t* replaced = nullptr);

// A native file name (UTF-8) for a Shift-JIS output: the Z00 line, the log. A name that is not
// UTF-8 but is valid code page 932 (a Shift-JIS name from a shared drive, on Linux) is written
// as its own bytes; otherwise as Utf8ToCp932Lossy.
std::string FileNameToCp932(std::string_view native);

bool IsValidUtf8(std::string_view text);

// The encoding of texts that nobody declared (a MIF of Charset "Neutral", a CSV a user saved):
// UTF-8 or Shift-JIS, decided by the first text beyond ASCII, read as UTF-8 where it is valid
// UTF-8 (a Shift-JIS text of Japanese almost never is) and as Shift-JIS otherwise.
class UndeclaredEncoding {
 public:
  enum class Found { kNotYet, kUtf8, kShiftJis };
  // Decides on `text` where nothing before it did; what is known after it.
  Found See(std::string_view text) {
    if (found_ == Found::kNotYet)
      for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) {
          found_ = IsValidUtf8(text) ? Found::kUtf8 : Found::kShiftJis;
          break;
        }
    return found_;
  }
  Found Known() const { return found_; }
  // What the text says of itself (a byte-order mark) holds over any guess.
  void Know(Found found) { found_ = found; }

 private:
  Found found_ = Found::kNotYet;
};

// Lead byte of a Shift-JIS double-byte character.
inline bool IsSjisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
inline bool IsSjisTrail(unsigned char c) {
  return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

}  // namespace zelko
