// A scratch file in the system's temporary folder, for a library that writes an output only to a
// file name of its own (libxlsxwriter, SQLite): the output is made there, then written through
// the run's own writer, so that it is put in place with the run's other outputs or not at all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/text_writer.h"

namespace zelko {

class ScratchFile {
 public:
  // A name of this process's and this object's own, ending in `extension` (".xlsx"); nothing is
  // created.
  ScratchFile(std::string_view stem, std::string_view extension);
  // Removes the file (and an SQLite journal beside it) however the write ended.
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // The name as UTF-8, which both libraries take on every system.
  const std::string& Utf8Name() const { return utf8_; }

  // Writes the finished file through `out` into a temporary file beside `path` in `files`
  // (CreateReplacing), and closes it there. Throws IoError.
  void CopyThrough(TextWriter& out, FileSystem& files, const std::string& path) const;

 private:
  std::filesystem::path path_;
  std::string utf8_;
};

}  // namespace zelko
