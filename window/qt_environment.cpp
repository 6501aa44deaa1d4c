/*
 * Fills in environment variables that Qt reads while the application object is made, leaving those
 * already set alone.
 */
#include "window/qt_environment.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>
#include <string>

#include "platform/runtime_folder.h"

namespace zelko {

void PrepareQtEnvironment(bool batch) {
  // A variable set to an empty string still counts as set.
  if (batch && std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr)
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    std::string folder = UserRuntimeFolder();
    if (!folder.empty()) qputenv("XDG_RUNTIME_DIR", QByteArray(folder.c_str()));
  }
}

}  // namespace zelko
