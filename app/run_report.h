// What a finished run read and wrote, told to the person who ran it.
#pragma once

#include <string>

#include "app/convert.h"
#include "platform/user_language.h"

namespace zelko {

// Who reads the summary: its hints name the command line's options and settings keys, or the
// window's own controls.
enum class ReportFor { kCommandLine, kWindow };

// The lines (UTF-8, each ending in "\n") of a successful run's summary: the counts read and
// written, the problems logged and where, the point listing, and each input that did not open.
std::string RunReport(const ConvertResult& result, Language language,
                      ReportFor reader = ReportFor::kCommandLine);

}  // namespace zelko
