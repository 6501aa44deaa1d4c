// A registry map sheet into the run's tables: its boundary points (筆界点) into the point
// table, its parcels (筆) into the parcel table with each corner joined to the boundary point
// that is that very position of the file (by reference, never by distance), its control points
// (基準点) into the control-point table. From there the run goes on as from the MIF files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "moj/map_sheet.h"
#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "tables/corner_join.h"
#include "tables/survey_tables.h"

namespace zelko {

struct MapSheetCounts {
  std::int32_t outside_left_out = 0;  // 地区外 and 別図 parcels not converted
  std::int32_t parcels_left_out = 0;  // parcels whose outline could not be drawn (logged)
  std::string unreadable_code;        // the first district code that is no integer (UTF-8)
};

// One sheet read into a run's tables in the run's three steps: boundary points, parcels,
// control points. `log_name` names the sheet in log lines (Shift-JIS). Parcels whose lot begins
// with 地区外 or 別図 lie outside the sheet's district and are kept only with `keep_outside`.
// Each step throws IoError (the log).
class MapSheetReader {
 public:
  MapSheetReader(const MapSheet& sheet, std::string log_name, bool keep_outside);

  // The boundary points into the point table, sorted.
  void ReadPoints(SurveyTables& tables, ErrorLog& log, RunObserver& observer);
  // The parcels into the parcel table, each corner joined to the boundary point that is that
  // very position of the file: where they were read, for the run's join (which logs nothing of
  // corners joined by reference, and counts the rest).
  CornerSource& ReadParcels(SurveyTables& tables, ErrorLog& log, RunObserver& observer);
  // The control points, and the notices of the whole sheet.
  void ReadControls(SurveyTables& tables, ErrorLog& log, RunObserver& observer);

  const MapSheetCounts& Counts() const { return counts_; }

 private:
  void LogLine(ErrorLog& log, const char* message, std::int32_t line, std::string_view what,
               std::string_view object, std::int32_t slot) const;
  // The point a 筆界点 or 基準点 stands on, or nullptr (logged) where the sheet lacks it.
  const MapSheet::Point* PointOf(const MapSheet::NamedPoint& named, const std::string& name,
                                 const char* message, const char* label, ErrorLog& log) const;
  // A name or lot in Shift-JIS, cut as the MIF readers cut them; characters Shift-JIS lacks
  // are counted for one notice.
  std::string Sjis(std::string_view utf8);
  // A 点番名, 名称 or 地番 (`label` "点番名：" ...) as Sjis makes it, its control characters
  // cleaned away with a log line.
  std::string Name(std::string_view utf8, const char* label, std::int32_t line, ErrorLog& log);
  // Marks in tables.left_out_points the boundary points a parcel left out of the run stands on.
  void MarkPointsOf(const MapSheet::Parcel& parcel, SurveyTables& tables) const;

  const MapSheet& sheet_;
  std::string log_name_;
  bool keep_outside_;
  MapSheetCounts counts_;
  size_t replaced_ = 0;
  std::int32_t cleaned_ = 0;  // names whose control characters were taken out
  std::vector<std::int32_t> point_of_slot_;  // each GM_Point's index in the point table; 0: none
  CornerSource corners_;
};

// The CoordSys line of a layer that lies over the sheet: the plane rectangular zone of a
// "公共座標N系", a plain metre plane for "任意座標系" (and anything else).
std::string MapSheetCoordSys(const MapSheet& sheet);

}  // namespace zelko
