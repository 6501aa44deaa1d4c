// Joining parcel corners to boundary points: each vertex to the point at its very position, else
// to the nearest within the run's tolerance, else to none. Every corner that misses its exact
// point gets a log line naming where it was read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "tables/fude_table.h"
#include "tables/join_problems.h"
#include "tables/pnt_table.h"
#include "tables/record_table.h"

namespace zelko {

// Where the parcels to join were read, for the log lines of their corners.
struct CornerSource {
  std::string log_name;                             // the file name for log lines (Shift-JIS)
  std::int32_t first_parcel = 0;                    // the table's index of the first parcel read
  std::int32_t first_vertex = 0;                    // and of its first vertex
  RecordTable<std::int32_t> vertex_lines{1 << 16};  // the line each vertex was read from
  // A reader that joined every vertex itself, by reference (the registry map XML): a vertex
  // left without a point is one without, never searched for by position.
  bool joined = false;
  // Each parcel's object number in its file, where parcels were left out (empty: the parcels
  // are the file's objects in order).
  std::vector<std::int32_t> object_numbers;
};

// Told, between runs of parcels, how many of the source's parcels have been joined, and at the
// end all of them: a reader's messages about its file go to the log there, so that they stand
// among the corners' lines where they arose in the file.
using JoinedSoFar = std::function<void(std::int32_t parcels)>;

// Joins the vertices of the parcels from `source.first_parcel` to the table's end to the points
// of `pnt` as `rules` say, in file order, writing a log line for each that misses its exact
// point; where `problems` is given they are counted, and listed too where wanted. Then logs the
// parcels over the corner limit. Does not sort `pnt`. Throws IoError from the log.
void JoinCorners(const CornerSource& source, PntTable& pnt, FudeTable& fude, ErrorLog& log,
                 RunObserver& observer, JoinProblems* problems, const JoinRules& rules,
                 const JoinedSoFar& joined_so_far = {});

}  // namespace zelko
