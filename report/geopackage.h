// The run as an OGC GeoPackage, for a GIS: the parcels as polygons with their holes, the points
// as the SIMA file has them, the control points, and the problems as the problem layer shows
// them, each layer with a spatial index. Layout: docs/formats.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/run_observer.h"
#include "platform/text_writer.h"
#include "report/problem_corners.h"
#include "tables/survey_tables.h"

namespace zelko {

struct GeoPackageLayers {
  SurveyTables& tables;  // read; the control points' walk moves its cursor
  bool use_attr_xy = false;  // where corners joined to a point are delivered (PntDeliveredXY)
  const std::vector<ProblemCorner>& problems;
  // The plane rectangular zone (1 to 19) the coordinates are in; 0: unknown, written with the
  // undefined Cartesian reference system.
  std::int32_t zone = 0;
};

// What the GeoPackage holds, for the run's summary.
struct GeoPackageCounts {
  std::int32_t parcels = 0, points = 0, controls = 0, problems = 0;
};

// Writes the GeoPackage through `out` into a temporary file beside `path` (a native path), for
// the run to put in place with its other outputs. SQLite makes it in a scratch file first.
// Throws IoError.
// `observer` hears its progress, and may stop the run there.
GeoPackageCounts WriteGeoPackage(TextWriter& out, FileSystem& files, const std::string& path,
                                 const GeoPackageLayers& layers, RunObserver& observer);

}  // namespace zelko
