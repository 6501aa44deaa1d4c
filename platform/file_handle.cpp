#include "platform/file_handle.h"

#include "platform/encoding.h"
#include "platform/errors.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelko {

#ifdef _WIN32
// A path beyond MAX_PATH opens only in its extended form (\\?\ or \\?\UNC\), which takes a full
// path with backslashes; shorter paths are left as the user wrote them.
std::wstring WidePath(const std::string& s) {
  std::wstring w = WideFromUtf8(s);
  if (w.size() < MAX_PATH - 12 || w.starts_with(L"\\\\?\\")) return w;
  DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
  if (n == 0) return w;
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
  full.resize(n);
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

namespace {
// The callers report errno, as the C library sets it on Linux.
bool SetErrnoFromLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      errno = EACCES;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_WRITE_PROTECT:
      errno = EROFS;
      break;
    case ERROR_FILENAME_EXCED_RANGE:
      errno = ENAMETOOLONG;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    default:
      errno = EIO;
  }
  return false;
}
}  // namespace

std::FILE* OpenNative(const std::string& path, const char* mode) {
  std::wstring wmode;
  for (const char* m = mode; *m; ++m) wmode += static_cast<wchar_t>(*m);
  return _wfopen(WidePath(path).c_str(), wmode.c_str());
}

// Links are rare on Windows and its files have no permission bits: both are the file's own.
std::string LinkTarget(const std::string& path) {
  return path;
}

void CopyPermissions(const std::string&, const std::string&) {}

std::FILE* OpenRegularForReading(const std::string& path) {
  std::wstring wide = WidePath(path);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = EISDIR;
    return nullptr;
  }
  std::FILE* f = _wfopen(wide.c_str(), L"rb");
  if (f == nullptr) return nullptr;
  // Devices (CON, NUL, COM1) and pipes open as files; only a file on a disk is an input.
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)))) != FILE_TYPE_DISK) {
    std::fclose(f);
    errno = kNotRegularFile;
    return nullptr;
  }
  return f;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING) ||
         SetErrnoFromLastError();
}

bool RemoveNative(const std::string& path) {
  return DeleteFileW(WidePath(path).c_str()) != 0;
}
bool ExistsNative(const std::string& path) {
  return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}
bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolders(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(WidePath(folder)), ec);
  return !ec;
}
#else
bool ExistsNative(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}
bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolders(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(folder), ec);
  return !ec;
}

std::FILE* OpenNative(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

std::string LinkTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

void CopyPermissions(const std::string& from, const std::string& to) {
  struct stat st;
  if (stat(from.c_str(), &st) == 0) chmod(to.c_str(), st.st_mode & 07777);
}

// Without O_NONBLOCK the open of a FIFO would wait for a writer; the file type is known before
// anything is read.
std::FILE* OpenRegularForReading(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    close(fd);
    errno = err;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = fdopen(fd, "rb");
  if (f == nullptr) close(fd);
  return f;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveNative(const std::string& path) {
  return std::remove(path.c_str()) == 0;
}
#endif

bool FolderWritable(const std::string& folder) {
  std::string probe = (folder.empty() ? std::string(".") : folder) + "/.zelko-write-test-" +
                      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  FilePtr f(OpenNative(probe, "wb"));
  if (!f) return false;
  f.reset();
  RemoveNative(probe);
  return true;
}

}  // namespace zelko
