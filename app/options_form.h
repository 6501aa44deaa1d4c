// The options dialog's behaviour, whatever toolkit draws it: it shows a run's values of the
// settings keys that the main window has no field for, keeps the area table's fields usable only
// with the area table, and gives back the values only once they pass the checks a run makes of
// them, so that what the dialog accepts a run accepts too.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/loaded_text.h"
#include "app/options_layout.h"
#include "app/run_values.h"

namespace zelko {

// What OptionsForm needs of a toolkit's dialog. Texts are UTF-8.
class OptionsView {
 public:
  virtual ~OptionsView() = default;
  virtual std::string Text(OptionsControl edit) const = 0;
  virtual void SetText(OptionsControl edit, const std::string& utf8) = 0;
  virtual bool Checked(OptionsControl box) const = 0;
  virtual void SetChecked(OptionsControl box, bool checked) = 0;
  // The index of the chosen entry of a drop-down list.
  virtual int Choice(OptionsControl list) const = 0;
  virtual void SetChoice(OptionsControl list, int index) = 0;
  virtual void Enable(OptionsControl control, bool enabled) = 0;
  // As FormView::BrowseOpen and BrowseSave.
  virtual std::optional<std::string> BrowseOpen(const std::string& filter,
                                                const std::string& folder) = 0;
  virtual std::optional<std::string> BrowseSave(const std::string& filter,
                                                const std::string& folder) = 0;
  // Why the values cannot be accepted; the dialog stays open.
  virtual void ShowError(const std::string& utf8) = 0;
};

// The dialog's caption, which tells the program's version too: "設定（Zelko 1.2.0）".
std::string OptionsCaption();

class OptionsForm {
 public:
  static constexpr char kCsvFilter[] = "CSV ファイル (*.csv)|*.CSV|すべてのファイル (*.*)|*.*";
  static constexpr char kCommonPointsFilter[] =
      "共通点 (*.sim, *.csv)|*.SIM;*.CSV|すべてのファイル (*.*)|*.*";

  // The dialog opened on `current`, a run's values.
  OptionsForm(OptionsView& view, RunValues current);

  // Event handlers: the dialog's creation, the check box 面積表を書く, each 参照 (a file to read,
  // or the MIF/MID pairs to write), OK.
  void Create();
  void AreaTableClick();
  void Browse(OptionsControl button);
  // The values as the controls hold them (the rest as opened), or nullopt after an error box
  // that says which value is wrong.
  std::optional<RunValues> Accept();

 private:
  RunValues Values() const;

  OptionsView& view_;
  RunValues current_;
  std::array<LoadedText, static_cast<size_t>(OptionsControl::kCount)> loaded_;
};

}  // namespace zelko
