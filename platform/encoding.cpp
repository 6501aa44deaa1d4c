#include "platform/encoding.h"

#include "platform/errors.h"
#include "platform/wide_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#include <memory>
#endif

namespace zelko {
namespace {

enum class OnBad { kReplace, kThrow, kQuestionMark };

// The bytes one "?" stands for where UTF-8 text has no code-page-932 form: a whole character
// where the sequence is valid UTF-8, else the one byte that is not (the bytes after it are text
// of their own: "out\xFF.sim" is "out?.sim", not "out?m").
size_t ReplacedLength(std::string_view in, size_t i) {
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

#ifdef _WIN32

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

std::string Convert(std::string_view in, bool to_utf8, OnBad on_bad, size_t* replaced) {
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

#else

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

std::string Convert(std::string_view in, bool to_utf8, OnBad on_bad, size_t* replaced) {
  const char* from = to_utf8 ? "CP932" : "UTF-8";
  const char* to = to_utf8 ? "UTF-8" : "CP932";
  iconv_t raw = iconv_open(to, from);
  if (raw == reinterpret_cast<iconv_t>(-1)) throw ZelkoError("文字コード変換を準備できません");
  std::unique_ptr<void, IconvCloser> cd(raw);

  std::string out;
  out.reserve(in.size() * 3 / 2 + 8);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char chunk[1024];
  while (src_left > 0) {
    char* dst = chunk;
    size_t dst_left = sizeof chunk;
    size_t rc = iconv(raw, &src, &src_left, &dst, &dst_left);
    out.append(chunk, dst - chunk);
    if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL: an input sequence that has no place in the target.
    if (on_bad == OnBad::kThrow)
      throw ZelkoError("Shift-JIS に変換できない文字があります: " + std::string(in));
    if (on_bad == OnBad::kReplace) {
      out += "\xEF\xBF\xBD";
      ++src;
      --src_left;
    } else {
      const size_t len = ReplacedLength(std::string_view(src, src_left), 0);
      out += '?';
      if (replaced) ++*replaced;
      src += len;
      src_left -= len;
    }
  }
  return out;
}

#endif

}  // namespace

#ifdef _WIN32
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
#endif

std::string Cp932ToUtf8(std::string_view cp932) {
  return Convert(cp932, true, OnBad::kReplace, nullptr);
}

std::string Utf8ToCp932(std::string_view utf8) {
  return Convert(utf8, false, OnBad::kThrow, nullptr);
}

std::string Utf8ToCp932Lossy(std::string_view utf8, size_t* replaced) {
  return Convert(utf8, false, OnBad::kQuestionMark, replaced);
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
    if (text.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

std::string FileNameToCp932(std::string_view native) {
  if (!IsValidUtf8(native) && Cp932ToUtf8(native).find("\xEF\xBF\xBD") == std::string::npos)
    return std::string(native);
  return Utf8ToCp932Lossy(native);
}

}  // namespace zelko
