// Reading zip archives through minizip: the entries of an archive in a file or in memory, each
// streamed out in pieces with its CRC, its declared size and its expansion checked, so that a
// damaged or hostile archive is an error with the entry's name, never a hang or a full disk.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/file_system.h"

namespace zelko {

// The archive is not a zip, or one of its entries is damaged, encrypted or too large.
class ZipError : public ZelkoError {
 public:
  using ZelkoError::ZelkoError;
};

class ZipArchive {
 public:
  // An entry expands at most this many times its compressed size ...
  static constexpr std::uint64_t kMaxRatio = 1000;
  // ... and to at most 4 GB.
  static constexpr std::uint64_t kMaxSize = std::uint64_t{4} << 30;

  struct Entry {
    std::string name;        // as stored: bytes in the archive's own encoding, '/' between folders
    std::uint64_t size = 0;  // as declared
    std::uint64_t compressed = 0;  // as declared
    bool folder = false;
  };

  // The archive in `bytes`, which must allow seeking. `display` names it in error texts (UTF-8).
  // Throws IoError when the bytes cannot be read, ZipError when they are no zip.
  static ZipArchive Open(std::unique_ptr<ByteSource> bytes, std::string display);
  // An archive held in memory, such as a zip inside another.
  static ZipArchive OpenMemory(std::string bytes, std::string display);

  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;
  ~ZipArchive();

  const std::vector<Entry>& Entries() const { return entries_; }
  // "archive/entry", for error texts (UTF-8).
  std::string EntryDisplay(size_t index) const;

  // Streams entry `index` to `sink` in pieces. Throws ZipError for a damaged, encrypted or too
  // large entry (after the pieces read so far), or what `sink` throws.
  void Read(size_t index, const std::function<void(std::string_view)>& sink);
  // The whole entry in memory.
  std::string ReadAll(size_t index);

  struct Source;  // what minizip reads through

 private:
  ZipArchive(std::unique_ptr<Source> source, std::string display);
  [[noreturn]] void Fail(size_t index, const std::string& why) const;
  // Raises the IoError of a read of the archive that failed, if one did.
  void ThrowIfReadFailed() const;
  // Refuses an entry whose declared size is too large, or too large for its compressed size;
  // returns the most its expansion may give.
  std::uint64_t CheckDeclaredSize(size_t index) const;

  struct Closer {
    void operator()(void* unz) const;
  };
  std::unique_ptr<Source> source_;        // outlives the handle that reads through it
  std::unique_ptr<void, Closer> handle_;  // closed also when the constructor throws
  std::string display_;
  std::vector<Entry> entries_;
  std::vector<std::uint64_t> offsets_;  // each entry's place, for going back to it
  std::vector<std::uint64_t> numbers_;
};

// The UTF-8 form of an entry's name: as it is where it is valid UTF-8, else read as code page 932
// (what Japanese Windows writes).
std::string ZipNameToUtf8(std::string_view name);

}  // namespace zelko
