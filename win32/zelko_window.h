// The Win32 view of the form: one fixed dialog-style window drawn with the wide-character API,
// its controls built from the layout table and scaled to the monitor's DPI; every event goes to
// ZelkoForm.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/form_view.h"
#include "win32/layout.h"

namespace zelko::win32 {

class ZelkoWindow : public FormView {
 public:
  ZelkoWindow(HINSTANCE instance, std::vector<std::string> params, SettingsFile settings);
  ~ZelkoWindow() override;
  ZelkoWindow(const ZelkoWindow&) = delete;
  ZelkoWindow& operator=(const ZelkoWindow&) = delete;

  // Shows the window and runs the message loop until it is closed; returns the exit status.
  int Run(int show);

  HWND Handle() const { return hwnd_; }
  // The control of layout entry `index`, and the busy panel.
  HWND Control(int index) const { return controls_[static_cast<size_t>(index)]; }
  HWND BusyPanel() const { return busy_; }
  UINT Dpi() const { return dpi_; }
  ZelkoForm& Form() { return form_; }

  // FormView.
  std::string Text(FormControl edit) const override;
  void SetText(FormControl edit, const std::string& utf8) override;
  bool Checked() const override;
  void SetChecked(bool checked) override;
  void Enable(FormControl control, bool enabled) override;
  std::string Caption() const override;
  void SetCaption(const std::string& utf8) override;
  void ProcessMessages() override;
  std::optional<std::string> BrowseOpen(const std::string& filter,
                                        const std::string& folder) override;
  std::optional<std::string> BrowseSave(const std::string& filter,
                                        const std::string& folder) override;
  std::optional<RunValues> ShowOptions(const RunValues& current) override;
  void ShowError(const std::string& utf8) override;
  void ReportToCaller(const std::string& utf8) override;
  void ShowMessage(const std::string& utf8) override;
  bool Ask(const std::string& utf8) override;
  void ShowBusy() override;
  void HideBusy() override;
  void ShowBusyProgress(const std::string& utf8) override;
  // The progress line the busy panel shows.
  const std::wstring& BusyProgress() const { return busy_progress_; }
  void CloseWindow() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK BusyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void PaintBusy(HWND panel);
  void CreateControls();
  // Places every control for the current DPI and gives it the font of that size.
  void Layout();
  void MakeFonts();
  int Scale(int v) const { return MulDiv(v, static_cast<int>(dpi_), 96); }
  HWND ControlOf(FormControl control) const;
  void OnCommand(int index);
  std::optional<std::string> Browse(const std::string& filter, const std::string& folder,
                                    bool save);

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  HWND busy_ = nullptr;
  std::array<HWND, kFormControls> controls_{};
  HFONT font_ = nullptr;
  HFONT busy_font_ = nullptr;
  HFONT progress_font_ = nullptr;
  std::wstring busy_progress_;
  UINT dpi_ = 96;
  ZelkoForm form_;
};

}  // namespace zelko::win32
