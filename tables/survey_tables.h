// The three tables of a conversion run, made for the run and gone with it. Only the point
// table's walk cursor, which the point listing shows, carries over: the run is given it.
#pragma once

#include <vector>

#include "tables/fude_table.h"
#include "tables/join_problems.h"
#include "tables/parcel_districts.h"
#include "tables/parcel_extras.h"
#include "tables/pnt_table.h"
#include "tables/tcp_table.h"

namespace zelko {

struct SurveyTables {
  explicit SurveyTables(std::int32_t point_cursor = 0) : pnt(point_cursor) {}

  PntTable pnt;
  FudeTable fude;
  TcpTable tcp;
  JoinProblems problems;
  ParcelExtras extras;
  ParcelDistricts districts;
  // By boundary point (element 0 unused; empty: none): the points that parcels left out of the
  // run (a registry sheet's 地区外 and 別図) stand on. A point only they use is not "unused".
  std::vector<bool> left_out_points;
  // Of a SIMA file read back: by vertex index less one, the point number each corner had in it,
  // 1 to `sima_number_count`; the file is written again with them. Empty for other sources.
  std::vector<std::int32_t> sima_numbers;
  std::int32_t sima_number_count = 0;
};

}  // namespace zelko
