// An output named like an input would overwrite it: the SIMA file on the parcel file, the log on
// the SIMA file, the SIMA file on the settings file that drives the run.
#pragma once

#include <string>

#include "app/run_values.h"

namespace zelko {

// Throws ZelkoError naming both files when the SIMA file, its log, the point listing or the
// problem layer is the same file as one another, as one of the six input files or as
// `settings_file` (empty: none). Same means the same file however it is named (a link, another
// spelling of the path).
void CheckOutputsClash(const RunValues& values, const std::string& settings_file);

// Throws ZelkoError, naming the SIMA file as the user gave it, for a name that cannot be one: a
// folder ("." among them), a name whose log would be the SIMA file itself (x.err), a file in a
// folder that does not exist. Checked before anything is written.
void CheckSimaName(const std::string& sima_name);

}  // namespace zelko
