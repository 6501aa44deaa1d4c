// zelko-cli as a function, so that tests can drive it without a process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/run_values.h"
#include "app/settings.h"
#include "cli/options.h"
#include "platform/file_system.h"
#include "platform/user_language.h"

namespace zelko::cli {

// Runs the command line on the files of `files`; returns the exit status. `err_is_terminal`
// enables progress output; zelko-cli's own messages are in `language`.
int CliMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool err_is_terminal, Language language, FileSystem& files);

// The run values of a command line: those of `settings` with every option given put over them.
// Throws UsageError for a value the command line cannot take.
RunValues ValuesFrom(const Options& options, const SettingsFile& settings, FileSystem& files);

}  // namespace zelko::cli
