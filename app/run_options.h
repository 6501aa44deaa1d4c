// Every option of a run, written once: its command-line flag, its settings key, the run value it
// sets, how its text is read, and its help in English and Japanese. The command line, the
// settings file and both help texts read this table; an option added here is all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/run_values.h"

namespace zelko {

enum class OptionKind {
  kPath,    // a file or folder name: native (UTF-8); Shift-JIS in the settings file
  kText,    // Shift-JIS bytes of one line: a column name, the title, a class
  kFlag,    // on or off: a flag without value; 1 or 0 in the settings file
  kNumber,  // a whole number, whose range the run checks (CheckRunNumbers)
  kSplit,   // 大字 or 小字 (oaza or koaza on the command line)
};

using RunField = std::variant<std::string RunValues::*, bool RunValues::*,
                              std::int64_t RunValues::*, SplitBy RunValues::*>;

struct RunOption {
  std::string_view flag{};      // "--tolerance"; empty where the command line has none
  std::string_view metavar{};   // "MM"; empty for a flag
  std::string_view section{};   // UTF-8; empty where the settings file has no key
  std::string_view key{};       // UTF-8
  OptionKind kind{};
  RunField field{};
  // The settings file's value where the key is missing (UTF-8; a flag's "1" or "0").
  std::string_view fallback{};
  // Where the window's convert command saves the value (the thirteen it has controls for,
  // 1 to 13 in the order they are written); 0: never saved by the window.
  int saved = 0;
  // For a flag: the command line's flag that turns it off ("--no-attr-xy"); a flag whose only
  // form turns the value off (--no-listing) has `flag` empty and this set.
  std::string_view off_flag{};
  // The help's left column where it is more than the flag and its metavar.
  std::string_view shown_as{};
  // The help text, lines joined by "\n", each continued under the help column.
  std::string_view help_en{};
  std::string_view help_ja{};
};

// In the order of the command line's help.
const std::vector<RunOption>& RunOptions();

// The option of a command-line flag (either form), or nullptr.
const RunOption* FindOption(std::string_view flag);

// A split value as either the command line or the settings file gives it: oaza or 大字 (UTF-8),
// koaza or 小字; nullopt for anything else.
std::optional<SplitBy> ParseSplit(std::string_view utf8);

// The help lines of every option that has a flag, in `japanese` or English: two spaces, the
// flag and its metavar padded to the help column, the help.
std::string OptionsHelp(bool japanese);

}  // namespace zelko
