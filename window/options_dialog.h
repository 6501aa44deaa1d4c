// The Qt view of the options dialog: it builds the controls from the options layout and
// forwards their events to OptionsForm.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "app/options_form.h"
#include "app/options_layout.h"

namespace zelko {

class FormDialogs;

class QtOptionsDialog : public QDialog, public OptionsView {
 public:
  QtOptionsDialog(QWidget* parent, const RunValues& current, FormDialogs& dialogs);

  // The values accepted with OK, or nullopt until then.
  const std::optional<RunValues>& Result() const { return result_; }

  // OptionsView.
  std::string Text(OptionsControl edit) const override;
  void SetText(OptionsControl edit, const std::string& utf8) override;
  bool Checked(OptionsControl box) const override;
  void SetChecked(OptionsControl box, bool checked) override;
  int Choice(OptionsControl list) const override;
  void SetChoice(OptionsControl list, int index) override;
  void Enable(OptionsControl control, bool enabled) override;
  std::optional<std::string> BrowseOpen(const std::string& filter,
                                        const std::string& folder) override;
  std::optional<std::string> BrowseSave(const std::string& filter,
                                        const std::string& folder) override;
  void ShowError(const std::string& utf8) override;

 private:
  QWidget* Widget(OptionsControl control) const;

  std::array<QWidget*, kOptionsControls> controls_{};  // by layout index
  FormDialogs& dialogs_;
  OptionsForm form_;
  std::optional<RunValues> result_;
};

}  // namespace zelko
