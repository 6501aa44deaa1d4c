// The point records of a run's SIMA file, for writers that show them elsewhere (a GeoPackage):
// numbered as the SIMA file of the whole run numbers them, named and placed as it delivers them.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "tables/survey_tables.h"

namespace zelko {

enum class DeliveredKind {
  kCorner,   // a corner position joined to its boundary point
  kNone,     // a corner position without one ("NON<number>")
  kControl,  // a control point
};

struct DeliveredPoint {
  std::int32_t number = 0;
  std::string_view name;  // Shift-JIS; valid during the call
  std::int32_t x = 0, y = 0;  // easting and northing, millimetres
  DeliveredKind kind = DeliveredKind::kCorner;
};

// Hands each record to `each`, in the file's order: the corner positions, then the control
// points. Reads the tables only (the control points' walk moves the control table's cursor).
void ForEachSimaPoint(SurveyTables& tables, bool use_attr_xy,
                      const std::function<void(const DeliveredPoint&)>& each);

}  // namespace zelko
