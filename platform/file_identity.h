// Whether two names name one file: the same file through another spelling, a link or a
// relative path.
#pragma once

#include <cstdint>
#include <string>

namespace zelko {

struct FileIdentity {
  bool exists = false;
  // For an existing file: device and inode on POSIX, volume serial and file index on Windows.
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  // For a name where no file is yet: the full path, normalised (and case-folded on Windows).
  std::string full_path;

  bool SameFileAs(const FileIdentity& other) const {
    if (exists != other.exists) return false;
    return exists ? volume == other.volume && index == other.index : full_path == other.full_path;
  }
};

// `path` is a native path (UTF-8).
FileIdentity IdentifyFile(const std::string& path);

}  // namespace zelko
