// A run's tables placed in the plane rectangular system by common points: each group of parcels
// (a 図郭 of a registry sheet, or the whole sheet or district) by a transformation of its own,
// fitted to the common points that belong to it; everything of the group moved by it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fit/common_points.h"
#include "fit/fit_model.h"
#include "platform/error_log.h"
#include "platform/text_writer.h"
#include "tables/survey_tables.h"

namespace zelko {

// Parcels fitted together. A control point, a position pair and a boundary point no parcel uses
// belong to the group whose extent holds them, else to the first group.
struct FitGroup {
  std::string name;  // a 図郭's 地図番号 (UTF-8); empty for a whole sheet or district
  bool all = false;  // every parcel not listed by another group
  std::vector<std::int32_t> parcels;  // table indexes
  bool has_extent = false;
  std::int32_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;  // millimetres, the tables' axes
};

struct FitOptions {
  FitModel model = FitModel::kHelmert;
  std::int32_t max_residual = 0;  // millimetres; 0: none
  std::int32_t tolerance = 0;     // the join's: two fitted positions of a point further apart
                                  // are logged
  bool use_attr_xy = false;       // boundary points are fitted at their attribute coordinates
  std::string sheet;              // the sheet or district, for messages (UTF-8)
};

struct FitReport {
  struct Group {
    std::string name;
    FitModel model;
    std::int32_t points = 0;
    Transform transform;
    double rmse = 0;  // metres
  };
  struct Residual {
    std::string group;  // UTF-8
    std::string point;  // UTF-8: its name, or "x,y" of a position pair
    double dx = 0, dy = 0, distance = 0;  // metres; dx northing, dy easting (X, Y)
  };
  std::vector<Group> groups;
  std::vector<Residual> residuals;  // the largest first
  std::int32_t unmatched = 0;       // common points naming no point of the map
  double worst_rmse = 0;
};

// Fits each group and moves the tables' points, vertices and join problems into the plane
// system; a boundary point of parcels of two groups goes to the mean of its two positions (their
// distance logged past the tolerance). Throws ZelkoError, leaving the tables as they were, for a
// group with too few common points (naming it, with how many it has and needs), for common
// points that do not determine the transformation, and for a residual past `max_residual`
// (naming the point).
FitReport FitTables(SurveyTables& tables, const std::vector<FitGroup>& groups,
                    const std::vector<CommonPoint>& common, const FitOptions& options,
                    ErrorLog& log);

// The report as a CSV (Shift-JIS, CR LF): a row per group, then a row per common point.
void WriteFitReport(TextWriter& out, FileSystem& files, const std::string& path,
                    const FitReport& report);

}  // namespace zelko
