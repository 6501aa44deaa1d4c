// The Windows side of file_handle.h: the wide-character API, with paths beyond MAX_PATH in
// their extended form.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/wide_text.h"

namespace zelko {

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
      errno = EACCES;
      break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      errno = kFileInUse;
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

std::FILE* CreateNewNative(const std::string& path) {
  // CREATE_NEW fails on anything already there, a link too.
  HANDLE h = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    DeleteFileW(WidePath(path).c_str());
    errno = EIO;
    return nullptr;
  }
  std::FILE* f = _fdopen(fd, "wb");
  if (f == nullptr) {
    _close(fd);
    DeleteFileW(WidePath(path).c_str());
    errno = EIO;
  }
  return f;
}

std::vector<std::string> ListFolderNative(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(WidePath((folder.empty() ? std::string(".") : folder) + "\\*").c_str(),
                            &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      names.push_back(Utf8FromWide(found.cFileName));
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

std::uint32_t ProcessNumber() {
  return static_cast<std::uint32_t>(GetCurrentProcessId());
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
  // Shared for deleting too, so that a reader never stops a run from putting a new file in
  // place; a file that is being renamed at this very moment is tried again for about a second.
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int tries = 1;; ++tries) {
    h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) break;
    const DWORD error = GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || tries == 100) {
      SetErrnoFromLastError();
      return nullptr;
    }
    Sleep(10);
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    errno = EIO;
    return nullptr;
  }
  std::FILE* f = _fdopen(fd, "rb");
  if (f == nullptr) {
    _close(fd);
    errno = EIO;
    return nullptr;
  }
  // Devices (CON, NUL, COM1) and pipes open as files; only a file on a disk is an input.
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)))) != FILE_TYPE_DISK) {
    std::fclose(f);
    errno = kNotRegularFile;
    return nullptr;
  }
  return f;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  const std::wstring wide_from = WidePath(from), wide_to = WidePath(to);
  // A file that another program (or run) has open for a moment, a reader of the settings file or
  // a virus scanner, refuses the rename until it lets go: it is tried again for about a second
  // before the refusal is the answer.
  for (int tries = 1;; ++tries) {
    if (MoveFileExW(wide_from.c_str(), wide_to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || tries == 100) {
      SetErrnoFromLastError();
      // A file that may be written (not read-only, no folder) and is still refused is held open
      // by a program that shares it with no one, as Excel holds a workbook.
      const DWORD attributes = GetFileAttributesW(wide_to.c_str());
      if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
          !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        errno = kFileInUse;
      return false;
    }
    Sleep(10);
  }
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
  if (!ec) return true;
  // errno, as every other failure of a file operation tells its reason.
  const std::error_condition reason = ec.default_error_condition();
  errno = reason.category() == std::generic_category() ? reason.value() : EACCES;
  return false;
}

std::int64_t OpenFileSize(std::FILE* file) {
  struct _stat64 st;
  return _fstat64(_fileno(file), &st) == 0 ? st.st_size : -1;
}

bool SeekFile(std::FILE* file, std::int64_t offset) {
  return _fseeki64(file, offset, SEEK_SET) == 0;
}
std::int64_t TellFile(std::FILE* file) {
  return _ftelli64(file);
}

}  // namespace zelko
