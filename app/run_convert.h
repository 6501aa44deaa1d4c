// The conversion run: the three readers in their fixed order, then the SIMA writer, with the
// run status written to the settings file at the start and the end.
#pragma once

#include "app/settings.h"

namespace zelko {

// Reads the three pairs into the tables. Always true: a pair that cannot be opened is skipped.
bool ReadAll(const RunValues& v);

// One conversion. The caller has opened the error log. Errors (IoError, ConversionError,
// std::bad_alloc) pass through and leave the run status at 0.
void RunConvert(const RunValues& v);

}  // namespace zelko
