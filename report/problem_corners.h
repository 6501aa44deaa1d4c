// The problems of a run by place: one entry per distinct corner position that did not join its
// point exactly (however many parcels share the corner), and one per boundary point that no
// corner uses. What the problem layer and the picture show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/survey_tables.h"

namespace zelko {

enum class ProblemKind { kNear, kNone, kUnused };

struct ProblemCorner {
  ProblemKind kind = ProblemKind::kNone;
  std::int32_t x = 0, y = 0;              // the corner, or the unused point
  std::int32_t point_x = 0, point_y = 0;  // the point a near corner was joined to
  std::int32_t distance = 0;              // to that point, millimetres
  std::string point_name;                 // Shift-JIS
  std::int32_t oaza = 0, koaza = 0;       // of the first parcel on the corner
  std::vector<std::string> lots;          // the parcels' lot numbers, in file order
  std::int32_t line = 0;                  // the first vertex's line in the parcel file
};

// From the tables of a finished read (with their join problems kept), corners in position
// order, then the unused points in table order.
std::vector<ProblemCorner> CollectProblemCorners(const SurveyTables& tables);

}  // namespace zelko
