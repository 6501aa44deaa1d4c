// The area table: each lot's area computed from its corners' coordinates (座標求積) beside its
// registered area, the tolerance its accuracy class allows and the verdict, as a surveyor checks
// a delivery. A CSV in Shift-JIS with CR LF, as a Japanese spreadsheet opens it, or a workbook
// (report/area_workbook.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_writer.h"
#include "tables/fude_table.h"
#include "report/registered_areas.h"
#include "tables/parcel_districts.h"
#include "tables/parcel_extras.h"
#include "tables/pnt_table.h"

namespace zelko {

// Areas are counted in units of 0.0001 m² (100 mm²), tolerances in units of 0.01 m².

// Where a parcel's corners are, for its area: at the coordinates the SIMA file gives them, so
// that the area is the one a surveyor computes from the delivered file (座標求積). A corner
// joined to a boundary point stands where that point is delivered (PntDeliveredXY); a corner
// without one at its own vertex, as its NON record does. With no `pnt`, every corner stands at
// its vertex.
struct CornerPlaces {
  const PntTable* pnt = nullptr;
  bool use_attr_xy = false;
};

// The area enclosed by a parcel's rings, from the millimetre coordinates in exact integer
// arithmetic, rounded half up: the first ring is an outline, and a later one is a hole where it
// lies inside an odd number of the rings before it (so an island in a hole counts again).
std::int64_t ParcelAreaUnits(const FudeTable& fude, const TFudeRec& parcel,
                             CornerPlaces places = {});

// The same for parcel after parcel, reusing its buffers.
class ParcelAreas {
 public:
  explicit ParcelAreas(const FudeTable& fude, CornerPlaces places = {})
      : fude_(fude), places_(places) {}
  std::int64_t Of(const TFudeRec& parcel);

  struct Vertex {
    std::int64_t x, y;
  };
  // Where a ring of the parcel last given to Of crosses itself (a bow-tie: two edges that are
  // not neighbours cross), to the millimetre; nullopt where none does. Its area is no parcel's.
  std::optional<Vertex> LastCrossing() const;
  // The rings of the parcel last given to Of, each at its corners' places as the area takes them
  // (a ring may or may not repeat its first corner at its end).
  const std::vector<std::vector<Vertex>>& LastRings() const { return rings_; }
  // For each of those rings: -1 where it is an outline, else the outline whose hole it is (the
  // last ring before it that holds it and is no hole itself).
  const std::vector<std::int32_t>& LastHoleOf() const { return hole_of_; }

 private:
  const FudeTable& fude_;
  CornerPlaces places_;
  std::vector<std::int32_t> starts_;
  std::vector<std::vector<Vertex>> rings_;
  std::vector<std::int32_t> hole_of_;
};

// The tolerance of an area of `area_units` in an accuracy class (甲一 … 乙三, Shift-JIS), by the
// cadastral survey regulations' formula (a + b·F^(1/4))·√F m², rounded half up to 0.01 m²;
// nullopt for a class it does not know.
std::optional<std::int64_t> AreaToleranceCentiUnits(std::string_view accuracy_class,
                                                    long double area_units);

// A registered area as written ("123.45", "1,234.5", blanks around it) in area units; nullopt
// for an empty or other text.
std::optional<std::int64_t> ParseRegisteredArea(std::string_view text);

struct AreaCounts {
  std::int32_t ok = 0;            // OK
  std::int32_t over = 0;          // 超過
  std::int32_t unregistered = 0;  // 登記なし
  std::int32_t unclassed = 0;     // 区分なし
  std::int32_t from_map = 0;      // 図上測量: digitised from a map, not judged
  // Parcels whose outline crosses itself, for the run's log: the parcel and where.
  struct Crossing {
    std::int32_t parcel;
    std::int32_t x, y;
  };
  std::vector<Crossing> crossings;
};

// One cell of an area table's row, as the table is made, for whichever file holds it.
struct AreaCell {
  enum class Kind {
    kEmpty,
    kCode,     // a district code: `units`; a text in a spreadsheet, which no one sums
    kCount,    // `units`, a count
    kText,     // `text` (Shift-JIS): a name, a lot, a class
    kFixed,    // `units` of 1/10^`decimals`: a number shown with that many decimals
    kGiven,    // `text` as its source wrote it (a registered area); `units` of 1/10^`decimals`
               // where it reads as a number (`marked`)
    kVerdict,  // `text` (Shift-JIS), `marked` where it is 超過
  };
  Kind kind = Kind::kEmpty;
  std::string_view text;
  __int128 units = 0;
  int decimals = 0;
  bool marked = false;
};

// Where an area table goes: its header once, then its rows in order.
class AreaTableSink {
 public:
  virtual ~AreaTableSink() = default;
  virtual void Header(const std::vector<std::string_view>& names) = 0;  // Shift-JIS
  virtual void Row(const std::vector<AreaCell>& cells) = 0;
};

// The table: one row per lot (parcels that share their whole 地番区域 and lot are summed, in the
// order the lot first appears), its areas from the corners where `places` puts them. Where
// `districts` holds any 丁目 or 予備 code or name (a registry map's), the table shows them
// beside 大字 and 小字. `accuracy_for_all` (Shift-JIS; empty: none) is the class of every
// parcel whose source gives none. A lot that `registered_areas` (may be nullptr) has a row of is
// judged against that row's area rather than the parcel file's. Reads the tables through their
// const operations only, so that the SIMA file may be written from them meanwhile.
AreaCounts MakeAreaTable(AreaTableSink& sink, const FudeTable& fude, CornerPlaces places,
                         const ParcelExtras& extras, const ParcelDistricts& districts,
                         std::string_view accuracy_for_all, RegisteredAreas* registered_areas);

// The file of the table: a workbook where `path` ends in ".xlsx" (either case), else a CSV in
// Shift-JIS with CR LF.
bool IsWorkbookName(std::string_view path);

// Writes the table for `path` into `out`, closed and waiting for the caller's Commit; a CSV or a
// workbook as IsWorkbookName says. Throws IoError.
AreaCounts WriteAreaTable(TextWriter& out, FileSystem& files, const std::string& path,
                          const FudeTable& fude, CornerPlaces places, const ParcelExtras& extras,
                          const ParcelDistricts& districts, std::string_view accuracy_for_all,
                          RegisteredAreas* registered_areas = nullptr);

}  // namespace zelko
