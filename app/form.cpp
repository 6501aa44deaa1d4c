#include "app/form.h"

#include "app/run_report.h"

#include "platform/encoding.h"
#include "platform/errors.h"

namespace zelko {

ZelkoForm::ZelkoForm(FormView& view, SettingsFile settings, std::vector<std::string> params)
    : view_(view), params_(std::move(params)), converter_(std::move(settings), view) {}

void ZelkoForm::LoadValues(const RunValues& v) {
  view_.SetText(FormControl::kFudeName, v.FudeName);
  view_.SetText(FormControl::kFTenName, v.FTenName);
  view_.SetText(FormControl::kZTenName, v.ZTenName);
  view_.SetText(FormControl::kOoazaFName, Cp932ToUtf8(v.OoazaFName));
  view_.SetText(FormControl::kKoazaFName, Cp932ToUtf8(v.KoazaFName));
  view_.SetText(FormControl::kKakuFName, Cp932ToUtf8(v.KakuFName));
  view_.SetText(FormControl::kFTenFName, Cp932ToUtf8(v.FTenFName));
  view_.SetText(FormControl::kZTenFName, Cp932ToUtf8(v.ZTenFName));
  view_.SetChecked(v.UseAttrXY);
  view_.SetText(FormControl::kXFName, Cp932ToUtf8(v.XFName));
  view_.SetText(FormControl::kYFName, Cp932ToUtf8(v.YFName));
  view_.SetText(FormControl::kSimaName, v.SimaName);
  view_.SetText(FormControl::kTitle, Cp932ToUtf8(v.Title));
}

RunValues ZelkoForm::ValuesFromControls() const {
  auto sjis = [this](FormControl edit) { return Utf8ToCp932(view_.Text(edit)); };
  RunValues v;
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
  CheckBox1Click();
}

void ZelkoForm::CheckBox1Click() {
  bool on = view_.Checked();
  view_.Enable(FormControl::kXFName, on);
  view_.Enable(FormControl::kYFName, on);
}

void ZelkoForm::Browse(FormControl edit, bool save) {
  std::optional<std::string> chosen =
      save ? view_.BrowseSave(kSimaFilter) : view_.BrowseOpen(kMifFilter);
  if (chosen) view_.SetText(edit, *chosen);
}

void ZelkoForm::Button1Click() {
  Browse(FormControl::kFudeName, false);
}
void ZelkoForm::Button2Click() {
  Browse(FormControl::kFTenName, false);
}
void ZelkoForm::Button3Click() {
  Browse(FormControl::kZTenName, false);
}
void ZelkoForm::Button4Click() {
  Browse(FormControl::kSimaName, true);
}
void ZelkoForm::Button5Click() {
  view_.CloseWindow();
}

ConvertResult ZelkoForm::Convert(ConvertMode mode) {
  ConvertResult result;
  try {
    RunValues values = ValuesFromControls();
    running_ = true;
    result = converter_.Convert(values, mode);
    running_ = false;
  } catch (const ZelkoError& e) {  // a field that Shift-JIS cannot hold
    result.error = e.what();
  }
  if (!result.ok) view_.ShowError(result.error);
  return result;
}

void ZelkoForm::Button6Click() {
  if (running_) return;  // one run at a time; clicks during a run are ignored
  ConvertResult result = Convert(ConvertMode::kInteractive);
  if (!result.ok || closing_) return;
  // "終了" stays the first line; what was read and written, and what the user should know of
  // the data, follow it, so that a run that read nothing does not look like a good one.
  std::string message = "終了\n" + RunReport(result, Language::kJapanese);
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
  if (Convert(ConvertMode::kBatch).ok) {
    view_.CloseWindow();
    return;
  }
  // The error has been shown (and, with a display, dismissed): the calling program waits for the
  // end, which a window left open with every control disabled would never give it.
  exit_code_ = 1;
  view_.CloseWindow();
}

}  // namespace zelko
