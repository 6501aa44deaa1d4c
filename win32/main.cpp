// zelko.exe: the window, and batch mode with "-M".
#include "app/settings.h"
#include "platform/aside_files.h"
#include "platform/command_line.h"
#include "platform/large_pages.h"
#include "win32/zelko_window.h"

#include <commctrl.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  zelko::ReturnFreedBlocksToTheSystem();
  zelko::TakeBackAsideFilesOnInterrupt();  // a batch run's console closed, a logoff
  InitCommonControls();
  zelko::win32::ZelkoWindow window(
      instance, zelko::CommandLineArgs(0, nullptr),
      zelko::SettingsFile(zelko::ProgramSettingsFile(), zelko::DiskFiles()));
  return window.Run(show);
}
