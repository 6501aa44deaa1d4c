/*
 * Names a temporary file for a library to fill, copies its bytes into a TextWriter and removes it
 * on destruction. The library must have finished writing before CopyThrough reads the file back.
 * CopyThrough leaves the writer closed but uncommitted, so the caller still has to put the target
 * in place.
 */
#include "platform/scratch_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/errors.h"
#include "platform/file_handle.h"

namespace zelko {

ScratchFile::ScratchFile(std::string_view stem, std::string_view extension) {
  static std::atomic<unsigned> serial{0};
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = ".";
  const auto self = reinterpret_cast<std::uintptr_t>(this);
  const auto now =
      static_cast<std::uintptr_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // The serial keeps two objects of one process apart even where address and clock give the same
  // number.
  path_ = folder / ("zelko-" + std::string(stem) + "-" + std::to_string(self ^ now) + "-" +
                    std::to_string(serial++) + std::string(extension));
  const std::u8string u8 = path_.u8string();
  utf8_.assign(u8.begin(), u8.end());
}

ScratchFile::~ScratchFile() {
  // With an error code, a file that was never made raises nothing here.
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  std::filesystem::path journal = path_;
  journal += "-journal";
  std::filesystem::remove(journal, ignored);
}

void ScratchFile::CopyThrough(TextWriter& out, FileSystem& files, const std::string& path) const {
  out.CreateReplacing(files, path);
  // Read from the disk itself, where the library wrote, whatever `files` is.
  std::unique_ptr<ByteSource> made = DiskFiles().OpenForReading(utf8_);
  if (!made) throw MakeIoError(IoOp::kRead, utf8_, errno);
  std::vector<char> chunk(1 << 16);
  for (;;) {
    const std::int64_t n = made->Read(chunk.data(), chunk.size());
    if (n < 0) throw MakeIoError(IoOp::kRead, utf8_, errno);
    if (n == 0) break;
    out.Write(std::string_view(chunk.data(), static_cast<size_t>(n)));
  }
  out.Close();
}

}  // namespace zelko
