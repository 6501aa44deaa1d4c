// Command-line options of zelko-cli.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelko::cli {

// Every option as given (UTF-8); an option that was not given is nullopt.
struct Options {
  bool help = false;
  bool version = false;
  std::optional<std::string> fude, ften, zten, sima;
  std::optional<std::string> oaza_column, koaza_column, lot_column;
  std::optional<std::string> point_name_column, control_name_column;
  std::optional<bool> attr_xy;
  std::optional<std::string> x_column, y_column, title;
  std::optional<std::string> settings;
};

// Throws UsageError for an unknown option, a missing value or a repeated option.
Options ParseOptions(const std::vector<std::string>& args);

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

extern const char kUsage[];

}  // namespace zelko::cli
