/*
 * Moves a run's values into dialog controls and back again. Create fills the controls from
 * current_, and Values starts from a copy of current_ and overwrites what the controls hold, so
 * settings without a control survive. Three text fields pass through loaded_, which Create fills
 * and Values reads, so Create must come first. Accept is the way out: it turns a ZelkoError thrown
 * while reading or checking into an error box and nullopt.
 */
#include "app/options_form.h"

#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

// The order of the split list's entries.
constexpr SplitBy kSplits[] = {SplitBy::kNone, SplitBy::kOaza, SplitBy::kKoaza};

// A number field: blank is the run's default; anything else must be a whole number.
std::int64_t NumberOf(const std::string& text, std::int64_t fallback, const char* name) {
  // Blank includes spaces only. A blank tolerance becomes JoinRules::kDefaultTolerance and a blank
  // corner limit becomes 0.
  if (Trim(text).empty()) return fallback;
  if (std::optional<std::int64_t> n = ParseWholeNumber(text)) return *n;
  throw ZelkoError(std::string(name) + "は整数で入力してください（入力: " + text + "）");
}

// kNotANumber shows as an empty field, which NumberOf then reads back as the default.
std::string NumberText(std::int64_t n) {
  return n == RunValues::kNotANumber ? std::string() : std::to_string(n);
}

}  // namespace

std::string OptionsCaption() {
  return std::string(kOptionsCaption) + "（Zelko " + ZELKO_VERSION + "）";
}

OptionsForm::OptionsForm(OptionsView& view, RunValues current)
    : view_(view), current_(std::move(current)) {}

void OptionsForm::Create() {
  const RunValues& v = current_;
  // The control's enum value picks its slot in loaded_; the sjis lambda in Values must use the
  // same slot.
  auto text = [this](OptionsControl edit, const std::string& bytes) {
    view_.SetText(edit, loaded_[static_cast<size_t>(edit)].Load(bytes));
  };
  view_.SetText(OptionsControl::kTolerance, NumberText(v.Tolerance));
  view_.SetText(OptionsControl::kMaxCorners, NumberText(v.MaxCorners));
  // A split that is not in kSplits shows as entry 0, kNone.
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
  view_.SetText(OptionsControl::kRegisteredAreas, v.RegisteredAreasName);
  // Must follow the SetChecked of kAreaTable, because the handler reads the box back from the
  // view.
  AreaTableClick();
}

// Disabling leaves the contents alone, so Values still reads the text and boxes of greyed
// controls.
void OptionsForm::AreaTableClick() {
  const bool on = view_.Checked(OptionsControl::kAreaTable);
  for (OptionsControl c : {OptionsControl::kWorkbook, OptionsControl::kAreaColumn,
                           OptionsControl::kAccuracyColumn,
                           OptionsControl::kAccuracy, OptionsControl::kRegisteredAreas,
                           OptionsControl::kBrowseRegisteredAreas})
    view_.Enable(c, on);
}

void OptionsForm::BrowseRegisteredAreas() {
  std::string folder = ExtractFileDir(view_.Text(OptionsControl::kRegisteredAreas));
  // Without a chosen file the field keeps its text.
  if (std::optional<std::string> chosen = view_.BrowseOpen(kCsvFilter, folder))
    view_.SetText(OptionsControl::kRegisteredAreas, *chosen);
}

RunValues OptionsForm::Values() const {
  auto sjis = [this](OptionsControl edit) {
    return loaded_[static_cast<size_t>(edit)].Bytes(view_.Text(edit));
  };
  RunValues v = current_;
  v.Tolerance = NumberOf(view_.Text(OptionsControl::kTolerance), JoinRules::kDefaultTolerance,
                         "許容距離");
  v.MaxCorners = NumberOf(view_.Text(OptionsControl::kMaxCorners), 0, "最大頂点数");
  const int split = view_.Choice(OptionsControl::kSplit);
  // An index outside the list, such as -1, becomes kNone instead of reading past kSplits.
  v.Split = split >= 0 && split < static_cast<int>(std::size(kSplits)) ? kSplits[split]
                                                                          : SplitBy::kNone;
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
  CheckRunNumbers(v);
  // A greyed field can still hold a file name: with the box off and "a.csv" left in it, this
  // throws unless AreaTableName is set. That name has no control here and comes from current_.
  if (!v.RegisteredAreasName.empty() && !v.AreaTable && v.AreaTableName.empty())
    throw ZelkoError("登記地積ファイルは面積表に使います。「面積表を書く」も選んでください");
  return v;
}

std::optional<RunValues> OptionsForm::Accept() {
  try {
    return Values();
  } catch (const ZelkoError& e) {
    // Other exception types pass through to the caller.
    view_.ShowError(e.what());
    return std::nullopt;
  }
}

}  // namespace zelko
