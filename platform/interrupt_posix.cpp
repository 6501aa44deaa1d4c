// The POSIX side of interrupt.h: signal handlers.
#include <csignal>
#include <cstdio>

#include <unistd.h>

#include "platform/aside_files.h"
#include "platform/interrupt.h"

namespace zelko {
namespace {

extern "C" void OnInterrupt(int signal_number) {
  TakeBackAsideFilesNow();
  // Ended as the signal would have ended it: the caller sees the same status.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void TakeBackFile(const char* path, const char* target) noexcept {
  if (target[0] == '\0')
    unlink(path);
  else
    std::rename(path, target);
}

void InstallInterruptHandlers() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    // A signal the caller told us to ignore stays ignored (nohup).
    if (sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace zelko
