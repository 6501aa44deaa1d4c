// The main window's behaviour, whatever toolkit draws it: loading the fields from the settings
// file, the browse buttons, the check box rule, the convert command with its refusal of a
// second run, batch mode ("-M") and the exit status. A run works on a thread of its own while
// the window's thread keeps the window alive, shows the run's progress and may stop it.
#pragma once

#include <array>

#include <string>
#include <vector>

#include "app/convert.h"
#include "app/form_view.h"
#include "app/loaded_text.h"
#include "app/run_relay.h"
#include "app/settings.h"

namespace zelko {

class ZelkoForm {
 public:
  static constexpr char kCaption[] = "Simaファイルを作成します";
  // The dialogs' file types, in the window's language.
  static constexpr char kMifFilter[] = "MIF ファイル (*.mif)|*.MIF|すべてのファイル (*.*)|*.*";
  // The parcel field also takes a registry map sheet or a zip of sheets.
  static constexpr char kParcelFilter[] =
      "MIF ファイル (*.mif)|*.MIF|地図XML (*.xml, *.zip)|*.XML;*.ZIP|すべてのファイル (*.*)|*.*";
  static constexpr char kSimaFilter[] = "SIMA ファイル (*.sim)|*.SIM|すべてのファイル (*.*)|*.*";
  // Asked when the window is closed during a run.
  static constexpr char kStopQuestion[] =
      "変換中です。変換を中止して閉じますか？\n"
      "中止すると、出力ファイルはどれも変換を始める前のまま残ります。";

  // `params` are the command-line parameters after the program name, as given; every file the
  // form and its runs touch is in `files`.
  ZelkoForm(FormView& view, SettingsFile settings, std::vector<std::string> params,
            FileSystem& files);

  // Event handlers: the window's, then one per control (参照 beside each file field, 閉じる,
  // 設定, 変換, the check box 属性の座標値を使用する).
  void FormCreate();
  void FormActivate();
  void BrowseParcels();
  void BrowsePoints();
  void BrowseControls();
  void BrowseSima();
  void Close();
  // The options dialog; the values the user accepts are this window's runs' and are written to
  // the settings file at once, each changed key, for batch mode and the next start.
  void Options();
  void Convert();
  void UseAttrXYClick();
  // The window is being closed (閉じる, the close box, the end of batch mode): true when it may
  // close now. During a run the user is asked whether to stop it; if so, the run stops and the
  // window closes once it has.
  bool FormClose();

  // The thirteen run values as the controls hold them. Throws ZelkoError for a column name or
  // title that Shift-JIS cannot hold.
  RunValues ValuesFromControls() const;

  // 1 after a batch run that ended with an error, else 0.
  int ExitCode() const { return exit_code_; }
  bool RunInProgress() const { return running_; }
  bool BatchMode() const { return !params_.empty() && params_[0] == "-M"; }

 private:
  void LoadValues(const RunValues& v);
  void Browse(FormControl edit, const char* filter, bool save);
  // Runs a conversion; an error that ended it has already been shown, unless the user stopped
  // the run.
  ConvertResult RunCommand(ConvertMode mode);
  // The run on its own thread; meanwhile the window repaints, shows progress and takes clicks.
  ConvertResult RunInBackground(const RunValues& values, ConvertMode mode);
  // What the window's thread does while it waits for the run.
  void PollRun();
  // Every control but 閉じる, during a run of the convert command; the check box rule after it.
  void EnableForEditing(bool enabled);

  FormView& view_;
  std::vector<std::string> params_;
  FileSystem& files_;
  RunRelay relay_;  // before converter_, which reports to it
  Converter converter_;
  std::array<LoadedText, static_cast<size_t>(FormControl::kCount)> loaded_;
  RunValues settings_;  // as loaded: the values of the settings keys without a control
  bool running_ = false;
  bool batch_started_ = false;
  bool closing_ = false;  // the user asked to stop the run and close
  int exit_code_ = 0;
};

}  // namespace zelko
