// The main window ZelkoF and batch mode: one fixed dialog in which the user names the three
// MapInfo inputs, the SIMA file, the title and the attribute columns, and starts a conversion.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "app/form.h"
#include "app/form_layout.h"
#include "app/form_view.h"
#include "app/settings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelko {

class BusyPanel;
class FormDialogs;

// The Qt view of the form: it builds the controls and forwards their events to ZelkoForm.
class TZelkoF : public QWidget, public FormView {
 public:
  // `params` are the command-line parameters after the program name, as given.
  TZelkoF(std::vector<std::string> params, SettingsFile settings, FormDialogs& dialogs);
  ~TZelkoF() override;

  // Event handlers, as a click would call them.
  void FormActivate() { form_.FormActivate(); }
  void Convert() { form_.Convert(); }
  void Options() { form_.Options(); }
  void Close() { form_.Close(); }

  int ExitCode() const { return form_.ExitCode(); }
  bool RunInProgress() const { return form_.RunInProgress(); }

  // Shows or hides the busy panel over the input group, as a run does.
  void ShowBusyPanel(bool show);

  // FormView.
  std::string Text(FormControl edit) const override;
  void SetText(FormControl edit, const std::string& utf8) override;
  bool Checked() const override;
  void SetChecked(bool checked) override;
  void Enable(FormControl control, bool enabled) override;
  std::string Caption() const override;
  void SetCaption(const std::string& utf8) override;
  std::optional<std::string> BrowseOpen(const std::string& filter,
                                        const std::string& folder) override;
  std::optional<std::string> BrowseSave(const std::string& filter,
                                        const std::string& folder) override;
  std::optional<RunValues> ShowOptions(const RunValues& current) override;
  void ShowError(const std::string& utf8) override;
  void ReportToCaller(const std::string& utf8) override;
  void CloseWindow() override;
  void ShowBusy() override;
  void HideBusy() override;
  void ShowBusyProgress(const std::string& utf8) override;
  void ProcessMessages() override;
  void ShowMessage(const std::string& utf8) override;
  bool Ask(const std::string& utf8) override;

  QGroupBox *InputGroup, *OutputGroup, *FieldsGroup;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10,
      *Label11, *Label12;
  QLineEdit *eFudeName, *eFTenName, *eZTenName, *eXFName, *eYFName, *eOoazaFName, *eKoazaFName,
      *eKakuFName, *eFTenFName, *eZTenFName, *eSimaName, *eTitle;
  QPushButton *BrowseParcelsButton, *BrowsePointsButton, *BrowseControlsButton, *BrowseSimaButton,
      *CloseButton, *OptionsButton, *ConvertButton;
  QCheckBox* UseAttrXYBox;
  BusyPanel* pExec;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  QWidget* Widget(FormControl control) const;
  QLineEdit* Edit(FormControl edit) const;

  std::array<QWidget*, kFormControls> controls_{};  // by layout index
  FormDialogs& dialogs_;
  ZelkoForm form_;
};

}  // namespace zelko
