// A picture of the district (SVG): the parcels in grey, corners joined within the tolerance in
// orange with their offsets to scale, corners without a point in red, unused points in blue, a
// legend with the counts and a scale bar, north up. One self-contained file for any browser.
#pragma once

#include <string>
#include <vector>

#include "platform/text_writer.h"
#include "report/problem_corners.h"
#include "tables/fude_table.h"

namespace zelko {

// Writes the picture for `path` into `out`, closed and waiting for the caller's Commit. Throws
// IoError. `tolerance`: the join's, in millimetres, as the legend tells it.
void WriteProblemPicture(TextWriter& out, FileSystem& files, const std::string& path,
                         const FudeTable& fude, const std::vector<ProblemCorner>& corners,
                         std::int32_t tolerance);

}  // namespace zelko
