// The Windows side of interrupt.h: the console's control handler, which Windows calls on a
// thread of its own for Ctrl-C, Ctrl-Break, the console's close, logoff and shutdown.
#include <windows.h>

#include "platform/aside_files.h"
#include "platform/file_handle.h"
#include "platform/interrupt.h"

namespace zelko {
namespace {

BOOL WINAPI OnInterrupt(DWORD) {
  TakeBackAsideFilesNow();
  return FALSE;  // the default handler ends the program
}

}  // namespace

void TakeBackFile(const char* path, const char* target) noexcept {
  try {
    if (target[0] == '\0')
      RemoveNative(path);
    else
      RenameReplacing(path, target);
  } catch (...) {
    // Out of memory for a wide path: the file stays, named as what it is.
  }
}

void InstallInterruptHandlers() {
  SetConsoleCtrlHandler(OnInterrupt, TRUE);
}

}  // namespace zelko
