// What a MIF's header says before its objects: the columns of its first Columns block and
// whether a Data line follows. Read before a run writes anything, so that a file that cannot
// give one right record (no such column, no MIF at all) ends the run with nothing replaced.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mapinfo/mif_pair.h"

namespace zelko {

struct MifHeader {
  std::vector<std::string> columns;  // Shift-JIS (a UTF-8 MIF's names converted), in order
  bool has_data = false;             // a Data line was found
};

// The header of the pair's .mif, read from the pair's own open file, which is then back at its
// start for the reading that follows: what is checked is what is read, even where another
// program replaces the file in between. Throws IoError.
MifHeader ReadMifHeader(MifPairInput& pair);

// Raises a ZelkoError naming the .mif when it has no Data line, or lacks one of `required`
// (Shift-JIS column names; an empty one is not read and so not required), listing the columns it
// has.
void CheckMifColumns(MifPairInput& pair, const std::vector<std::string_view>& required);

}  // namespace zelko
