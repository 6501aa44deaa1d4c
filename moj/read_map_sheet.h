// A registry map sheet into the run's tables: its boundary points (筆界点) into the point
// table, its parcels (筆) into the parcel table with each corner joined to the boundary point
// that is that very position of the file (by reference, never by distance), its control points
// (基準点) into the control-point table. From there the run goes on as from the MIF files.
#pragma once

#include <cstdint>
#include <string>

#include "moj/map_sheet.h"
#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "platform/text_writer.h"
#include "tables/survey_tables.h"

namespace zelko {

struct MapSheetOptions {
  // Parcels whose lot begins with 地区外 or 別図 lie outside the sheet's district; kept only
  // when asked for.
  bool keep_outside = false;
  std::string listing;                // where the point listing goes; empty: nowhere
  TextWriter* listing_out = nullptr;  // ... written into this, closed and waiting for its Commit
  JoinRules join;       // the corner limit (corners are joined by reference, not by distance)
};

struct MapSheetCounts {
  std::int32_t outside_left_out = 0;  // 地区外 and 別図 parcels not converted
  std::int32_t parcels_left_out = 0;  // parcels whose outline could not be drawn (logged)
};

// `log_name` names the sheet in log lines (Shift-JIS). Writes the point listing once the point
// table is filled, as the MIF run does (a failure there is a notice). Throws IoError (the log).
MapSheetCounts ReadMapSheet(const MapSheet& sheet, const std::string& log_name,
                            const MapSheetOptions& options, FileSystem& files, SurveyTables& tables,
                            ErrorLog& log, RunObserver& observer);

// The CoordSys line of a layer that lies over the sheet: the plane rectangular zone of a
// "公共座標N系", a plain metre plane for "任意座標系" (and anything else).
std::string MapSheetCoordSys(const MapSheet& sheet);

}  // namespace zelko
