// Owning handle of a C stream, and opening by native (UTF-8) path on every platform.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace zelko {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// fopen for a UTF-8 path; nullptr with errno set on failure.
std::FILE* OpenNative(const std::string& path, const char* mode);

// Renames `from` to `to`, replacing `to` if it exists; false with errno set on failure.
bool RenameReplacing(const std::string& from, const std::string& to);

// Removes a file; false on failure.
bool RemoveNative(const std::string& path);

}  // namespace zelko
