// What the form logic needs of a window toolkit: the controls' texts and states, the browse
// dialogs, the options dialog, message, question and error boxes, the busy panel, a chance to
// repaint, closing. The Qt window and the Win32 window each implement it; tests fake it. It is
// used from the window's own thread only: a run reports through a RunRelay.
#pragma once

#include <optional>
#include <string>

#include "app/run_values.h"

namespace zelko {

// The controls a run reads or batch mode disables, in the order batch mode disables them.
enum class FormControl {
  kBrowseParcels,
  kBrowsePoints,
  kBrowseControls,
  kBrowseSima,
  kClose,
  kConvert,
  kUseAttrXY,
  kFudeName,
  kFTenName,
  kZTenName,
  kXFName,
  kYFName,
  kSimaName,
  kOoazaFName,
  kKoazaFName,
  kKakuFName,
  kFTenFName,
  kZTenFName,
  kTitle,
  kOptions,
  kCount
};

class FormView {
 public:
  virtual ~FormView() = default;
  // An edit's text, UTF-8 (only the twelve edits have one).
  virtual std::string Text(FormControl edit) const = 0;
  virtual void SetText(FormControl edit, const std::string& utf8) = 0;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
  virtual void Enable(FormControl control, bool enabled) = 0;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& utf8) = 0;
  // Process pending window messages now: the window repaints, moves, takes clicks.
  virtual void ProcessMessages() = 0;
  // The busy panel over the input fields, and the progress it shows (UTF-8; empty: none).
  virtual void ShowBusy() = 0;
  virtual void HideBusy() = 0;
  virtual void ShowBusyProgress(const std::string& utf8) = 0;
  // A modal message with one OK button (UTF-8).
  virtual void ShowMessage(const std::string& utf8) = 0;
  // A modal question with Yes and No buttons (UTF-8); true for Yes.
  virtual bool Ask(const std::string& utf8) = 0;
  // `filter` is "description|pattern|description|pattern"; the dialog opens in `folder` (UTF-8;
  // empty: where the toolkit opens it). The chosen full file name (UTF-8), or nullopt when the
  // user cancels.
  virtual std::optional<std::string> BrowseOpen(const std::string& filter,
                                                const std::string& folder) = 0;
  virtual std::optional<std::string> BrowseSave(const std::string& filter,
                                                const std::string& folder) = 0;
  // The options dialog, modal, opened on `current`: the values the user accepted (the dialog has
  // checked them), or nullopt when the user cancels.
  virtual std::optional<RunValues> ShowOptions(const RunValues& current) = 0;
  // The text of an error that ended a command, in a message box.
  virtual void ShowError(const std::string& utf8) = 0;
  // The error that ended a batch run, for the program that called it: on standard error, never
  // in a box, which would keep the caller waiting for a person.
  virtual void ReportToCaller(const std::string& utf8) = 0;
  virtual void CloseWindow() = 0;
};

}  // namespace zelko
