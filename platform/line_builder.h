// One output line built in a fixed buffer: the writers' hottest lines (a city has millions of
// them) were built piece by piece in a std::string, each piece a call that checked its room and
// copied a few bytes. Fields here are the numbers.h ones, with the same texts.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/numbers.h"

namespace zelko {

class LineBuilder {
 public:
  // Room for the longest line a writer makes: a few numbers and one name of at most 255 bytes.
  static constexpr size_t kCapacity = 1024;

  void Clear() { end_ = buf_; }
  std::string_view View() const { return {buf_, static_cast<size_t>(end_ - buf_)}; }

  void Add(std::string_view text) {
    if (text.empty()) return;  // an empty name's view may point nowhere
    Room(text.size());
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
  }
  void Add(char c) {
    Room(1);
    *end_++ = c;
  }
  void AddInt(std::int64_t v) {
    Room(kNumber);
    end_ = std::to_chars(end_, end_ + kNumber, v).ptr;
  }
  void AddMetres(std::int32_t mm) {
    char digits[kNumber];
    Add(Tail(digits, MetresBackwards(digits + kNumber, mm)));
  }
  // Right-aligned in `width` characters; wider text is written whole.
  void AddRight(std::string_view text, size_t width) {
    if (text.size() < width) {
      Room(width - text.size());
      std::memset(end_, ' ', width - text.size());
      end_ += width - text.size();
    }
    Add(text);
  }
  void AddRightInt(std::int64_t v, size_t width) {
    char digits[kNumber];
    AddRight({digits, static_cast<size_t>(std::to_chars(digits, digits + kNumber, v).ptr - digits)},
             width);
  }
  void AddRightMetres(std::int32_t mm, size_t width) {
    char digits[kNumber];
    AddRight(Tail(digits, MetresBackwards(digits + kNumber, mm)), width);
  }

 private:
  static constexpr size_t kNumber = 24;  // a 64-bit integer or metres, with room to spare
  static std::string_view Tail(const char (&digits)[kNumber], const char* start) {
    return {start, static_cast<size_t>(digits + kNumber - start)};
  }
  void Room(size_t n) {
    if (static_cast<size_t>(buf_ + kCapacity - end_) < n)
      throw std::length_error("output line longer than its buffer");
  }

  char buf_[kCapacity];
  char* end_ = buf_;
};

}  // namespace zelko
