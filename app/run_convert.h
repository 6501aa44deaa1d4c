// The conversion run: the three readers in their fixed order, the join, then the SIMA writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/input_source.h"
#include "app/run_plan.h"
#include "app/run_values.h"
#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "report/area_table.h"
#include "sima/split_sima.h"
#include "platform/text_writer.h"
#include "tables/survey_tables.h"

namespace zelko {

// Reads `source` into the tables and joins its parcels' corners to its points by `rules`: the
// same sequence for every source. With `listing`, the point listing for `listing_name` (in
// `files`) is written into it, closed and waiting for the caller's Commit; a failure there is a
// notice, and leaves nothing waiting.
void ReadAll(InputSource& source, FileSystem& files, SurveyTables& tables, ErrorLog& log,
             RunObserver& observer, const JoinRules& rules, TextWriter* listing = nullptr,
             const std::string& listing_name = "");

// What a run read and wrote, for the summary a front end shows.
struct RunSummary {
  std::int32_t parcels = 0;
  std::int32_t points = 0;              // boundary points
  std::int32_t controls = 0;            // control points
  std::int32_t records = 0;             // point records of the SIMA file
  std::int32_t corner_records = 0;      // ... of corner positions; the rest are control points
  std::int32_t near_corners = 0;        // corners joined to a point within the tolerance
  std::int32_t near_positions = 0;      // ... at so many positions
  std::int32_t missing_corners = 0;     // corners without a point
  std::int32_t missing_positions = 0;   // ... at so many positions
  std::int32_t unused_points = 0;       // boundary points no corner was joined to
  std::int32_t left_out_points = 0;     // ... but parcels left out of the run stand on
  // The files put in place, in the order of the run's plan.
  std::vector<PlannedOutput> files;
  // SIMA files an earlier run wrote where this one writes, that it did not write again, and
  // whether they were removed.
  std::vector<std::string> earlier;
  bool earlier_removed = false;
  // The files this run's outputs replaced, moved aside: for the caller to remove once the run is
  // done, while it frees the tables.
  std::vector<std::string> replaced;
  AreaCounts areas;                     // the area table's rows by verdict
  // SIMA files read back and found as their tables say (--verify); 0 without the check.
  std::int32_t verified = 0;
  // Placed by common points (--fit): the groups fitted (図郭, or the sheet or district as one),
  // the worst of their RMSEs (metres) and the common points that named no point of the map.
  std::int32_t fitted_groups = 0;
  double worst_rmse = 0;
  std::int32_t fit_unmatched = 0;
  // Of a registry map sheet:
  std::string coord_system;           // its 座標系 (UTF-8)
  std::string datum;                  // its 測地系判別: 測量 or 変換 (UTF-8)
  std::int32_t outside_left_out = 0;  // 地区外 and 別図 parcels not converted
  std::int32_t parcels_left_out = 0;  // parcels whose outline could not be drawn
};

// One conversion of `source` into `tables`, made empty for it, writing the outputs of `plan`
// (PlanRun of `v`) in `files`. The caller has checked the plan's clashes and opened `log`; the
// run puts it in place with the other outputs, all at the end. A split run adds its district
// files to `plan` once the parcels are read, and checks them against every plan of `whole_run`
// (the sheets of a zip; `plan` among them) before anything is written. Errors (IoError,
// ConversionError, ZelkoError, std::bad_alloc) pass through and leave every output as it was.
RunSummary RunConvert(const RunValues& v, InputSource& source, RunPlan& plan,
                      const std::vector<const RunPlan*>& whole_run, FileSystem& files,
                      SurveyTables& tables, ErrorLog& log, RunObserver& observer);

}  // namespace zelko
