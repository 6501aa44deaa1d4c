// Command-line options of zelko-cli.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zelko::cli {

// Every option as given (UTF-8); an option that was not given is nullopt.
struct Options {
  bool help = false;
  bool version = false;
  bool timings = false;
  bool quiet = false;
  std::optional<std::string> fude, ften, zten, sima;
  std::optional<std::string> oaza_column, koaza_column, lot_column;
  std::optional<std::string> point_name_column, control_name_column;
  std::optional<bool> attr_xy;
  std::optional<std::string> x_column, y_column, title;
  std::optional<std::string> settings;
  std::optional<std::string> problems;
  std::optional<std::string> picture;
  std::optional<std::string> moj, sima_dir;
  bool keep_outside = false;
  std::optional<std::string> listing;
  bool no_listing = false;
  std::optional<std::string> tolerance, max_corners;
  std::optional<std::string> area_table, area_column, accuracy_column, accuracy;
  std::optional<std::string> split;
};

enum class UsageProblem {
  kUnknownOption,       // subject: the argument
  kUnexpectedArgument,  // subject: the argument
  kNeedsValue,          // subject: the option
  kGivenTwice,          // subject: the option
  kAttrXyBoth,
  kSimaRequired,
  kSettingsMissing,   // subject: the settings file
  kNotShiftJis,       // subject: the option, value: its value
  kControlCharacter,  // subject: the option, value: its value
  kMojWithPairs,      // --moj with --fude, --ften or --zten; subject: the other option
  kSimaDirNeedsMoj,
  kSimaAndSimaDir,
  kSeveralSheets,  // subject: the file, value: the number of sheets
  kNoInput,
  kNotANumber,  // subject: the option, value: its value
  kBadSplit,    // subject: the option, value: its value
};

// What is wrong with the command line; its text is told in the user's language (UsageText).
struct UsageError : std::runtime_error {
  UsageError(UsageProblem p, std::string s = "", std::string v = "")
      : std::runtime_error("usage error"), problem(p), subject(std::move(s)), value(std::move(v)) {}
  UsageProblem problem;
  std::string subject, value;
};

// Throws UsageError for an unknown option, a missing value or a repeated option.
Options ParseOptions(const std::vector<std::string>& args);

extern const char kUsage[];
extern const char kUsageJa[];

}  // namespace zelko::cli
