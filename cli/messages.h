// zelko-cli's own texts, in the language of the person running it. The data log and the run's
// errors keep their own (Japanese) texts whatever the language.
#pragma once

#include <string>

#include "cli/options.h"
#include "platform/user_language.h"

namespace zelko::cli {

struct CliTexts {
  const char* try_help;   // the line after a usage error
  const char* error;      // before a run's error
  const char* sima_file;  // before the SIMA file's name on standard output
};

const CliTexts& TextsFor(Language language);

std::string UsageText(const UsageError& e, Language language);

}  // namespace zelko::cli
