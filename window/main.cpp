// zelko: the window, and batch mode with "-M".
#include <QApplication>
#include <QTimer>

#include <clocale>
#include <iostream>
#include <optional>

#include "app/settings.h"
#include "app/window_start.h"
#include "platform/aside_files.h"
#include "platform/large_pages.h"
#include "window/form_dialogs.h"
#include "window/qt_environment.h"
#include "window/zelko_form.h"

int main(int argc, char** argv) {
  zelko::ReturnFreedBlocksToTheSystem();
  zelko::TakeBackAsideFilesOnInterrupt();
  std::vector<std::string> params(argv + 1, argv + argc);
  const std::string settings_file = zelko::ProgramSettingsFile();
  if (std::optional<int> status =
          zelko::AnswerBeforeWindow(params, settings_file, zelko::DiskFiles(), std::cout,
                                    std::cerr, zelko::UserLanguage()))
    return *status;
  const bool batch = !params.empty() && params[0] == "-M";
  zelko::PrepareQtEnvironment(batch);

  QApplication app(argc, argv);
  // Qt takes the user's locale for the C library too; the workbook's library prints its figures
  // with printf, which must write "1234.5" in every locale.
  std::setlocale(LC_NUMERIC, "C");
  app.setApplicationName("Zelko");
  zelko::InstallJapaneseDialogs(app);
  zelko::QtFormDialogs dialogs;
  zelko::TZelkoF form(params, zelko::SettingsFile(settings_file, zelko::DiskFiles()), dialogs);
  form.show();
  // Activation is up to the window system; batch mode must start even where none comes.
  if (batch) QTimer::singleShot(0, &form, [&form] { form.FormActivate(); });
  int rc = app.exec();
  return rc != 0 ? rc : form.ExitCode();
}
