// The platform's side of aside_files.h: taking one file back, from a signal handler on POSIX or
// the console's handler thread on Windows, and installing those handlers.
#pragma once

namespace zelko {

// Removes `path` (a temporary file), or where `target` is not empty moves `path` back to it.
// Only what a signal handler may call.
void TakeBackFile(const char* path, const char* target) noexcept;

// Installs the handlers that call TakeBackAsideFilesNow and then end the program as the
// interruption would have. Called once.
void InstallInterruptHandlers();

}  // namespace zelko
