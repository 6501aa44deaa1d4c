/*
 * Identifies a file by stat's device and inode, with links followed, or, when stat fails, by its
 * absolute path normalised as text, so that "a/../b" and "b" agree.
 */
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/file_identity.h"

namespace zelko {

FileIdentity IdentifyFile(const std::string& path) {
  FileIdentity id;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    id.exists = true;
    id.volume = static_cast<std::uint64_t>(st.st_dev);
    id.index = static_cast<std::uint64_t>(st.st_ino);
    return id;
  }
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  id.full_path = (ec ? std::filesystem::path(path) : full).lexically_normal().string();
  return id;
}

}  // namespace zelko
