// The SIMA common-format file of a run: a numbered point record for every distinct parcel
// corner and every control point, then one block per parcel listing its corners by number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "platform/text_writer.h"
#include "tables/survey_tables.h"

namespace zelko {

// Writes what `tables` hold to `SimaName` (a native path) under the Shift-JIS `Title`; with
// `UseAttrXY`, matched boundary points carry their attribute coordinates. Each corner without a
// boundary point goes to `log` once. The tables' contents are not changed, but their walks are
// used. Returns the number of point records written. Throws IoError.
std::int32_t WriteSima(FileSystem& files, const std::string& SimaName, std::string_view Title,
                       bool UseAttrXY, SurveyTables& tables, ErrorLog& log, RunObserver& observer);
// What the point records of a SIMA file are, for the run's summary.
struct SimaCounts {
  std::int32_t records = 0;            // every point record
  std::int32_t corners = 0;            // of corner positions (the header's 座標点数)
  std::int32_t near_positions = 0;     // corner positions joined to a point off them
  std::int32_t missing_positions = 0;  // corner positions without a point ("NON")
  std::int32_t unused_points = 0;      // boundary points no corner was joined to
  std::int32_t left_out_points = 0;    // ... but parcels left out of the run stand on
};

// The same into a temporary file of `out` beside `SimaName`, which the caller puts in place
// with out.Commit() once the rest of the run has succeeded (or drops).
SimaCounts WriteSima(TextWriter& out, FileSystem& files, const std::string& SimaName,
                     std::string_view Title, bool UseAttrXY, SurveyTables& tables, ErrorLog& log,
                     RunObserver& observer);

// The tables a SIMA file is written from: a district's parcels may stand in a table of their
// own beside the run's points.
struct SimaTables {
  PntTable& pnt;
  FudeTable& fude;
  TcpTable& tcp;
  // Whether the file counts the unused points: not a district's, whose points are the run's.
  bool count_unused = true;
  // The control points' records without their numbers, where many files repeat them (see
  // ControlRecordTails); else they are made from `tcp`.
  const std::vector<std::string>* control_tails = nullptr;
  // Whether the log lines of its corners without a point name the file: a district's, whose
  // NON numbers restart in every file of the run.
  bool names_file_in_log = false;
  // The points parcels left out of the run stand on (SurveyTables::left_out_points), which are
  // counted apart from the unused; nullptr: none.
  const std::vector<bool>* left_out_points = nullptr;
  // The point numbers the corners keep (SurveyTables::sima_numbers); nullptr: numbered by
  // position.
  const std::vector<std::int32_t>* given_numbers = nullptr;
  std::int32_t given_count = 0;
};

// Counts the points that `used` (by point index, element 0 unused) says no corner was joined to:
// those of `left_out` (may be nullptr) apart, as left_out_points, the rest as unused_points.
void CountUnused(const std::vector<bool>& used, const std::vector<bool>* left_out,
                 SimaCounts& counts);

// Whether the file at `path` in `files` begins as WriteSima begins a file written there: its G00
// line, a Z00 line with the file's own name, the format's Z00 line. A file of that name that
// some other program wrote is never taken for one of Zelko's.
bool IsZelkoSimaFile(FileSystem& files, const std::string& path);

// Each control point's record after its number ("<name>,<Y>,<X>,,"): the same in every file of
// a split run, whose thousand files would otherwise format them a thousand times.
std::vector<std::string> ControlRecordTails(TcpTable& tcp);

SimaCounts WriteSima(TextWriter& out, FileSystem& files, const std::string& SimaName,
                     std::string_view Title, bool UseAttrXY, SimaTables tables, ErrorLog& log,
                     RunObserver& observer);

}  // namespace zelko
