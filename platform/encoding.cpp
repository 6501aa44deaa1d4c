/*
 * Chooses for each conversion what ConvertCodePage does with a sequence it cannot place, and
 * checks UTF-8 by its lead and continuation bytes.
 */
#include "platform/encoding.h"

#include "platform/code_page.h"

namespace zelko {

std::string Cp932ToUtf8(std::string_view cp932) {
  return ConvertCodePage(cp932, true, OnBad::kReplace, nullptr);
}

std::string Utf8ToCp932(std::string_view utf8) {
  return ConvertCodePage(utf8, false, OnBad::kThrow, nullptr);
}

std::string Utf8ToCp932Lossy(std::string_view utf8, size_t* replaced) {
  return ConvertCodePage(utf8, false, OnBad::kQuestionMark, replaced);
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n;  // continuation bytes
    if (c < 0x80)
      n = 0;
    else if (c >= 0xC2 && c <= 0xDF)
      n = 1;
    else if (c >= 0xE0 && c <= 0xEF)
      n = 2;
    else if (c >= 0xF0 && c <= 0xF4)
      n = 3;
    else
      return false;
    // The lead byte counts among those left: E3 needs two more (n = 2), so with only 2 left the
    // text is cut short, and the loop below would read past its end.
    if (text.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

std::string FileNameToCp932(std::string_view native) {
  // UTF-8 is tested first because its bytes can often be decoded as code page 932 too.
  if (!IsValidUtf8(native) && Cp932ToUtf8(native).find("\xEF\xBF\xBD") == std::string::npos)
    return std::string(native);
  return Utf8ToCp932Lossy(native);
}

}  // namespace zelko
