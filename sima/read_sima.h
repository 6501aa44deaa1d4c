// A SIMA file read back: its points (A01) and parcels (D00 … B01 … D99), as Zelko writes them and
// as other writers do (Shift-JIS, lines ending in CR LF or LF, an elevation or further fields
// after the coordinates, records Zelko does not write). The way back from a SIMA file to the
// run's tables, and the check of a file just written.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace zelko {

struct SimaPoint {
  std::int32_t number = 0;
  std::string name;  // Shift-JIS bytes, as written (commas included)
  // Millimetres, in the tables' axes: `x` is the A01 record's second coordinate, `y` its first,
  // as Zelko writes them.
  std::int32_t x = 0, y = 0;
  std::int32_t line = 0;
};

struct SimaCorner {
  std::int32_t number = 0;  // its point's A01 number
  std::string name;         // as the B01 line gives it
};

struct SimaParcel {
  std::int32_t number = 0;  // the D00 record's
  std::string lot;          // Shift-JIS bytes, as written
  std::int32_t oaza = 0, koaza = 0;  // from the Z00 line "Oaza=…/Koaza=…" after D00; 0 without
  std::vector<SimaCorner> corners;
  std::int32_t line = 0;
};

struct SimaFile {
  std::string title;  // the G00 line's, Shift-JIS
  std::vector<SimaPoint> points;  // in file order
  std::vector<SimaParcel> parcels;
  // Records read past, by their tag ("C00", "E01", …): SIMA has many Zelko does not take.
  std::map<std::string, std::int32_t> skipped;
};

// Reads `path` from `files`. Throws IoError when it cannot be read, ZelkoError naming the file and
// line for a malformed file: a coordinate or number that is no number, a point number given twice,
// a corner naming a point that has no A01, B01 outside a parcel, a parcel left open.
SimaFile ReadSimaFile(FileSystem& files, const std::string& path);

// The same from bytes; `display` names them in errors (UTF-8).
SimaFile ReadSimaText(std::string_view bytes, const std::string& display);

}  // namespace zelko
