#include <windows.h>

#include "platform/code_page.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/wide_text.h"

namespace zelko {
namespace {

// Windows converts through its own code page 932, character by character, so that an
// undecodable byte or a character without a code is handled one at a time exactly as the
// library on Linux handles it: both give the same bytes for every text.

// Bytes that code page 932 on Linux does not decode, though Windows maps them to private use.
bool UndefinedSingleByte(unsigned char c) {
  return c == 0x80 || c == 0xA0 || c >= 0xFD;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp932ToUtf8Windows(std::string_view in) {
  std::string out;
  out.reserve(in.size() * 3 / 2 + 8);
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    size_t len =
        IsSjisLead(c) && i + 1 < in.size() && IsSjisTrail(static_cast<unsigned char>(in[i + 1]))
            ? 2
            : 1;
    wchar_t w[2];
    int n = 0;
    if (len == 2 || (!IsSjisLead(c) && !UndefinedSingleByte(c)))
      n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, in.data() + i, static_cast<int>(len), w,
                              2);
    if (n == 1) {
      AppendUtf8(out, w[0]);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;  // as the library on Linux: the next byte starts afresh
    }
  }
  return out;
}

// The code of one character, or false when code page 932 has none. Besides Windows' own table,
// the one-way mappings that the library on Linux makes (and Windows only as a best fit, among
// many others that Linux does not make).
bool EncodeCp932(char32_t cp, std::string& out) {
  static const struct {
    char32_t cp;
    const char* sjis;
  } kOneWay[] = {{0x301C, "\x81\x60"}, {0x2016, "\x81\x61"}, {0x2212, "\x81\x7C"},
                 {0x00A2, "\x81\x91"}, {0x00A3, "\x81\x92"}, {0x00AC, "\x81\xCA"},
                 {0x00A5, "\x5C"},     {0x203E, "\x7E"}};
  for (const auto& m : kOneWay) {
    if (m.cp == cp) {
      out += m.sjis;
      return true;
    }
  }
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return true;
  }
  wchar_t w[2];
  int wn = 1;
  if (cp >= 0x10000) {
    w[0] = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
    w[1] = static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    wn = 2;
  } else {
    w[0] = static_cast<wchar_t>(cp);
  }
  char buf[4];
  BOOL used_default = FALSE;
  int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, w, wn, buf, sizeof buf, nullptr,
                              &used_default);
  if (n <= 0 || used_default) return false;
  // Windows decodes these single bytes to private use; Linux has no code for them either way.
  if (n == 1 && UndefinedSingleByte(static_cast<unsigned char>(buf[0]))) return false;
  out.append(buf, static_cast<size_t>(n));
  return true;
}

// The next code point of UTF-8 text and its length in bytes; false for an invalid sequence,
// whose length is then what its first byte announces (as far as the text goes).
bool NextCodePoint(std::string_view in, size_t i, char32_t& cp, size_t& len) {
  unsigned char c = static_cast<unsigned char>(in[i]);
  len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (len > in.size() - i) len = in.size() - i;
  if (c < 0x80) {
    cp = c;
    return true;
  }
  if (c < 0xC2 || c > 0xF4) return false;
  cp = c & (0xFF >> (len + 1));
  for (size_t k = 1; k < len; ++k) {
    unsigned char t = static_cast<unsigned char>(in[i + k]);
    if ((t & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (t & 0x3F);
  }
  const char32_t min[] = {0, 0, 0x80, 0x800, 0x10000};
  return cp >= min[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF) &&
         len == (c >= 0xF0   ? 4u
                 : c >= 0xE0 ? 3u
                             : 2u);
}

}  // namespace

std::string ConvertCodePage(std::string_view in, bool to_utf8, OnBad on_bad, size_t* replaced) {
  if (to_utf8) return Cp932ToUtf8Windows(in);
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    char32_t cp = 0;
    size_t len = 1;
    if (!NextCodePoint(in, i, cp, len) || !EncodeCp932(cp, out)) {
      len = ReplacedLength(in, i);
      if (on_bad == OnBad::kThrow)
        throw ZelkoError("Shift-JIS に変換できない文字があります: " + std::string(in));
      out += '?';
      if (replaced) ++*replaced;
    }
    i += len;
  }
  return out;
}

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

}  // namespace zelko
