// zelko-cli as a function, so that tests can drive it without a process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zelko::cli {

// Runs the command line; returns the exit status. `err_is_terminal` enables progress output.
int CliMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool err_is_terminal);

}  // namespace zelko::cli
