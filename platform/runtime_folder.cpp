/*
 * Takes the folder from the environment, or makes one under the temporary folder and checks it
 * before returning its name.
 */
#include "platform/runtime_folder.h"

#include <cstdlib>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelko {

#ifdef _WIN32
std::string UserRuntimeFolder() {
  return "";
}
#else
std::string UserRuntimeFolder() {
  if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set != nullptr && *set != '\0') return set;
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                       "/zelko-runtime-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);  // may be there already; what stands there is checked below
  struct stat st;
  // lstat does not follow a link, so a link fails S_ISDIR. 0077 covers group and others: mode 0700
  // passes, 0750 gives the empty result.
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 0077) != 0)
    return "";
  return folder;
}
#endif

}  // namespace zelko
