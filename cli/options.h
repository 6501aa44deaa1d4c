// Command-line options of zelko-cli.
#pragma once

#include <optional>
#include <string_view>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/run_options.h"

namespace zelko::cli {

// The command line as given (UTF-8): the command line's own options, and each run option
// (RunOptions) that was given, in the order of the table, with its value ("1" or "0" for a flag).
struct Options {
  bool help = false;
  bool version = false;
  bool timings = false;
  bool quiet = false;
  std::optional<std::string> settings;
  std::vector<std::pair<const RunOption*, std::string>> given;

  // The value given for the option of `flag`, or nullptr.
  const std::string* Given(std::string_view flag) const;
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
  kMojNotMapXml,  // subject: the file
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

// The help of --help, in English or Japanese.
std::string Usage(bool japanese);

}  // namespace zelko::cli
