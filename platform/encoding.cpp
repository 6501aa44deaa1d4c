#include "platform/encoding.h"

#include "platform/errors.h"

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

#ifdef _WIN32

std::wstring ToWide(std::string_view in, UINT cp, DWORD flags) {
  if (in.empty()) return {};
  int n = MultiByteToWideChar(cp, flags, in.data(), static_cast<int>(in.size()), nullptr, 0);
  if (n <= 0) throw ZelkoError("文字コードを変換できません");
  std::wstring out(n, L'\0');
  MultiByteToWideChar(cp, flags, in.data(), static_cast<int>(in.size()), out.data(), n);
  return out;
}

std::string FromWide(const std::wstring& in, UINT cp, BOOL* used_default) {
  if (in.empty()) return {};
  int n = WideCharToMultiByte(cp, 0, in.data(), static_cast<int>(in.size()), nullptr, 0, nullptr,
                              used_default);
  std::string out(n, '\0');
  WideCharToMultiByte(cp, 0, in.data(), static_cast<int>(in.size()), out.data(), n, nullptr,
                      used_default);
  return out;
}

std::string Convert(std::string_view in, bool to_utf8, OnBad on_bad) {
  if (to_utf8) return FromWide(ToWide(in, 932, 0), CP_UTF8, nullptr);
  BOOL used_default = FALSE;
  std::string out = FromWide(ToWide(in, CP_UTF8, 0), 932, &used_default);
  if (used_default && on_bad == OnBad::kThrow)
    throw ZelkoError("Shift-JIS に変換できない文字があります: " + std::string(in));
  return out;
}

#else

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

std::string Convert(std::string_view in, bool to_utf8, OnBad on_bad) {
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
      // Skip the whole UTF-8 sequence of the character that has no CP932 form.
      size_t len = 1;
      unsigned char c = static_cast<unsigned char>(*src);
      if (c >= 0xF0)
        len = 4;
      else if (c >= 0xE0)
        len = 3;
      else if (c >= 0xC0)
        len = 2;
      if (len > src_left) len = src_left;
      out += '?';
      src += len;
      src_left -= len;
    }
  }
  return out;
}

#endif

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  return Convert(cp932, true, OnBad::kReplace);
}

std::string Utf8ToCp932(std::string_view utf8) {
  return Convert(utf8, false, OnBad::kThrow);
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
  return Convert(utf8, false, OnBad::kQuestionMark);
}

}  // namespace zelko
