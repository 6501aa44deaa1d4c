// zelko.exe: the window, and batch mode with "-M".
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/window_start.h"
#include "platform/aside_files.h"
#include "platform/command_line.h"
#include "platform/large_pages.h"
#include "win32/zelko_window.h"

#include <commctrl.h>

// Does the process-wide preparation first, then lets the command line be answered without a
// window, and builds the window only when that gives no exit status.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  zelko::ReturnFreedBlocksToTheSystem();
  zelko::TakeBackAsideFilesOnInterrupt();  // a batch run's console closed, a logoff
  const std::vector<std::string> params = zelko::CommandLineArgs(0, nullptr);
  const std::string settings_file = zelko::ProgramSettingsFile();
  // Comes before the call below, which is handed std::cout and std::cerr to write to.
  zelko::UseCallersConsole();
  if (std::optional<int> status =
          zelko::AnswerBeforeWindow(params, settings_file, zelko::DiskFiles(), std::cout,
                                    std::cerr, zelko::UserLanguage()))
    return *status;
  InitCommonControls();
  // Reads the same settings file as the windowless path; the constructor finishes the controls
  // before Run shows them.
  zelko::win32::ZelkoWindow window(instance, params,
                                   zelko::SettingsFile(settings_file, zelko::DiskFiles()));
  return window.Run(show);
}
