// The spatial index of a GeoPackage layer, filled at once. SQLite's R-tree module takes entries
// one at a time, each insertion a search and a split or reinsertion through SQL on its tables:
// five microseconds an entry, most of a city's GeoPackage time. SQLite has no bulk load, so the
// tree is packed here (entries in Hilbert order, nodes full) and its three tables written
// directly in the module's own layout; SQLite's rtreecheck() confirms the result in the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/run_observer.h"
#include "report/gpkg_geometry.h"
#include "report/sqlite_db.h"

namespace zelko {

struct RtreeEntry {
  std::int64_t id;  // the feature's fid
  GpkgEnvelope box;
};

// Fills the empty R-tree table `rtree` (just created with five columns: id, minx, maxx, miny,
// maxy) of `db` with `entries`; `observer` may stop the run on the way. Throws IoError.
void FillRtree(SqliteDb& db, const std::string& rtree, std::vector<RtreeEntry> entries,
               RunObserver& observer);

}  // namespace zelko
