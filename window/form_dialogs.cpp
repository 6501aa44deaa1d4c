/*
 * Shows the file, message and modal dialogs through Qt, and answers in the user's place where the
 * platform shows no windows. The QtFormDialogs methods first ask NoDisplay, Open and Save doing so
 * through Browse. Browse also turns the "description|pattern" filter into Qt's form. The platform
 * name is known only once the application object exists, so that has to be made before any of
 * these calls.
 */
#include "window/form_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTranslator>
#include <cstdio>

namespace zelko {

bool NoDisplay() {
  QString platform = QGuiApplication::platformName();
  return platform == "offscreen" || platform == "minimal";
}

// Takes the parts in pairs, so a last description without a pattern is dropped and an empty filter
// gives an empty result. Lower and upper case copies are added only where they differ:
// "MIF|*.Mif;*.TXT" becomes "MIF (*.Mif *.TXT *.mif *.txt *.MIF *.TXT)".
QString ToQtNameFilters(const QString& filter) {
  QStringList parts = filter.split('|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Qt separates the patterns of one filter with blanks, the Win32 dialogs with ";".
    QString pattern = parts[i + 1].replace(';', ' ');
    QStringList patterns{pattern};
    if (pattern.toLower() != pattern) patterns << pattern.toLower();
    if (pattern.toUpper() != pattern) patterns << pattern.toUpper();
    out << parts[i] + " (" + patterns.join(' ') + ")";
  }
  return out.join(";;");
}

namespace {

std::optional<QString> Browse(QWidget* parent, const QString& filter, const QString& folder,
                              QFileDialog::AcceptMode mode) {
  if (NoDisplay()) return std::nullopt;
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  // Opening needs a file that is there; saving must also take a name that does not exist yet.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setNameFilter(ToQtNameFilters(filter));
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (mode == QFileDialog::AcceptSave) dialog.setDefaultSuffix("sim");  // "out" saves out.sim
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

}  // namespace

bool InstallJapaneseDialogs(QApplication& app) {
  // Owned by the application for its lifetime.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::Japanese), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Nothing was loaded, so the object is freed now instead of staying with the application until
    // its end.
    delete translator;
    return false;
  }
  app.installTranslator(translator);
  return true;
}

std::optional<QString> QtFormDialogs::Open(QWidget* parent, const QString& filter,
                                           const QString& folder) {
  return Browse(parent, filter, folder, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFormDialogs::Save(QWidget* parent, const QString& filter,
                                           const QString& folder) {
  return Browse(parent, filter, folder, QFileDialog::AcceptSave);
}

void QtFormDialogs::Message(QWidget* parent, const QString& text) {
  if (NoDisplay()) {
    // The temporary byte array lives until the whole call is done, so the pointer from constData()
    // stays valid while it prints.
    std::fprintf(stderr, "zelko: %s\n", text.toUtf8().constData());
    return;
  }
  QMessageBox::information(parent, QApplication::applicationName(), text);
}

void QtFormDialogs::Error(QWidget* parent, const QString& text) {
  if (NoDisplay()) {
    std::fprintf(stderr, "zelko: %s\n", text.toUtf8().constData());
    return;
  }
  QMessageBox::critical(parent, QApplication::applicationName(), text);
}

bool QtFormDialogs::Ask(QWidget* parent, const QString& text) {
  if (NoDisplay()) return false;  // no one to answer: nothing is stopped on a guess
  // No is the preselected button, and any result other than Yes counts as No.
  return QMessageBox::question(parent, QApplication::applicationName(), text,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

void QtFormDialogs::Exec(QDialog& dialog) {
  if (NoDisplay()) return;  // no one to fill it in: as if cancelled
  dialog.exec();
}

}  // namespace zelko
