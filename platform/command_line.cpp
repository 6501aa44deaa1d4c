/*
 * Hands a front end its arguments as UTF-8 and prepares its console. The Windows half converts and
 * attaches; the other half passes argv on as it is and leaves the console alone.
 */
#include "platform/command_line.h"

#include "platform/encoding.h"
#include "platform/wide_text.h"

#ifdef _WIN32
#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <cstdio>
#else
#include <unistd.h>
#endif

namespace zelko {

#ifdef _WIN32
std::vector<std::string> CommandLineArgs(int, char**) {
  int argc = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  // Index 0 is the program name; a command line that could not be split gives an empty list.
  for (int i = 1; wide != nullptr && i < argc; ++i) args.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}

void UseUtf8Console() {
  SetConsoleOutputCP(CP_UTF8);
}

void UseCallersConsole() {
  // A caller's pipe or file stays where it is; only a program without one borrows the console.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out != nullptr && out != INVALID_HANDLE_VALUE) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  FILE* reopened = nullptr;
  // Attaching alone does not redirect C streams that are already set up, so both are reopened on
  // the console's output.
  freopen_s(&reopened, "CONOUT$", "w", stdout);
  freopen_s(&reopened, "CONOUT$", "w", stderr);
  SetConsoleOutputCP(CP_UTF8);
}

bool StderrIsTerminal() {
  return _isatty(2) != 0;
}
#else
std::vector<std::string> CommandLineArgs(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void UseUtf8Console() {}

void UseCallersConsole() {}

bool StderrIsTerminal() {
  return isatty(STDERR_FILENO) != 0;
}
#endif

}  // namespace zelko
