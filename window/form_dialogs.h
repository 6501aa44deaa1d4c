// The dialogs the window opens: the browse dialogs behind the 参照 buttons, the message boxes
// and the options dialog. Replaceable, so that tests can answer them.
#pragma once

#include <QString>
#include <optional>

class QApplication;
class QDialog;
class QWidget;

namespace zelko {

class FormDialogs {
 public:
  virtual ~FormDialogs() = default;
  // `filter` is in the form "description|pattern|description|pattern". The chosen full file
  // name, or nullopt when the user cancels.
  // `folder`: where the dialog opens (empty: the toolkit's choice).
  virtual std::optional<QString> Open(QWidget* parent, const QString& filter,
                                      const QString& folder) = 0;
  virtual std::optional<QString> Save(QWidget* parent, const QString& filter,
                                      const QString& folder) = 0;
  // A message with one OK button.
  virtual void Message(QWidget* parent, const QString& text) = 0;
  // The text of an error that ended a command.
  virtual void Error(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool Ask(QWidget* parent, const QString& text) = 0;
  // A dialog of the window's own (the options), modal until it is closed.
  virtual void Exec(QDialog& dialog) = 0;
};

// The toolkit's own dialogs. Where no display shows them (the offscreen platform), messages go
// to standard error and browsing is cancelled, so that nothing waits for a click.
class QtFormDialogs : public FormDialogs {
 public:
  std::optional<QString> Open(QWidget* parent, const QString& filter,
                              const QString& folder) override;
  std::optional<QString> Save(QWidget* parent, const QString& filter,
                              const QString& folder) override;
  void Message(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;
  bool Ask(QWidget* parent, const QString& text) override;
  void Exec(QDialog& dialog) override;
};

// The toolkit's own texts (file dialogs, buttons of message boxes) in Japanese, as the window
// is; false where the translations are not installed.
bool InstallJapaneseDialogs(QApplication& app);

// True where windows are not shown to anyone.
bool NoDisplay();

// "MIF ファイル (*.mif)|*.MIF|..." as a Qt name filter list. Patterns match either case, as they
// do on the file systems the filters were written for.
QString ToQtNameFilters(const QString& filter);

}  // namespace zelko
