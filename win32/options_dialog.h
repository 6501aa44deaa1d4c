// The Win32 view of the options dialog: a modal window over the main one, its controls built
// from the options layout at the main window's DPI; every event goes to OptionsForm.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <array>
#include <optional>

#include "app/options_form.h"
#include "app/options_layout.h"

namespace zelko::win32 {

class OptionsDialog : public OptionsView {
 public:
  // Created hidden, filled from `current`, centred over `owner`.
  OptionsDialog(HINSTANCE instance, HWND owner, const RunValues& current, UINT dpi);
  ~OptionsDialog() override;
  OptionsDialog(const OptionsDialog&) = delete;
  OptionsDialog& operator=(const OptionsDialog&) = delete;

  // Shows the dialog, the owner disabled, until OK with values that pass, キャンセル or the
  // close box: the accepted values, or nullopt.
  std::optional<RunValues> RunModal();

  HWND Handle() const { return hwnd_; }
  HWND Control(int index) const { return controls_[static_cast<size_t>(index)]; }
  // A click on the control, as the user gives it.
  void Click(OptionsControl control);
  bool Done() const { return done_; }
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
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  HWND ControlOf(OptionsControl control) const;
  void OnCommand(OptionsControl control);

  HWND owner_;
  HWND hwnd_ = nullptr;
  std::array<HWND, kOptionsControls> controls_{};
  HFONT font_ = nullptr;
  OptionsForm form_;
  std::optional<RunValues> result_;
  bool done_ = false;
};

// The open dialog of Win32 for one file: "description|pattern|…" filters, opened in `folder`,
// adding `default_extension` (without the dot; nullptr: none) to a name typed without one.
std::optional<std::string> BrowseFile(HWND owner, const std::string& filter,
                                      const std::string& folder, bool save,
                                      const wchar_t* default_extension);

}  // namespace zelko::win32
