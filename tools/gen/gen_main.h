// zelko-gen as a function, so that tests can drive it without a process: writes a made-up
// district as three MIF/MID pairs, for the bundled sample data, the tests and the benchmark.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zelko::gen {

// Returns the exit status: 0, 1 when the files cannot be written, 2 for a usage error.
int GenMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zelko::gen
