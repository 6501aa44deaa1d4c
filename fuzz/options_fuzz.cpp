// The input is a command line, its arguments split at NUL bytes: parsed, and any usage error
// told in both languages.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "cli/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  try {
    zelko::cli::ParseOptions(args);
  } catch (const zelko::cli::UsageError& e) {
    zelko::cli::UsageText(e, zelko::Language::kEnglish);
    zelko::cli::UsageText(e, zelko::Language::kJapanese);
  }
  return 0;
}
