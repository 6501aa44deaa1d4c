// The run's tables as the three MapInfo MIF/MID pairs Zelko reads (parcels, boundary points,
// control points), for the GIS the pairs come from: a SIMA file read in goes back to it. Each
// pair is Shift-JIS with CR LF, in the columns Zelko's settings name by default, so that Zelko
// reads the three back as they are.
#pragma once

#include <array>
#include <string>

#include "platform/text_writer.h"
#include "tables/survey_tables.h"

namespace zelko {

// The six files, .mif then .mid of the parcels, the boundary points and the control points.
struct MifLayerFiles {
  std::array<TextWriter*, 6> writers{};
  std::array<std::string, 6> paths;
};

// The names of the three pairs of `parcels_mif`: itself (with .mif), then "<stem>_ften.mif" and
// "<stem>_zten.mif", each with its .mid.
std::array<std::string, 6> MifLayerNames(const std::string& parcels_mif);

// Writes the three pairs through their writers into temporary files beside their paths. The
// parcels' corners stand where the SIMA file puts them (CornerPlaces); the points carry their
// attribute coordinates (the same where they have none of their own). `coord_sys` is the
// source's CoordSys line, or empty for one made for the data (NonEarth, metres). Throws IoError.
void WriteMifLayers(const MifLayerFiles& out, FileSystem& files, SurveyTables& tables,
                    bool use_attr_xy, const std::string& coord_sys);

}  // namespace zelko
