// The corners of a run that did not meet their boundary point exactly: joined to one within
// the tolerance, or to none. Kept only when a run is asked for its problem layer or picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelko {

struct JoinProblem {
  std::int32_t x = 0;  // the vertex, in millimetres
  std::int32_t y = 0;
  std::int32_t point = 0;     // the boundary point joined within the tolerance; 0: none
  std::int32_t distance = 0;  // to that point, rounded millimetres
  std::int32_t parcel = 0;    // the parcel's index
  std::int32_t line = 0;      // the vertex's line in the parcel file
};

// What a run asks of the join: how far a corner may lie from the point it is joined to, and how
// many corners a parcel may have before the log names it (a CAD importer stops at 98 or 99).
struct JoinRules {
  static constexpr std::int32_t kDefaultTolerance = 400;  // millimetres
  std::int32_t tolerance = kDefaultTolerance;
  std::int32_t max_corners = 0;  // 0: any number
};

struct JoinProblems {
  bool wanted = false;
  std::vector<JoinProblem> list;
  std::string coord_sys;  // the parcel file's CoordSys line, for a layer that lies over it
  // Counted whether or not the list is wanted, for the run's summary.
  std::int32_t near_corners = 0;     // joined within the tolerance
  std::int32_t missing_corners = 0;  // joined to no point
};

}  // namespace zelko
