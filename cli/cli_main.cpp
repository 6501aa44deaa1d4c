#include "cli/cli_main.h"

#include <chrono>
#include <iomanip>

#include "app/convert.h"
#include "app/run_report.h"
#include "app/settings.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "moj/map_source.h"
#include "platform/encoding.h"
#include "platform/error_log.h"
#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/file_names.h"
#include "platform/numbers.h"
#include "platform/run_observer.h"

namespace zelko::cli {
namespace {

// Messages of the run on standard error; progress, when it is a terminal, on one line that is
// rewritten in place.
class CliObserver : public RunObserver {
 public:
  CliObserver(std::ostream& err, bool terminal, bool timings)
      : err_(err), terminal_(terminal), timings_(timings) {}
  ~CliObserver() override { ClearProgress(); }

  void ShowMessage(const std::string& text) override {
    ClearProgress();
    err_ << "zelko-cli: " << text << '\n';
  }
  void ProcessMessages() override { Reported(); }
  void Progress(std::string_view stage, std::int64_t done, std::int64_t total) override {
    Reported();
    if (!terminal_) return;
    err_ << "\r\x1b[K" << ProgressText(stage, done, total);
    err_.flush();
    shown_ = true;
  }
  void StepEnd(std::string_view step) override {
    if (!timings_) return;
    auto now = std::chrono::steady_clock::now();
    ClearProgress();
    err_ << "zelko-cli: timing: " << step
         << std::string(step.size() < 28 ? 28 - step.size() : 1, ' ') << std::fixed
         << std::setprecision(3) << std::chrono::duration<double>(now - step_start_).count()
         << " s\n";
    err_.unsetf(std::ios::floatfield);
    step_start_ = now;
    last_step_ = step;
  }
  // The longest stretch of the run without a report: how long a window can wait for a stop to
  // take effect, or for its progress to move.
  void ReportLongestSilence() {
    if (!timings_) return;
    Reported();
    ClearProgress();
    const std::string_view name = "longest without a report";
    err_ << "zelko-cli: timing: " << name << std::string(28 - name.size(), ' ') << std::fixed
         << std::setprecision(3) << std::chrono::duration<double>(longest_).count()
         << " s (after: " << longest_after_ << ")\n";
    err_.unsetf(std::ios::floatfield);
  }
  void Reported() {
    if (!timings_) return;
    auto now = std::chrono::steady_clock::now();
    if (now - last_report_ > longest_) {
      longest_ = now - last_report_;
      longest_after_ = last_step_.empty() ? "start" : last_step_;
    }
    last_report_ = now;
  }
  void ClearProgress() {
    if (!shown_) return;
    err_ << "\r\x1b[K";
    err_.flush();
    shown_ = false;
  }

 private:
  std::ostream& err_;
  bool terminal_;
  bool timings_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point step_start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_report_ = step_start_;
  std::chrono::steady_clock::duration longest_{};
  std::string last_step_, longest_after_;
};

// One given value into its run value, checked as the settings file's would be: the range of a
// number is the run's to say.
void SetValue(RunValues& v, const RunOption& option, const std::string& utf8) {
  const std::string flag(option.flag.empty() ? option.off_flag : option.flag);
  switch (option.kind) {
    case OptionKind::kPath:
      v.*std::get<std::string RunValues::*>(option.field) = utf8;
      break;
    case OptionKind::kText:
      // One line each: a line end in a title would add records to the SIMA file.
      for (char c : utf8)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
          throw UsageError(UsageProblem::kControlCharacter, flag, utf8);
      try {
        v.*std::get<std::string RunValues::*>(option.field) = Utf8ToCp932(utf8);
      } catch (const ZelkoError&) {
        throw UsageError(UsageProblem::kNotShiftJis, flag, utf8);
      }
      break;
    case OptionKind::kFlag:
      v.*std::get<bool RunValues::*>(option.field) = utf8 == "1";
      break;
    case OptionKind::kNumber: {
      std::optional<std::int64_t> n = ParseWholeNumber(utf8);
      if (!n) throw UsageError(UsageProblem::kNotANumber, flag, utf8);
      v.*std::get<std::int64_t RunValues::*>(option.field) = *n;
      break;
    }
    case OptionKind::kSplit: {
      std::optional<SplitBy> by = ParseSplit(utf8);
      if (!by) throw UsageError(UsageProblem::kBadSplit, flag, utf8);
      v.*std::get<SplitBy RunValues::*>(option.field) = *by;
      v.SplitRefused.clear();
      break;
    }
  }
}

}  // namespace

RunValues ValuesFrom(const Options& o, const SettingsFile& settings, FileSystem& files) {
  RunValues v = settings.LoadSettings();  // the defaults when no settings file is in use
  for (const auto& [option, value] : o.given) {
    SetValue(v, *option, value);
    if (option->flag == "--moj") {
      // A MIF given here would be read as the pairs it is not meant as.
      if (!IsMapXmlName(value)) throw UsageError(UsageProblem::kMojNotMapXml, value);
      // The settings file's parcel file may be a MIF; the pairs it names are not read.
      v.FTenName.clear();
      v.ZTenName.clear();
    } else if (option->flag == "--sima-dir") {
      v.SimaName.clear();
    } else if (option->flag == "--listing") {
      v.Listing = true;
    }
  }
  if (v.SimaName.empty() && v.SimaDir.empty()) throw UsageError(UsageProblem::kSimaRequired);
  if (v.FudeName.empty() && v.FTenName.empty() && v.ZTenName.empty() && v.SimaInName.empty())
    throw UsageError(UsageProblem::kNoInput);
  if (IsMapXmlName(v.FudeName) && v.SimaDir.empty()) {
    // Several sheets cannot go into one SIMA file; say so before anything is written. A source
    // that cannot be listed fails in the run itself, with its reason.
    size_t sheets = 0;
    try {
      sheets = ListMapSheets(files, v.FudeName).size();
    } catch (const ZelkoError&) {
    }
    if (sheets > 1)
      throw UsageError(UsageProblem::kSeveralSheets, v.FudeName, std::to_string(sheets));
  }
  return v;
}


int CliMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool err_is_terminal, Language language, FileSystem& files) {
  const CliTexts& texts = TextsFor(language);
  Options options;
  SettingsFile settings;
  RunValues values;
  try {
    options = ParseOptions(args);
    if (options.help) {
      out << Usage(language == Language::kJapanese);
      return 0;
    }
    if (options.version) {
      out << "zelko-cli " << ZELKO_VERSION << '\n';
      return 0;
    }
    if (options.settings && !files.Exists(*options.settings))
      throw UsageError(UsageProblem::kSettingsMissing, *options.settings);
    if (options.settings) settings = SettingsFile(*options.settings, files);
    try {
      values = ValuesFrom(options, settings, files);
    } catch (...) {  // a value that cannot be taken
      Converter::RefuseRun(settings, ConvertMode::kCommandLine);
      throw;
    }
  } catch (const UsageError& e) {
    err << "zelko-cli: " << UsageText(e, language) << '\n' << texts.try_help << '\n';
    return 2;
  } catch (const ZelkoError& e) {  // the status could not be written
    err << "zelko-cli: " << texts.error << e.what() << '\n';
    return 1;
  }

  CliObserver observer(err, err_is_terminal && !options.quiet, options.timings);
  Converter converter(settings, observer, files);
  ConvertResult result = converter.Convert(values, ConvertMode::kCommandLine);
  observer.ReportLongestSilence();
  observer.ClearProgress();
  // --quiet: nothing on standard error but errors (standard output still names the files).
  if (!options.quiet)
    for (const std::string& notice : result.notices) err << "zelko-cli: " << notice << '\n';
  // A zip of several sheets tells what it wrote even when a sheet failed.
  if (!result.ok && result.sheets.empty()) {
    err << "zelko-cli: " << texts.error << result.error << '\n';
    return 1;
  }
  // Every SIMA file written, one a line, for a calling program to pick up.
  auto sima_files = [&](const RunSummary& summary) {
    for (const PlannedOutput& file : summary.files)
      if (file.kind == OutputKind::kSima || file.kind == OutputKind::kDistrictSima)
        out << texts.sima_file << file.path << '\n';
  };
  if (result.sheets.empty()) sima_files(result.summary);
  for (const SheetResult& sheet : result.sheets)
    if (sheet.ok) sima_files(sheet.summary);
  std::string report = options.quiet ? std::string() : RunReport(result, language);
  for (size_t start = 0, end; start < report.size(); start = end + 1) {
    end = report.find('\n', start);
    err << "zelko-cli: " << report.substr(start, end - start) << '\n';
  }
  if (!result.ok) {
    err << "zelko-cli: " << texts.error << result.error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace zelko::cli
