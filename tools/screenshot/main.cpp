// zelko-screenshot: renders the main window (with --busy: as during a run), filled from the
// settings file next to this program (defaults when there is none), into a PNG file. For the README
// and for reviewing the layout.
#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <string>

#include "app/settings.h"
#include "window/form_dialogs.h"
#include "window/qt_environment.h"
#include "window/zelko_form.h"

int main(int argc, char** argv) {
  const bool busy = argc == 3 && std::string(argv[2]) == "--busy";
  if (argc != 2 && !busy) {
    std::fprintf(stderr, "Usage: zelko-screenshot FILE.png [--busy]\n");
    return 2;
  }
  zelko::PrepareQtEnvironment(false);
  QApplication app(argc, argv);
  zelko::QtFormDialogs dialogs;
  zelko::TZelkoF form({}, zelko::SettingsFile(zelko::ProgramSettingsFile(), zelko::DiskFiles()),
                      dialogs);
  form.show();
  if (busy) {
    form.ShowBusyPanel(true);
    form.ShowBusyProgress("筆界点の結合 42%");
  }
  QApplication::processEvents();
  if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "zelko-screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
