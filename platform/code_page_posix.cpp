/*
 * Runs text through iconv in pieces of at most 1024 output bytes and deals itself with each
 * sequence iconv stops at, so one bad byte does not end the conversion.
 */
#include <iconv.h>

#include <cerrno>
#include <memory>

#include "platform/code_page.h"
#include "platform/errors.h"

namespace zelko {
namespace {

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

}  // namespace

std::string ConvertCodePage(std::string_view in, bool to_utf8, OnBad on_bad, size_t* replaced) {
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
    // Appended before the result is looked at: a call that fails has still converted everything
    // ahead of the bad sequence.
    out.append(chunk, dst - chunk);
    // E2BIG means only that chunk is full; src already stands at the first unconverted byte.
    if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL: an input sequence that has no place in the target.
    if (on_bad == OnBad::kThrow)
      throw ZelkoError("Shift-JIS に変換できない文字があります: " + std::string(in));
    if (on_bad == OnBad::kReplace) {
      out += "\xEF\xBF\xBD";
      ++src;
      --src_left;
    } else {
      // An emoji of four UTF-8 bytes gives 4 here, so it becomes one "?" and counts once.
      const size_t len = ReplacedLength(std::string_view(src, src_left), 0);
      out += '?';
      if (replaced) ++*replaced;
      src += len;
      src_left -= len;
    }
  }
  return out;
}

}  // namespace zelko
