// The problem layer: a MapInfo MIF/MID pair (Shift-JIS, CR LF) with a point for every problem
// corner and unused boundary point, and a line from each near corner to the point it joined,
// in the parcel file's coordinate system, to lay over the source layers in a GIS.
#pragma once

#include <string>
#include <vector>

#include "platform/text_writer.h"
#include "report/problem_corners.h"

namespace zelko {

// Writes the layer for `mif_name` and `mid_name` into `mif` and `mid`, closed and waiting for
// the caller's Commit. `coord_sys` is the parcel file's CoordSys line (empty: none). Throws
// IoError.
void WriteProblemLayer(TextWriter& mif, TextWriter& mid, FileSystem& files,
                       const std::string& mif_name, const std::string& mid_name,
                       const std::vector<ProblemCorner>& corners, const std::string& coord_sys);

}  // namespace zelko
