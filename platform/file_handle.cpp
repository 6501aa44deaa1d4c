#include "platform/file_handle.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zelko {

#ifdef _WIN32
namespace {
std::wstring Wide(const std::string& s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
  std::wstring w(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), n);
  return w;
}
}  // namespace

std::FILE* OpenNative(const std::string& path, const char* mode) {
  std::wstring wmode;
  for (const char* m = mode; *m; ++m) wmode += static_cast<wchar_t>(*m);
  return _wfopen(Wide(path).c_str(), wmode.c_str());
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool RemoveNative(const std::string& path) {
  return DeleteFileW(Wide(path).c_str()) != 0;
}
#else
std::FILE* OpenNative(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveNative(const std::string& path) {
  return std::remove(path.c_str()) == 0;
}
#endif

}  // namespace zelko
