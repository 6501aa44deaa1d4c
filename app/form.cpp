#include "app/form.h"

#include <optional>

#include "app/run_report.h"

#include "platform/background_task.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/file_names.h"

namespace zelko {

ZelkoForm::ZelkoForm(FormView& view, SettingsFile settings, std::vector<std::string> params,
                     FileSystem& files)
    : view_(view),
      params_(std::move(params)),
      files_(files),
      converter_(std::move(settings), relay_, files) {}

void ZelkoForm::LoadValues(const RunValues& v) {
  auto text = [this](FormControl edit, const std::string& bytes) {
    view_.SetText(edit, loaded_[static_cast<size_t>(edit)].Load(bytes));
  };
  view_.SetText(FormControl::kFudeName, v.FudeName);
  view_.SetText(FormControl::kFTenName, v.FTenName);
  view_.SetText(FormControl::kZTenName, v.ZTenName);
  text(FormControl::kOoazaFName, v.OoazaFName);
  text(FormControl::kKoazaFName, v.KoazaFName);
  text(FormControl::kKakuFName, v.KakuFName);
  text(FormControl::kFTenFName, v.FTenFName);
  text(FormControl::kZTenFName, v.ZTenFName);
  view_.SetChecked(v.UseAttrXY);
  text(FormControl::kXFName, v.XFName);
  text(FormControl::kYFName, v.YFName);
  view_.SetText(FormControl::kSimaName, v.SimaName);
  text(FormControl::kTitle, v.Title);
  settings_ = v;  // what has no control is run as loaded
}

RunValues ZelkoForm::ValuesFromControls() const {
  auto sjis = [this](FormControl edit) {
    return loaded_[static_cast<size_t>(edit)].Bytes(view_.Text(edit));
  };
  RunValues v = settings_;
  v.FudeName = view_.Text(FormControl::kFudeName);
  v.FTenName = view_.Text(FormControl::kFTenName);
  v.ZTenName = view_.Text(FormControl::kZTenName);
  v.SimaName = view_.Text(FormControl::kSimaName);
  v.OoazaFName = sjis(FormControl::kOoazaFName);
  v.KoazaFName = sjis(FormControl::kKoazaFName);
  v.KakuFName = sjis(FormControl::kKakuFName);
  v.FTenFName = sjis(FormControl::kFTenFName);
  v.ZTenFName = sjis(FormControl::kZTenFName);
  v.UseAttrXY = view_.Checked();
  v.XFName = sjis(FormControl::kXFName);
  v.YFName = sjis(FormControl::kYFName);
  v.Title = sjis(FormControl::kTitle);
  return v;
}

void ZelkoForm::FormCreate() {
  LoadValues(converter_.Settings().LoadSettings());
  UseAttrXYClick();
}

void ZelkoForm::UseAttrXYClick() {
  bool on = view_.Checked();
  view_.Enable(FormControl::kXFName, on);
  view_.Enable(FormControl::kYFName, on);
}

void ZelkoForm::Browse(FormControl edit, const char* filter, bool save) {
  // In the folder of the file the field names, where that folder is there.
  std::string folder = ExtractFileDir(view_.Text(edit));
  if (!folder.empty() && !files_.IsFolder(folder)) folder.clear();
  std::optional<std::string> chosen =
      save ? view_.BrowseSave(filter, folder) : view_.BrowseOpen(filter, folder);
  if (chosen) view_.SetText(edit, *chosen);
}

void ZelkoForm::BrowseParcels() {
  Browse(FormControl::kFudeName, kParcelFilter, false);
}
void ZelkoForm::BrowsePoints() {
  Browse(FormControl::kFTenName, kMifFilter, false);
}
void ZelkoForm::BrowseControls() {
  Browse(FormControl::kZTenName, kMifFilter, false);
}
void ZelkoForm::BrowseSima() {
  Browse(FormControl::kSimaName, kSimaFilter, true);
}
void ZelkoForm::Options() {
  if (running_) return;
  std::optional<RunValues> chosen = view_.ShowOptions(settings_);
  if (!chosen) return;
  const RunValues before = settings_;
  settings_ = *chosen;
  try {
    converter_.Settings().SaveOptions(before, settings_);
  } catch (const ZelkoError& e) {  // the window's runs use them all the same
    view_.ShowError(e.what());
  }
}

void ZelkoForm::Close() {
  if (FormClose()) view_.CloseWindow();
}

bool ZelkoForm::FormClose() {
  if (!running_) return true;
  if (closing_) return false;  // asked already; the run is stopping
  if (view_.Ask(kStopQuestion)) {
    closing_ = true;
    relay_.RequestStop();
  }
  return false;
}

void ZelkoForm::EnableForEditing(bool enabled) {
  for (int c = 0; c < static_cast<int>(FormControl::kCount); ++c)
    if (static_cast<FormControl>(c) != FormControl::kClose)
      view_.Enable(static_cast<FormControl>(c), enabled);
  if (enabled) UseAttrXYClick();
}

void ZelkoForm::PollRun() {
  view_.ProcessMessages();
  if (std::optional<std::string> progress = relay_.TakeProgress())
    view_.ShowBusyProgress(*progress);
  for (const std::string& message : relay_.TakeMessages()) view_.ShowMessage(message);
}

ConvertResult ZelkoForm::RunInBackground(const RunValues& values, ConvertMode mode) {
  running_ = true;
  // Batch mode has disabled every control already; a field edited during a run would look as
  // if it had been used.
  if (mode == ConvertMode::kInteractive) EnableForEditing(false);
  view_.ShowBusyProgress("");
  view_.ShowBusy();
  view_.ProcessMessages();
  ConvertResult result;
  {
    BackgroundTask run(
        [&](const std::atomic<bool>&) { result = converter_.Convert(values, mode); });
    run.Wait([this] { PollRun(); });
  }
  for (const std::string& message : relay_.TakeMessages()) view_.ShowMessage(message);
  view_.HideBusy();
  if (mode == ConvertMode::kInteractive) EnableForEditing(true);
  running_ = false;
  return result;
}

ConvertResult ZelkoForm::RunCommand(ConvertMode mode) {
  ConvertResult result;
  relay_.Reset();
  const bool batch = mode == ConvertMode::kBatch;
  try {
    if (batch) converter_.Settings().WriteRunError("");
    std::optional<RunValues> values;
    try {
      values = ValuesFromControls();
    } catch (const ZelkoError&) {  // a field that Shift-JIS cannot hold
      Converter::RefuseRun(converter_.Settings(), mode);
      throw;
    }
    result = RunInBackground(*values, mode);
  } catch (const ZelkoError& e) {  // that field, or the status write
    result.error = e.what();
  }
  // A run the user stopped on the way out needs no error box; a batch run's caller gets the
  // error in the settings file and on standard error instead of a box that waits for a person.
  if (result.ok || relay_.StopRequested()) return result;
  if (!batch) {
    view_.ShowError(result.error);
    return result;
  }
  view_.ReportToCaller(result.error);
  try {
    converter_.Settings().WriteRunError(result.error);
  } catch (const ZelkoError& e) {  // the settings file cannot be written: the exit status tells
    view_.ReportToCaller(e.what());
  }
  return result;
}

void ZelkoForm::Convert() {
  if (running_) return;  // one run at a time; clicks during a run are ignored
  ConvertResult result = RunCommand(ConvertMode::kInteractive);
  if (closing_) {  // the user chose to stop the run and close
    view_.CloseWindow();
    return;
  }
  if (!result.ok) return;
  // "終了" stays the first line; what was read and written, and what the user should know of
  // the data, follow it, so that a run that read nothing does not look like a good one.
  std::string message = "終了\n" + RunReport(result, Language::kJapanese, ReportFor::kWindow);
  for (const std::string& notice : result.notices) message += notice + "\n";
  message.pop_back();
  view_.ShowMessage(message);
}

void ZelkoForm::FormActivate() {
  if (batch_started_ || !BatchMode()) return;
  batch_started_ = true;
  for (int c = 0; c < static_cast<int>(FormControl::kCount); ++c)
    view_.Enable(static_cast<FormControl>(c), false);
  view_.SetCaption(view_.Caption() + "実行中");
  view_.ProcessMessages();
  if (RunCommand(ConvertMode::kBatch).ok) {
    view_.CloseWindow();
    return;
  }
  // The error has been shown (and, with a display, dismissed), or the user stopped the run: the
  // calling program waits for the end, which a window left open with every control disabled
  // would never give it.
  exit_code_ = 1;
  view_.CloseWindow();
}

}  // namespace zelko
