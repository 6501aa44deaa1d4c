// A SIMA file read back: its points (A01) and parcels (D00 … B01 … D99), as Zelko writes them and
// as other writers do (Shift-JIS, lines ending in CR LF or LF, an elevation or further fields
// after the coordinates, records Zelko does not write). The way back from a SIMA file to the
// run's tables, and the check of a file just written.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/text_reader.h"

namespace zelko {

// The records as the reader meets them; their texts are Shift-JIS bytes as written (commas
// included), valid during the call only. Coordinates are millimetres in the tables' axes: `x` is
// the A01 record's second coordinate, `y` its first, as Zelko writes them.
struct SimaPointRecord {
  std::int32_t number = 0;
  std::string_view name;
  std::int32_t x = 0, y = 0;
  std::int32_t line = 0;
};
struct SimaParcelRecord {
  std::int32_t number = 0;  // the D00 record's
  std::string_view lot;
  std::int32_t oaza = 0, koaza = 0;  // from the Z00 line "Oaza=…/Koaza=…" after D00; 0 without
  std::int32_t line = 0;
};
struct SimaCornerRecord {
  std::int32_t number = 0;  // its point's A01 number
  std::string_view name;    // as the B01 line gives it
  std::int32_t line = 0;
};

// Where the reader hands the records, in file order: a parcel, its corners, its end.
class SimaRecords {
 public:
  virtual ~SimaRecords() = default;
  virtual void Title(std::string_view /*title*/) {}  // the G00 line's
  virtual void Point(const SimaPointRecord& point) = 0;
  virtual void Parcel(const SimaParcelRecord& parcel) = 0;
  virtual void Corner(const SimaCornerRecord& corner) = 0;
  virtual void ParcelEnd() = 0;
  // A record read past ("C00", "E01", …): SIMA has many Zelko does not take.
  virtual void Skipped(std::string_view /*tag*/) {}
};

// Reads the file of `source` (`display` names it in errors, UTF-8) into `records`, then checks
// that every corner names a point that has its A01. Throws IoError when it cannot be read, and
// ZelkoError naming the file and line for a malformed file: a coordinate or number that is no
// number, a point number given twice, a corner naming a point that has no A01, B01 outside a
// parcel, a parcel left open, a line past 1 MB.
void ReadSima(std::unique_ptr<ByteSource> source, const std::string& display,
              SimaRecords& records);

// A file read in parts on threads of their own, each part the lines of a byte range, by the
// parser ReadSima reads with.
class SimaPartReader {
 public:
  // Reads bytes [begin, end) of `source` (`begin` a line's start) into `records` as ReadSima
  // reads a file, but for the checks that need the whole file (point numbers given twice,
  // corners naming no A01), which are the caller's. `zelko_file` says whether the lines before
  // the part told a file Zelko wrote (whose names may hold commas); returns whether they, or
  // the part's own, did. Throws as ReadSima, with line numbers counted from the part's start,
  // and ZelkoError where the part ends before `end` (a ^Z in it).
  bool Read(ByteSource& source, std::int64_t begin, std::int64_t end, bool zelko_file,
            const std::string& display, SimaRecords& records);

 private:
  TextReader in_;  // one buffer for every part a thread reads
};

// Where a part may begin: the first line at or after byte `from` and before `limit` that
// begins with one of `tags` ("D00,"), a line beginning after an LF. `tag` is its index in
// `tags`; {limit, -1} where there is none.
struct SimaLineStart {
  std::int64_t offset = 0;
  int tag = -1;
};
SimaLineStart FindSimaLine(ByteSource& source, const std::string& display, std::int64_t from,
                           std::int64_t limit, std::span<const std::string_view> tags);

// A SIMA file whole in memory.
struct SimaPoint {
  std::int32_t number = 0;
  std::string name;
  std::int32_t x = 0, y = 0;
  std::int32_t line = 0;
};
struct SimaCorner {
  std::int32_t number = 0;
  std::string name;
  std::int32_t line = 0;
};
struct SimaParcel {
  std::int32_t number = 0;
  std::string lot;
  std::int32_t oaza = 0, koaza = 0;
  // Its corners in SimaFile::corners (a city's million corners in one vector, not one apiece).
  std::int32_t corner_first = 0, corner_count = 0;
  std::int32_t line = 0;
};

struct SimaFile {
  std::string title;
  std::vector<SimaPoint> points;  // in file order
  std::vector<SimaParcel> parcels;
  std::vector<SimaCorner> corners;  // every parcel's, in file order
  std::map<std::string, std::int32_t> skipped;  // records read past, by tag

  std::span<const SimaCorner> Corners(const SimaParcel& parcel) const {
    return std::span<const SimaCorner>(corners).subspan(static_cast<size_t>(parcel.corner_first),
                                                        static_cast<size_t>(parcel.corner_count));
  }
};

// ReadSima of `path` in `files` into a SimaFile; errors name the file without its folder.
SimaFile ReadSimaFile(FileSystem& files, const std::string& path);
// The same from bytes; `display` names them in errors (UTF-8).
SimaFile ReadSimaText(std::string_view bytes, const std::string& display);

}  // namespace zelko
