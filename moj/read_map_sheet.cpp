/*
 * Copies a parsed map sheet into the run's survey tables, following the sheet's references by slot
 * number and turning its UTF-8 text into Shift-JIS. The steps of MapSheetReader depend on their
 * order: ReadPoints sorts the point table and fills point_of_slot_, ReadParcels uses that to tie
 * corners to points, and ReadControls comes last because it reports the character counts gathered
 * by all three. RingWalker joins a parcel's curves into closed rings. A missing reference or an
 * open ring costs only the point or parcel concerned, and reading goes on.
 */
#include "moj/read_map_sheet.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <tuple>
#include <vector>

#include "moj/plane_zones.h"
#include "platform/encoding.h"
#include "platform/file_names.h"
#include "platform/number_text.h"
#include "platform/numbers.h"
#include "tables/corner_join.h"
#include "tables/log_fields.h"
#include "tables/plane_zone.h"
#include "tables/position_key.h"

namespace zelko {
namespace {

// A corner of a ring as it is walked.
struct Corner {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t point = -1;  // the slot of its GM_Point; -1 for a direct position
  // The line recorded with the position; ReadParcels passes it on in vertex_lines.
  std::int32_t line = 0;
};

// Compares coordinates exactly and ignores the point slots, so a curve ending on a GM_Point meets
// one that starts with a direct position of the same x and y.
bool SamePlace(const Corner& a, const Corner& b) {
  return a.x == b.x && a.y == b.y;
}

// Why a parcel is left out, or a curve turned: the log line's message and the id it names.
struct Trouble {
  // nullptr means no trouble; ReadParcels decides by this whether the parcel is kept.
  const char* message = nullptr;  // UTF-8
  std::int32_t slot = -1;
  std::int32_t line = 0;
};

constexpr const char* kNoSuchId = "参照先のない id があるため筆を出力しません";
constexpr const char* kRingOpen = "筆の外周が閉じていないため筆を出力しません";
constexpr const char* kCurveTurned = "筆界線の向きが環と逆のため逆向きに読みました";
constexpr const char* kPointNoSuchId = "参照先のない筆界点です";
constexpr const char* kControlNoSuchId = "参照先のない基準点です";

// Joins the curves of a ring end to end. curve_ is working space overwritten by each curve, so a
// walker serves one walk at a time, and the sheet must outlive it.
class RingWalker {
 public:
  explicit RingWalker(const MapSheet& sheet) : sheet_(sheet) {}

  // The corners of ring `r` into `corners` (first corner repeated last), or false with the
  // trouble that leaves the parcel out. Curves turned round go to `turned`.
  bool Walk(const MapSheet::Ring& r, std::vector<Corner>& corners, std::vector<Trouble>& turned,
            Trouble& trouble) {
    // After a false return `corners` may hold part of the ring and must not be used, while
    // `turned` keeps what was added to it.
    corners.clear();
    for (std::int32_t g = 0; g < r.count; ++g) {
      const MapSheet::Generator& gen = sheet_.generators[static_cast<size_t>(r.first + g)];
      const MapSheet::Slot& slot = sheet_.slot_table[static_cast<size_t>(gen.curve)];
      if (slot.kind != MapSheet::Kind::kCurve) {
        trouble = {kNoSuchId, gen.curve, gen.line};
        return false;
      }
      if (!CurveCorners(sheet_.curves[static_cast<size_t>(slot.index)], trouble)) return false;
      // An empty curve adds nothing, and skipping it keeps front() and back() below from being
      // called on an empty vector.
      if (curve_.empty()) continue;
      if (corners.empty()) {
        corners = curve_;
        continue;
      }
      if (!SamePlace(curve_.front(), corners.back())) {
        // The first curve may be the one that runs against the ring.
        if (g == 1 && corners.size() >= 2 &&
            (SamePlace(curve_.front(), corners.front()) ||
             SamePlace(curve_.back(), corners.front()))) {
          std::reverse(corners.begin(), corners.end());
          const MapSheet::Generator& first = sheet_.generators[static_cast<size_t>(r.first)];
          turned.push_back({kCurveTurned, first.curve, first.line});
        }
        if (!SamePlace(curve_.front(), corners.back())) {
          // Neither end of the curve touches the chain, so there is a gap that no turning can
          // close.
          if (!SamePlace(curve_.back(), corners.back())) {
            trouble = {kRingOpen, gen.curve, gen.line};
            return false;
          }
          std::reverse(curve_.begin(), curve_.end());
          turned.push_back({kCurveTurned, gen.curve, gen.line});
        }
      }
      // The curve's first corner is already there as the last one of the chain. Leaving it out
      // avoids a doubled vertex, and the joint keeps the point of the earlier curve.
      corners.insert(corners.end(), curve_.begin() + 1, curve_.end());
    }
    // A ring without curves, or with empty ones only, succeeds with no corners, so callers have to
    // test for that.
    if (corners.empty()) return true;
    // A lone corner would equal itself, so the size is tested as well and such a ring counts as
    // open.
    if (corners.size() < 2 || !SamePlace(corners.front(), corners.back())) {
      const MapSheet::Generator& last =
          sheet_.generators[static_cast<size_t>(r.first + r.count - 1)];
      trouble = {kRingOpen, last.curve, last.line};
      return false;
    }
    // The ring closes on its first corner, whatever point the last curve ended on.
    corners.back() = corners.front();
    return true;
  }

 private:
  // Fills curve_ with one curve's corners, looking up the coordinates of those given by reference.
  // On false curve_ is incomplete.
  bool CurveCorners(const MapSheet::Curve& c, Trouble& trouble) {
    curve_.clear();
    for (std::int32_t k = 0; k < c.count; ++k) {
      const MapSheet::Position& p = sheet_.positions[static_cast<size_t>(c.first + k)];
      if (p.point < 0) {
        curve_.push_back({p.x, p.y, -1, p.line});
        continue;
      }
      const MapSheet::Point* point = sheet_.PointAt(p.point);
      if (point == nullptr) {
        trouble = {kNoSuchId, p.point, p.line};
        return false;
      }
      curve_.push_back({point->x, point->y, p.point, p.line});
    }
    // A curve marked backwards is turned without an entry in `turned`; Walk records only those
    // whose direction disagrees with the ring.
    if (c.backwards) std::reverse(curve_.begin(), curve_.end());
    return true;
  }

  const MapSheet& sheet_;
  std::vector<Corner> curve_;
};

// A name with control characters (a tab, a line end left inside the element by whoever wrote
// the XML) would break its SIMA record: they go at its ends, with the blanks beside them, and a
// run of them inside it becomes one blank. False, with nothing changed, for a name without any.
// Shift-JIS has no such byte inside a character.
bool CleanControlCharacters(std::string& name) {
  // Without the cast, the high bytes of Shift-JIS characters would be negative where char is
  // signed and would pass for control characters.
  auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20; };
  if (std::none_of(name.begin(), name.end(), control)) return false;
  std::string cleaned;
  bool gap = false;
  for (char c : name) {
    if (control(c)) {
      gap = true;
      continue;
    }
    // The blank is written only when another character follows, so a run at the end leaves none:
    // "12", tab, line end, "3", line end becomes "12 3".
    if (gap && !cleaned.empty()) cleaned += ' ';
    gap = false;
    cleaned += c;
  }
  // A name of nothing but control characters and blanks ends up empty.
  const size_t first = cleaned.find_first_not_of(' ');
  name = first == std::string::npos ? std::string()
                                    : cleaned.substr(first, cleaned.find_last_not_of(' ') + 1 - first);
  return true;
}

// Tests the beginning only, so "別図1" matches as well as "別図".
bool OutsideDistrict(std::string_view lot) {
  return lot.starts_with("地区外") || lot.starts_with("別図");
}

}  // namespace

// The sheet is held by reference and must outlive the reader.
MapSheetReader::MapSheetReader(const MapSheet& sheet, std::string log_name, bool keep_outside)
    : sheet_(sheet), log_name_(std::move(log_name)), keep_outside_(keep_outside) {}

// `message` is UTF-8 and converted here, but `what` and `object` have to arrive in Shift-JIS. A
// negative slot leaves the id field empty.
void MapSheetReader::LogLine(ErrorLog& log, const char* message, std::int32_t line,
                             std::string_view what, std::string_view object,
                             std::int32_t slot) const {
  log.LogError(Utf8ToCp932(message), PlaceField(log_name_, line), what, object,
               slot >= 0 ? Utf8ToCp932Lossy(sheet_.IdOf(slot)) : std::string(), "");
}

const MapSheet::Point* MapSheetReader::PointOf(const MapSheet::NamedPoint& named,
                                               const std::string& name, const char* message,
                                               const char* label, ErrorLog& log) const {
  // A negative shape means no reference, so it is never looked up.
  const MapSheet::Point* p = named.shape >= 0 ? sheet_.PointAt(named.shape) : nullptr;
  if (p == nullptr) LogLine(log, message, named.line, Utf8ToCp932(label) + name, "", named.shape);
  return p;
}

std::string MapSheetReader::Sjis(std::string_view utf8) {
  size_t replaced = 0;
  std::string sjis = Utf8ToCp932Lossy(utf8, &replaced);
  // Counted before the cut, so a replaced character that is then cut off still adds to the notice.
  replaced_ += replaced;
  sjis.resize(CutName(sjis).size());
  return sjis;
}

std::string MapSheetReader::Name(std::string_view utf8, const char* label, std::int32_t line,
                                 ErrorLog& log) {
  std::string name = Sjis(utf8);
  // Cleaning comes after the cut and never lengthens a name, so the result stays within the cut
  // length. The log line shows the cleaned name.
  if (CleanControlCharacters(name)) {
    ++cleaned_;
    LogLine(log, "名前の制御文字を取り除きました", line, Utf8ToCp932(label) + name, "", -1);
  }
  return name;
}

void MapSheetReader::ReadPoints(SurveyTables& tables, ErrorLog& log, RunObserver& observer) {
  // Boundary points, each added once; a GM_Point keeps the first 筆界点 that names it.
  PntTable& pnt = tables.pnt;
  std::vector<std::int32_t> added_of_slot(sheet_.slot_table.size(), 0);  // 1-based adding order
  std::int32_t added = 0;
  for (const MapSheet::NamedPoint& b : sheet_.boundary_points) {
    const std::string name = Name(b.name, "点番名：", b.line, log);
    const MapSheet::Point* p = PointOf(b, name, kPointNoSuchId, "点番名：", log);
    if (p == nullptr) continue;
    TPntRec rec;
    pnt.PntNameAdd(name, rec.PntNamePos, rec.PntNameLen);
    rec.PntX = rec.PntAttrX = p->x;
    rec.PntY = rec.PntAttrY = p->y;
    pnt.PntAdd(rec);
    ++added;
    std::int32_t& first = added_of_slot[static_cast<size_t>(b.shape)];
    // When two 筆界点 name one GM_Point, both are in the table, but corners on it go to the one added
    // first.
    if (first == 0) first = added;
  }
  observer.StepEnd("read boundary points");
  // Sorting moves the records, so the adding order has to be translated. If slot 7 was named by
  // the second point added and sorting puts that fifth, point_of_slot_[7] becomes 5. Slots without
  // a boundary point stay 0.
  const std::vector<std::int32_t> index_of_added = pnt.PntSortTracked();
  // Each GM_Point's index in the sorted table, for the corners that stand on it.
  point_of_slot_.assign(sheet_.slot_table.size(), 0);
  for (size_t slot = 0; slot < added_of_slot.size(); ++slot)
    if (added_of_slot[slot] != 0)
      point_of_slot_[slot] = index_of_added[static_cast<size_t>(added_of_slot[slot])];
}

CornerSource& MapSheetReader::ReadParcels(SurveyTables& tables, ErrorLog& log,
                                          RunObserver& observer) {
  // Parcels: joined as the MIF's are, with every corner already joined by reference.
  FudeTable& fude = tables.fude;
  CornerSource& read = corners_;
  read.joined = true;
  read.log_name = log_name_;
  // Both starts are taken before anything is added: with 40 parcels already in the table, this
  // sheet's begin at 41.
  read.first_parcel = fude.FudeCount() + 1;
  read.first_vertex = fude.VtxCount() + 1;
  RingWalker walker(sheet_);
  std::vector<std::vector<Corner>> rings;
  std::vector<Corner> corners;
  std::vector<Trouble> turned;
  for (size_t n = 0; n < sheet_.parcels.size(); ++n) {
    const MapSheet::Parcel& parcel = sheet_.parcels[n];
    // Tested before Name and the code checks, so a parcel left out here adds no log lines and no
    // counts of replaced characters.
    if (!keep_outside_ && OutsideDistrict(parcel.lot)) {
      ++counts_.outside_left_out;
      MarkPointsOf(parcel, tables);
      continue;
    }
    const std::string lot = Name(parcel.lot, "地番：", parcel.line, log);
    std::int32_t oaza = 0, koaza = 0;
    DistrictDetails district;
    // Each code is written through its pointer. An empty one is passed over silently; one that is
    // no integer is logged, and the parcel is still converted. Only the first of these goes into
    // counts_.unreadable_code.
    for (auto [text, code, message, which] :
         {std::tuple{std::string_view(parcel.oaza), &oaza, "大字コードが整数ではありません", "大字"},
          {std::string_view(parcel.chome), &district.chome, "丁目コードが整数ではありません",
           "丁目"},
          {std::string_view(parcel.koaza), &koaza, "小字コードが整数ではありません", "小字"},
          {std::string_view(parcel.spare), &district.spare, "予備コードが整数ではありません",
           "予備"}}) {
      const std::string_view trimmed = Trim(text);
      if (trimmed.empty() || ParseInt(trimmed, *code)) continue;
      LogLine(log, message, parcel.line, Utf8ToCp932("地番：") + lot, "", -1);
      if (counts_.unreadable_code.empty())
        counts_.unreadable_code = Cp932ToUtf8(log_name_) + " " + std::to_string(parcel.line) +
                                  "行 の" + which + "コード「" + std::string(text) + "」";
    }
    std::string object = Utf8ToCp932("筆 ") + Utf8ToCp932Lossy(parcel.id);
    rings.clear();
    turned.clear();
    Trouble trouble;
    const MapSheet::Slot* surface =
        parcel.shape >= 0 ? &sheet_.slot_table[static_cast<size_t>(parcel.shape)] : nullptr;
    if (surface == nullptr || surface->kind != MapSheet::Kind::kSurface) {
      trouble = {kNoSuchId, parcel.shape, parcel.line};
    } else {
      const MapSheet::Surface& s = sheet_.surfaces[static_cast<size_t>(surface->index)];
      // Exterior rings first, then the holes, each kind in file order.
      for (bool interior : {false, true}) {
        // The test of trouble.message ends this pass at the first bad ring and also keeps the pass
        // over the holes from starting.
        for (std::int32_t r = 0; r < s.count && trouble.message == nullptr; ++r) {
          const MapSheet::Ring& ring = sheet_.rings[static_cast<size_t>(s.first + r)];
          if (ring.interior != interior) continue;
          if (walker.Walk(ring, corners, turned, trouble) && !corners.empty())
            rings.push_back(corners);
        }
      }
    }
    const std::string where = ParcelField(oaza, koaza, lot);
    // Turned curves are logged even when the parcel is then left out.
    for (const Trouble& t : turned) LogLine(log, t.message, t.line, where, object, t.slot);
    if (trouble.message != nullptr) {
      LogLine(log, trouble.message, trouble.line, where, object, trouble.slot);
      ++counts_.parcels_left_out;
      continue;
    }
    // The parcel is added only after all its rings have been walked, so one that fails leaves
    // nothing in the tables to undo.
    TFudeRec rec;
    const std::int32_t index = fude.FudeAdd(rec, oaza, koaza, lot);
    // The sheet gives each 筆 its accuracy class, never its registered area.
    if (tables.extras.wanted)
      tables.extras.Set(index, "", Utf8ToCp932Lossy(parcel.accuracy),
                        Utf8ToCp932Lossy(parcel.coord_kind));
    district.oaza_name = Sjis(parcel.oaza_name);
    district.chome_name = Sjis(parcel.chome_name);
    district.koaza_name = Sjis(parcel.koaza_name);
    tables.districts.Set(index, district);
    // The parcel's place in the sheet, counted from 1. Parcels left out leave gaps: if the second
    // of three fails, the numbers are 1 and 3.
    read.object_numbers.push_back(static_cast<std::int32_t>(n) + 1);
    for (const std::vector<Corner>& ring : rings) {
      fude.FudeStartRing(index);
      for (const Corner& c : ring) {
        TFudeVtx vtx;
        vtx.VtxX = c.x;
        vtx.VtxY = c.y;
        // This is 0 when no 筆界点 stands on the GM_Point; the corner then has its coordinates but no
        // point.
        if (c.point >= 0) vtx.VtxPnt = point_of_slot_[static_cast<size_t>(c.point)];
        std::int32_t vtx_index;
        fude.FudeAddVtx(index, vtx, vtx_index);
        // One line number for each vertex added, so the list stays in step with the vertices from
        // first_vertex on.
        read.vertex_lines.Add(c.line);
      }
    }
  }
  observer.StepEnd("read parcels");
  return read;
}

// Needs the sorted indexes of ReadPoints, so it can run only after that step.
void MapSheetReader::MarkPointsOf(const MapSheet::Parcel& parcel, SurveyTables& tables) const {
  const MapSheet::Slot* surface =
      parcel.shape >= 0 ? &sheet_.slot_table[static_cast<size_t>(parcel.shape)] : nullptr;
  if (surface == nullptr || surface->kind != MapSheet::Kind::kSurface) return;
  std::vector<bool>& marks = tables.left_out_points;
  // Indexes start at 1, hence the extra element; element 0 takes the corners whose GM_Point has no
  // boundary point. Marks set by earlier parcels are kept.
  marks.resize(static_cast<size_t>(tables.pnt.PntCount()) + 1, false);
  const MapSheet::Surface& s = sheet_.surfaces[static_cast<size_t>(surface->index)];
  RingWalker walker(sheet_);
  std::vector<Corner> corners;
  std::vector<Trouble> turned;
  for (std::int32_t r = 0; r < s.count; ++r) {
    Trouble trouble;
    // Unlike in ReadParcels, a ring that fails is passed over without a log line and the other
    // rings still mark their points.
    if (!walker.Walk(sheet_.rings[static_cast<size_t>(s.first + r)], corners, turned, trouble))
      continue;
    for (const Corner& c : corners)
      if (c.point >= 0) marks[static_cast<size_t>(point_of_slot_[static_cast<size_t>(c.point)])] = true;
  }
}

void MapSheetReader::ReadControls(SurveyTables& tables, ErrorLog& log, RunObserver& observer) {
  // Control points in file order.
  for (const MapSheet::NamedPoint& c : sheet_.control_points) {
    const std::string name = Name(c.name, "名称：", c.line, log);
    const MapSheet::Point* p = PointOf(c, name, kControlNoSuchId, "名称：", log);
    if (p == nullptr) continue;
    TTcpRec rec;
    rec.TcpX = p->x;
    rec.TcpY = p->y;
    tables.tcp.TcpAdd(rec, name);
  }
  observer.StepEnd("read control points");

  // Covers names, lots and district names, which go through Sjis; ids and accuracy classes are
  // converted without being counted.
  if (replaced_ > 0)
    observer.Notice(Cp932ToUtf8(log_name_) + ": Shift-JIS にない文字 " +
                    std::to_string(replaced_) + " 個を「?」にしました");
  if (cleaned_ > 0)
    observer.Notice(Cp932ToUtf8(log_name_) + ": 制御文字のある名前 " + std::to_string(cleaned_) +
                    " 個から制御文字を取り除きました（ログに名前ごと）");
  if (std::string mismatch = ZoneMismatch(Cp932ToUtf8(log_name_), sheet_.city_code,
                                          sheet_.coord_system);
      !mismatch.empty())
    observer.Notice(std::move(mismatch));
  // A sheet in the wrong system may have all its points outside, so the loop stops after one
  // notice.
  if (const std::int32_t zone = DeclaredZone(sheet_.coord_system); zone != 0)
    for (const MapSheet::Point& p : sheet_.points)
      if (std::string outside = OutsideZoneExtent(Cp932ToUtf8(log_name_), zone, p.x, p.y);
          !outside.empty()) {
        observer.Notice(std::move(outside));  // once: the first such position
        break;
      }
  // DeclaredZone gives 0 for this text, so neither zone check above has said anything about the
  // sheet.
  if (sheet_.coord_system == "任意座標系")
    observer.Notice(
        Cp932ToUtf8(log_name_) +
        ": 座標系は任意座標系です。座標はその地区だけの局所座標で、公共座標ではありません");
}

std::string MapSheetCoordSys(const MapSheet& sheet) {
  if (const std::int32_t zone = DeclaredZone(sheet.coord_system); zone != 0)
    return PlaneZoneCoordSys(zone);
  // The bounds are in metres, 10,000 km each way from the origin.
  return "CoordSys NonEarth Units \"m\" Bounds (-10000000, -10000000) (10000000, 10000000)";
}

}  // namespace zelko
