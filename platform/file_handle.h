// Owning handle of a C stream, and opening by native (UTF-8) path on every platform.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zelko {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// fopen for a UTF-8 path; nullptr with errno set on failure.
std::FILE* OpenNative(const std::string& path, const char* mode);
// A new file for writing in binary mode, created by this call: nullptr with errno EEXIST where
// anything is at `path` already, a link among them (which is never followed).
std::FILE* CreateNewNative(const std::string& path);

// This process's number, for names no other run uses.
std::uint32_t ProcessNumber();

// The size of an open file in bytes; -1 where it cannot be told.
std::int64_t OpenFileSize(std::FILE* file);
// 64-bit seeking from the start and telling; false or -1 with errno set on failure.
bool SeekFile(std::FILE* file, std::int64_t offset);
std::int64_t TellFile(std::FILE* file);

// Opens a regular file for reading in binary mode. Anything else (a folder, a FIFO, a device)
// is refused without waiting or reading: nullptr, errno EISDIR for a folder and
// kNotRegularFile for the rest.
std::FILE* OpenRegularForReading(const std::string& path);

// The file a symbolic link (or a chain of them) names; `path` itself when it is no link, or
// when its target cannot be resolved.
std::string LinkTarget(const std::string& path);

// Gives `to` the permissions of `from`, where the platform has them and `from` exists.
void CopyPermissions(const std::string& from, const std::string& to);

// Renames `from` to `to`, replacing `to` if it exists; false with errno set on failure.
bool RenameReplacing(const std::string& from, const std::string& to);

// Removes a file; false on failure.
bool RemoveNative(const std::string& path);

// Whether something exists at `path`.
bool ExistsNative(const std::string& path);
// Whether `path` is a folder (a link to one counts).
bool IsFolder(const std::string& path);

// The names of the files (not folders) in `folder` ("" is the current one), in no order.
std::vector<std::string> ListFolderNative(const std::string& folder);

// Creates `folder` and its missing parents; false with errno set on failure.
bool CreateFolders(const std::string& folder);

}  // namespace zelko
