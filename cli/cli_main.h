// zelko-cli as a function, so that tests can drive it without a process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/user_language.h"

namespace zelko::cli {

// Runs the command line on the files of `files`; returns the exit status. `err_is_terminal`
// enables progress output; zelko-cli's own messages are in `language`.
int CliMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool err_is_terminal, Language language, FileSystem& files);

}  // namespace zelko::cli
