// Line reader for the input files. Bytes are taken as they stand. A line ends at CR (an LF right
// after it belongs to the same line end) or at a lone LF; byte 26 ends the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace zelko {

class TextReader {
 public:
  // Reads `source` from its start; `name` is the file a read error names.
  void Open(std::unique_ptr<ByteSource> source, std::string name);
  void Close() { source_.reset(); }

  // True when no further line can be read.
  bool Eof();

  // The next line, without its line end; empty past the end of the file. The view is valid
  // until the next call. Throws IoError when the source reports a read error.
  std::string_view NextLine();
  // The same, copied into `line`.
  void ReadLine(std::string& line);
  // Keeps at most `max_bytes` of each line; the rest of a longer line is read past, not kept
  // (a line of a gigabyte takes no gigabyte of memory). LineCut says whether the last line was.
  void LimitLines(size_t max_bytes) { limit_ = max_bytes; }
  bool LineCut() const { return cut_; }

  std::int64_t BytesConsumed() const {
    return consumed_before_buffer_ + static_cast<std::int64_t>(pos_);
  }
  std::int64_t FileSize() const { return size_; }

 private:
  bool Fill();  // false when the file has no further bytes
  // Steps over the line end `end` (CR, LF or ^Z) at pos_.
  void EndLine(char end);

  std::unique_ptr<ByteSource> source_;
  std::string name_;
  struct Free {
    void operator()(char* p) const;
  };
  std::unique_ptr<char, Free> buf_;
  size_t capacity_ = 0;
  std::string spill_;  // a line that did not lie whole in the buffer
  size_t limit_ = static_cast<size_t>(-1);
  bool cut_ = false;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool at_end_ = true;  // set when byte 26 or the physical end has been reached
  std::int64_t consumed_before_buffer_ = 0;
  std::int64_t size_ = 0;
};

}  // namespace zelko
