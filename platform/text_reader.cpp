#include "platform/text_reader.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/errors.h"
#include "platform/large_pages.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zelko {

constexpr size_t kReadChunk = 1 << 20;
// A large file's buffer is one large page (see large_pages.h), read into whole.
constexpr size_t kLargeReadChunk = 2 << 20;
constexpr char kCtrlZ = 26;

namespace {

// The first CR, LF or ^Z in [p, stop), or stop. Eight bytes are tested at a time for the three
// (a word with none of them is skipped whole). In a word that has one, the lowest flagged byte
// is the first such byte (a false flag can stand only above a true one): on a little-endian
// machine, the first in memory.
const char* FindLineEnd(const char* p, const char* stop) {
#ifdef __SSE2__
  // Sixteen bytes at a time where every x86-64 machine can: most lines end in the first two.
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), ctrl_z = _mm_set1_epi8(kCtrlZ);
  while (stop - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i ends =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                     _mm_cmpeq_epi8(bytes, ctrl_z));
    if (const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(ends)))
      return p + std::countr_zero(found);
    p += 16;
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  auto has = [](std::uint64_t word, std::uint64_t bytes) {
    std::uint64_t x = word ^ bytes;
    return (x - kOnes) & ~x & kHighs;
  };
  while (stop - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const std::uint64_t found =
        has(word, kOnes * '\r') | has(word, kOnes * '\n') | has(word, kOnes * 26);
    if (found != 0) {
      if constexpr (std::endian::native == std::endian::little)
        return p + std::countr_zero(found) / 8;
      break;
    }
    p += 8;
  }
  while (p != stop && *p != '\r' && *p != '\n' && *p != kCtrlZ) ++p;
  return p;
}

}  // namespace

void TextReader::Free::operator()(char* p) const {
  std::free(p);
}

void TextReader::Open(std::unique_ptr<ByteSource> source, std::string name) {
  source_ = std::move(source);
  name_ = std::move(name);
  size_ = source_->Size();
  // Not cleared: a small file touches only the pages its bytes are read into.
  const size_t capacity =
      size_ >= static_cast<std::int64_t>(kReadChunk) ? kLargeReadChunk : kReadChunk;
  if (capacity_ != capacity) {
    void* block =
        capacity == kLargeReadChunk ? AllocateLargeBlock(capacity) : std::malloc(capacity);
    if (block == nullptr) throw std::bad_alloc();
    buf_.reset(static_cast<char*>(block));
    capacity_ = capacity;
  }
  pos_ = end_ = 0;
  consumed_before_buffer_ = 0;
  at_end_ = false;
}

bool TextReader::Fill() {
  if (at_end_ || !source_) return false;
  consumed_before_buffer_ += static_cast<std::int64_t>(end_);
  pos_ = end_ = 0;
  const std::int64_t n = source_->Read(buf_.get(), capacity_);
  if (n < 0) throw MakeIoError(IoOp::kRead, name_, errno);
  if (n == 0) {
    at_end_ = true;
    return false;
  }
  end_ = static_cast<size_t>(n);
  return true;
}

bool TextReader::Eof() {
  if (pos_ == end_ && !Fill()) return true;
  if (buf_.get()[pos_] == kCtrlZ) {
    at_end_ = true;
    return true;
  }
  return false;
}

std::string_view TextReader::NextLine() {
  cut_ = false;
  if (Eof()) return {};
  const char* start = buf_.get() + pos_;
  const char* stop = buf_.get() + end_;
  const char* p = FindLineEnd(start, stop);
  // Most lines lie whole in the buffer, with the byte after a CR there too: a view, no copy.
  if (p != stop && (*p != '\r' || p + 1 != stop)) {
    std::string_view line(start, static_cast<size_t>(p - start));
    pos_ += line.size();
    EndLine(*p);
    if (line.size() > limit_) {
      cut_ = true;
      line = line.substr(0, limit_);
    }
    return line;
  }
  // The line (or its CR LF) runs past the buffer: it is gathered before the buffer is refilled.
  spill_.clear();
  for (;;) {
    const size_t room = limit_ - spill_.size();
    const size_t piece = static_cast<size_t>(p - start);
    spill_.append(start, piece < room ? piece : room);
    cut_ = cut_ || piece > room;
    pos_ += static_cast<size_t>(p - start);
    if (p == stop) {
      if (!Fill()) return spill_;  // last line without a line end
      start = buf_.get() + pos_;
      stop = buf_.get() + end_;
      p = FindLineEnd(start, stop);
      continue;
    }
    EndLine(*p);
    return spill_;
  }
}

void TextReader::EndLine(char end) {
  if (end == kCtrlZ) {
    at_end_ = true;
    return;
  }
  ++pos_;
  if (end == '\r' && (pos_ < end_ || Fill()) && buf_.get()[pos_] == '\n') ++pos_;
}

void TextReader::ReadLine(std::string& line) {
  line.assign(NextLine());
}

}  // namespace zelko
