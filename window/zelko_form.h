// The main window ZelkoF and batch mode: one fixed dialog in which the user names the three
// MapInfo inputs, the SIMA file, the title and the attribute columns, and starts a conversion.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/convert.h"
#include "app/settings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelko {

class BusyPanel;
class FormDialogs;
class FormObserver;

class TZelkoF : public QWidget {
 public:
  // `params` are the command-line parameters after the program name, as given; `settings` is
  // the file the fields are loaded from and saved to.
  TZelkoF(std::vector<std::string> params, SettingsFile settings, FormDialogs& dialogs);
  ~TZelkoF() override;

  // Event handlers.
  void FormCreate();
  void FormActivate();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void CheckBox1Click();

  // Exit status for the program: 1 after a batch run that ended with an error, else 0.
  int ExitCode() const { return exit_code_; }
  bool RunInProgress() const { return running_; }

  // Shows or hides the busy panel over the input group, as a run does.
  void ShowBusyPanel(bool show);

  // The thirteen run values as the controls hold them.
  RunValues ValuesFromControls() const;

  QGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10,
      *Label11, *Label12;
  QLineEdit *eFudeName, *eFTenName, *eZTenName, *eXFName, *eYFName, *eOoazaFName, *eKoazaFName,
      *eKakuFName, *eFTenFName, *eZTenFName, *eSimaName, *eTitle;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6;
  QCheckBox* CheckBox1;
  BusyPanel* pExec;

  // What the browse buttons set on their dialogs.
  QString OpenDialog1Filter, SaveDialog1Filter;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void LoadValues(const RunValues& v);
  void Browse(QLineEdit* field, bool save);
  // Runs a conversion; false when an error ended it (already shown).
  bool Convert(ConvertMode mode);

  std::vector<std::string> params_;
  FormDialogs& dialogs_;
  std::unique_ptr<FormObserver> observer_;
  Converter converter_;
  bool running_ = false;
  bool batch_started_ = false;
  bool closing_ = false;
  int exit_code_ = 0;
};

}  // namespace zelko
