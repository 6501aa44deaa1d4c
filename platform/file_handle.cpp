// What file_handle.h does the same on every platform; the rest is in file_handle_posix.cpp and
// file_handle_windows.cpp.
#include "platform/file_handle.h"

#include <chrono>

namespace zelko {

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
