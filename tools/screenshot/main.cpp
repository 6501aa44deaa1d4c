// zelko-screenshot: renders the main window (with --busy: as during a run; with --options: the
// options dialog), filled from the settings file next to this program (defaults when there is
// none), into a PNG file. For the README and for reviewing the layout.
#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <string>

#include "app/settings.h"
#include "window/form_dialogs.h"
#include "window/options_dialog.h"
#include "window/qt_environment.h"
#include "window/zelko_form.h"

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[2] : "";
  if (argc != 2 && mode != "--busy" && mode != "--options") {
    std::fprintf(stderr, "Usage: zelko-screenshot FILE.png [--busy|--options]\n");
    return 2;
  }
  zelko::PrepareQtEnvironment(false);
  QApplication app(argc, argv);
  zelko::QtFormDialogs dialogs;
  const zelko::SettingsFile settings(zelko::ProgramSettingsFile(), zelko::DiskFiles());
  zelko::TZelkoF form({}, settings, dialogs);
  form.show();
  if (mode == "--busy") {
    form.ShowBusyPanel(true);
    form.ShowBusyProgress("筆界点の結合 42%");
  }
  zelko::QtOptionsDialog options(&form, settings.LoadSettings(), dialogs);
  QWidget& shown = mode == "--options" ? static_cast<QWidget&>(options) : form;
  shown.show();
  QApplication::processEvents();
  if (!shown.grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "zelko-screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
