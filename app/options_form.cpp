/*
 * Carries a run's settings into the dialog's controls and back, refusing values that a run could
 * not use. Create fills the controls from current_ and notes in loaded_ the bytes of three text
 * fields; it has to run before Accept, which reads the controls. Accept calls Values, which
 * overlays the controls on a copy of current_, so settings without a control pass through
 * unchanged. A ZelkoError thrown on the way becomes an error box and nullopt, and the user can try
 * again.
 */
#include "app/options_form.h"

#include "app/form.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

// The order of the split list's entries.
constexpr SplitBy kSplits[] = {SplitBy::kNone, SplitBy::kOaza, SplitBy::kKoaza};

// Each 参照 button: the field it fills, the files it offers, and whether the file is written.
struct BrowseButton {
  OptionsControl button, edit;
  const char* filter;
  bool save;
};
// A new 参照 button needs a row here: Browse does nothing for a button it cannot find.
constexpr BrowseButton kBrowseButtons[] = {
    {OptionsControl::kBrowseRegisteredAreas, OptionsControl::kRegisteredAreas,
     OptionsForm::kCsvFilter, false},
    {OptionsControl::kBrowseSimaIn, OptionsControl::kSimaIn, ZelkoForm::kSimaFilter, false},
    {OptionsControl::kBrowseMifOut, OptionsControl::kMifOut, ZelkoForm::kMifFilter, true},
    {OptionsControl::kBrowseFit, OptionsControl::kFit, OptionsForm::kCommonPointsFilter, false},
};

// A choice kept as the run had it where it was not changed: a settings file may spell it as
// the command line does or in Japanese, or leave it to the default.
std::string Chosen(int index, const char* const (&values)[2], int current_index,
                   const std::string& current) {
  // With current "" shown as index 0, index 0 gives back "", not "helmert", while index 1 gives
  // "affine". An index of -1 keeps current too, and the bounds are tested before values is read.
  if (index == current_index || index < 0 || index > 1) return current;
  return values[index];
}
// Same order as the entries of FitModelChoice in kOptionsLayout; the index links the two.
constexpr const char* kFitModels[] = {"helmert", "affine"};
// Same order as the entries of FitPerChoice: 0 is per frame, 1 per sheet.
constexpr const char* kFitPers[] = {"frame", "sheet"};

// A number field: blank is the run's default; anything else must be a whole number.
std::int64_t NumberOf(const std::string& text, std::int64_t fallback, const char* name) {
  // Spaces alone count as blank. No range is tested here; that waits for CheckRunNumbers, when the
  // whole set is known.
  if (Trim(text).empty()) return fallback;
  if (std::optional<std::int64_t> n = ParseWholeNumber(text)) return *n;
  throw ZelkoError(std::string(name) + "は整数で入力してください（入力: " + text + "）");
}

// kNotANumber shows as an empty field, which NumberOf then reads as the default, so the marker
// itself does not reach the user.
std::string NumberText(std::int64_t n) {
  return n == RunValues::kNotANumber ? std::string() : std::to_string(n);
}

}  // namespace

std::string OptionsCaption() {
  return std::string(kOptionsCaption) + "（Zelko " + ZELKO_VERSION + "）";
}

// The view is held by reference and must outlive the form. No control is touched until Create.
OptionsForm::OptionsForm(OptionsView& view, RunValues current)
    : view_(view), current_(std::move(current)) {}

void OptionsForm::Create() {
  const RunValues& v = current_;
  // Load's result is shown, and the slot keeps what Values needs to turn the edited text back into
  // bytes. Both sides index loaded_ by the control's enumerator.
  auto text = [this](OptionsControl edit, const std::string& bytes) {
    view_.SetText(edit, loaded_[static_cast<size_t>(edit)].Load(bytes));
  };
  view_.SetText(OptionsControl::kTolerance, NumberText(v.Tolerance));
  view_.SetText(OptionsControl::kMaxCorners, NumberText(v.MaxCorners));
  // A split that is not in kSplits shows as entry 0, no split; kKoaza gives 2.
  int split = 0;
  for (int i = 0; i < static_cast<int>(std::size(kSplits)); ++i)
    if (kSplits[i] == v.Split) split = i;
  view_.SetChoice(OptionsControl::kSplit, split);
  view_.SetChecked(OptionsControl::kKeepOutside, v.KeepOutside);
  view_.SetChecked(OptionsControl::kListing, v.Listing);
  view_.SetChecked(OptionsControl::kProblemLayer, v.ProblemLayer);
  view_.SetChecked(OptionsControl::kProblemPicture, v.ProblemPicture);
  view_.SetChecked(OptionsControl::kRemoveEarlier, v.RemoveEarlier);
  view_.SetChecked(OptionsControl::kVerify, v.Verify);
  view_.SetChecked(OptionsControl::kGeoPackage, v.GeoPackage);
  view_.SetChecked(OptionsControl::kAreaTable, v.AreaTable);
  view_.SetChecked(OptionsControl::kWorkbook, v.AreaWorkbook);
  text(OptionsControl::kAreaColumn, v.AreaColumn);
  text(OptionsControl::kAccuracyColumn, v.AccuracyColumn);
  text(OptionsControl::kAccuracy, v.Accuracy);
  // File names are already UTF-8 and go to the view directly, without a loaded_ slot.
  view_.SetText(OptionsControl::kRegisteredAreas, v.RegisteredAreasName);
  view_.SetText(OptionsControl::kSimaIn, v.SimaInName);
  view_.SetText(OptionsControl::kMifOut, v.MifName);
  view_.SetText(OptionsControl::kFit, v.FitName);
  // Zone 0 means none given: it shows as blank, and Values reads blank back as 0.
  view_.SetText(OptionsControl::kFitZone, v.FitZone == 0 ? "" : NumberText(v.FitZone));
  view_.SetChoice(OptionsControl::kFitModel, v.FitModel == "affine" ? 1 : 0);
  view_.SetChoice(OptionsControl::kFitPer, FitPerFrame(v) ? 0 : 1);
  view_.SetText(OptionsControl::kFitMaxResidual, NumberText(v.FitMaxResidual));
  // Has to follow the setting of kAreaTable, whose state it reads.
  AreaTableClick();
}

// Disabling a field leaves its text in place, and Values still reads it, so ticking the box again
// brings back what was typed.
void OptionsForm::AreaTableClick() {
  const bool on = view_.Checked(OptionsControl::kAreaTable);
  for (OptionsControl c : {OptionsControl::kWorkbook, OptionsControl::kAreaColumn,
                           OptionsControl::kAccuracyColumn,
                           OptionsControl::kAccuracy, OptionsControl::kRegisteredAreas,
                           OptionsControl::kBrowseRegisteredAreas})
    view_.Enable(c, on);
}

void OptionsForm::Browse(OptionsControl button) {
  for (const BrowseButton& b : kBrowseButtons) {
    if (b.button != button) continue;
    // The file dialog starts in the folder of the name now in the field.
    const std::string folder = ExtractFileDir(view_.Text(b.edit));
    // A cancelled dialog gives nullopt and leaves the field as it was.
    if (std::optional<std::string> chosen =
            b.save ? view_.BrowseSave(b.filter, folder) : view_.BrowseOpen(b.filter, folder))
      view_.SetText(b.edit, *chosen);
  }
}

// Throws ZelkoError at the first field that fails, in the order read below; v is local, so a
// failure changes nothing in the form.
RunValues OptionsForm::Values() const {
  auto sjis = [this](OptionsControl edit) {
    return loaded_[static_cast<size_t>(edit)].Bytes(view_.Text(edit));
  };
  RunValues v = current_;
  v.Tolerance = NumberOf(view_.Text(OptionsControl::kTolerance), JoinRules::kDefaultTolerance,
                         "許容距離");
  v.MaxCorners = NumberOf(view_.Text(OptionsControl::kMaxCorners), 0, "最大頂点数");
  const int split = view_.Choice(OptionsControl::kSplit);
  // An index outside the list, such as -1 for no choice, means no split.
  v.Split = split >= 0 && split < static_cast<int>(std::size(kSplits)) ? kSplits[split]
                                                                          : SplitBy::kNone;
  // Split now comes from the list, so what the opened values held here no longer applies to it.
  v.SplitRefused.clear();
  v.KeepOutside = view_.Checked(OptionsControl::kKeepOutside);
  v.Listing = view_.Checked(OptionsControl::kListing);
  v.ProblemLayer = view_.Checked(OptionsControl::kProblemLayer);
  v.ProblemPicture = view_.Checked(OptionsControl::kProblemPicture);
  v.RemoveEarlier = view_.Checked(OptionsControl::kRemoveEarlier);
  v.Verify = view_.Checked(OptionsControl::kVerify);
  v.GeoPackage = view_.Checked(OptionsControl::kGeoPackage);
  v.AreaTable = view_.Checked(OptionsControl::kAreaTable);
  v.AreaWorkbook = view_.Checked(OptionsControl::kWorkbook);
  v.AreaColumn = std::string(Trim(sjis(OptionsControl::kAreaColumn)));
  v.AccuracyColumn = std::string(Trim(sjis(OptionsControl::kAccuracyColumn)));
  v.Accuracy = std::string(Trim(sjis(OptionsControl::kAccuracy)));
  v.RegisteredAreasName = std::string(Trim(view_.Text(OptionsControl::kRegisteredAreas)));
  v.SimaInName = std::string(Trim(view_.Text(OptionsControl::kSimaIn)));
  v.MifName = std::string(Trim(view_.Text(OptionsControl::kMifOut)));
  v.FitName = std::string(Trim(view_.Text(OptionsControl::kFit)));
  v.FitZone = NumberOf(view_.Text(OptionsControl::kFitZone), 0, "共通点の系");
  // The index passed for the current value must be worked out as in Create; otherwise an untouched
  // list would look changed and lose its spelling.
  v.FitModel = Chosen(view_.Choice(OptionsControl::kFitModel), kFitModels,
                      current_.FitModel == "affine" ? 1 : 0, current_.FitModel);
  v.FitPer = Chosen(view_.Choice(OptionsControl::kFitPer), kFitPers,
                    FitPerFrame(current_) ? 0 : 1, current_.FitPer);
  v.FitMaxResidual = NumberOf(view_.Text(OptionsControl::kFitMaxResidual), 0, "残差の上限");
  // Comes after the last number is read, since it checks v as a whole.
  CheckRunNumbers(v);
  // AreaTableName has no control and comes from current_: a table named there also makes use of
  // the registered areas, so an unticked box is refused only when that name is empty.
  if (!v.RegisteredAreasName.empty() && !v.AreaTable && v.AreaTableName.empty())
    throw ZelkoError("登記地積ファイルは面積表に使います。「面積表を書く」も選んでください");
  return v;
}

std::optional<RunValues> OptionsForm::Accept() {
  try {
    return Values();
  } catch (const ZelkoError& e) {
    // Other exceptions are not caught here and reach the caller.
    view_.ShowError(e.what());
    return std::nullopt;
  }
}

}  // namespace zelko
