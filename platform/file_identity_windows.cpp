/*
 * Identifies an existing file through an open handle by volume serial and file index, or, when
 * that fails, by its lower-cased full path.
 */
#include <windows.h>

#include "platform/file_identity.h"
#include "platform/wide_text.h"

namespace zelko {

FileIdentity IdentifyFile(const std::string& path) {
  FileIdentity id;
  std::wstring wide = WidePath(path);
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened.
  HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) {
      id.exists = true;
      id.volume = info.dwVolumeSerialNumber;
      id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    CloseHandle(h);
    if (id.exists) return id;
  }
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(n, L'\0');
  // The first call counts the terminating null and this one does not, so the resize cuts it off.
  n = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  full.resize(n);
  CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
  id.full_path = Utf8FromWide(full);
  return id;
}

}  // namespace zelko
