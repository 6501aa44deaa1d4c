// The common points a map is placed by: points surveyed in the plane rectangular system, each
// named as a point of the map is (a SIMA file's A01 records, or a CSV of name,X,Y), or a pair of
// positions (a CSV row x,y,X,Y) for a map without point names. X is the northing and Y the
// easting, as surveyors and SIMA write them; a pair's x,y are the map's in the same order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace zelko {

struct CommonPoint {
  std::string name;          // Shift-JIS; empty for a pair of positions
  bool by_position = false;  // a pair: local_x, local_y say where the map has it
  std::int32_t local_x = 0, local_y = 0;  // millimetres, the tables' axes (x east, y north)
  std::int32_t x = 0, y = 0;              // surveyed, the same axes
  std::int32_t line = 0;                  // in its file
};

// Reads `path` in `files`: a SIMA file where its name ends in .sim (any case), else a CSV
// (Shift-JIS, or UTF-8 with or without a byte-order mark; a first line that is no row of numbers
// is a header). Throws ZelkoError naming the file and line for a row it cannot read, and for a
// file without a common point; IoError when it cannot be read.
std::vector<CommonPoint> ReadCommonPoints(FileSystem& files, const std::string& path);

}  // namespace zelko
