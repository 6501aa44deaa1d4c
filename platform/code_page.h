// The conversion between code page 932 and UTF-8 under the encoding functions, whose two
// platforms each do it their own way (code_page_posix.cpp, code_page_windows.cpp) and give the
// same bytes for every text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelko {

// What a sequence without a place in the target becomes: U+FFFD, an error (ZelkoError), or "?".
enum class OnBad { kReplace, kThrow, kQuestionMark };

// Code page 932 to UTF-8 (`to_utf8`) or back.
std::string ConvertCodePage(std::string_view in, bool to_utf8, OnBad on_bad, size_t* replaced);

// The bytes one "?" stands for where UTF-8 text has no code-page-932 form: a whole character
// where the sequence is valid UTF-8, else the one byte that is not (the bytes after it are text
// of their own: "out\xFF.sim" is "out?.sim", not "out?m").
inline size_t ReplacedLength(std::string_view in, size_t i) {
  const auto c = static_cast<unsigned char>(in[i]);
  const size_t n = c >= 0xC2 && c <= 0xDF   ? 1
                   : c >= 0xE0 && c <= 0xEF ? 2
                   : c >= 0xF0 && c <= 0xF4 ? 3
                                            : 0;
  if (n == 0 || in.size() - i <= n) return 1;
  for (size_t k = 1; k <= n; ++k)
    if ((static_cast<unsigned char>(in[i + k]) & 0xC0) != 0x80) return 1;
  return n + 1;
}

}  // namespace zelko
