// The problem layer: a MapInfo MIF/MID pair (Shift-JIS, CR LF) with a point for every problem
// corner and unused boundary point, and a line from each near corner to the point it joined,
// in the parcel file's coordinate system, to lay over the source layers in a GIS.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "report/problem_corners.h"

namespace zelko {

// Writes <name>.mif and <name>.mid (`name`'s extension replaced), each whole or not at all.
// `coord_sys` is the parcel file's CoordSys line (empty: none). Throws IoError.
void WriteProblemLayer(FileSystem& files, const std::string& name,
                       const std::vector<ProblemCorner>& corners, const std::string& coord_sys);

}  // namespace zelko
