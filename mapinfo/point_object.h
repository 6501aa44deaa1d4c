// A POINT object as the two point readers take it: the position from the object line, two
// attribute coordinates and a name from the attribute line.
#pragma once

#include <cstdint>
#include <string>

#include "mapinfo/mif_pair.h"

namespace zelko {

// Values carry over from one object to the next where the attribute line does not give them
// (a missing column keeps its start value for every object).
struct PointObject {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t attr_x = 0;
  std::int32_t attr_y = 0;
  std::string name;
};

// Reads the object that `reader` stands on: the two numbers of its object line (through a
// 64-bit double, as a point coordinate is kept), then its attribute line. Columns 0 and 1 are
// the X and Y attribute columns, column 2 the name. Raises ConversionError for a number text
// that is not a number.
void ReadPointObject(MifPairReader& reader, PointObject& point);

// Column settings of a point file: X, Y, name, with their missing-column messages.
MifColumns PointColumns(std::string_view x_name, std::string_view y_name,
                        std::string_view name_column);

}  // namespace zelko
