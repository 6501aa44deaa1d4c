/*
 * Turns the parser's element and text events into the flat arrays of a MapSheet. A start tag opens
 * an object or begins gathering text, Text collects the pieces, and the end tag stores the value
 * or closes the object. `in` records which object is open and decides which child elements count,
 * so that values go to the last entry of the right array. References become slots at once, whether
 * or not their target has been read, and Define fills a slot when the object itself appears.
 * Finish has to come last, as it moves the sheet out of the parser.
 */
#include "moj/map_sheet_xml.h"

#include <algorithm>
#include <array>

#include "platform/number_text.h"
#include "platform/xml_reader.h"

namespace zelko {
namespace {

// Element names arrive as namespace, space, local name. The trailing space here lets TagOf cut off
// the whole prefix at once and keeps a longer namespace that merely begins the same from matching.
constexpr std::string_view kMapNs = "http://www.moj.go.jp/MINJI/tizuxml ";
constexpr std::string_view kShapeNs = "http://www.moj.go.jp/MINJI/tizuzumen ";

// The elements Zelko reads; every other one is passed over with what it holds.
enum class Tag {
  kOther,
  // The map namespace.
  kMap,
  kMapName,
  kCityCode,
  kCityName,
  kCoordSystem,
  kDatum,
  kParcel,
  kOaza,
  kChome,
  kKoaza,
  kSpare,
  kOazaName,
  kChomeName,
  kKoazaName,
  kLot,
  kAccuracy,
  kCoordKind,
  kShape,
  kBoundaryPoint,
  kPointName,
  kControlPoint,
  kControlName,
  kFrame,
  kFrameNumber,
  // All four corner elements share this tag, because only the extent they span is kept and not
  // which corner is which.
  kFrameCorner,
  kParcelRef,
  // The shape namespace.
  kGmPoint,
  kX,
  kY,
  kGmCurve,
  kOrientation,
  kDirect,
  kPointRef,
  kGmSurface,
  kExterior,
  kInterior,
  kRing,
  kGenerator,
};

struct Named {
  std::string_view local;
  Tag tag;
};
constexpr std::array kMapTags = {
    Named{"地図", Tag::kMap},
    Named{"地図名", Tag::kMapName},
    Named{"市区町村コード", Tag::kCityCode},
    Named{"市区町村名", Tag::kCityName},
    Named{"座標系", Tag::kCoordSystem},
    Named{"測地系判別", Tag::kDatum},
    Named{"筆", Tag::kParcel},
    Named{"大字コード", Tag::kOaza},
    Named{"丁目コード", Tag::kChome},
    Named{"小字コード", Tag::kKoaza},
    Named{"予備コード", Tag::kSpare},
    Named{"大字名", Tag::kOazaName},
    Named{"丁目名", Tag::kChomeName},
    Named{"小字名", Tag::kKoazaName},
    Named{"地番", Tag::kLot},
    Named{"精度区分", Tag::kAccuracy},
    Named{"座標値種別", Tag::kCoordKind},
    Named{"形状", Tag::kShape},
    Named{"筆界点", Tag::kBoundaryPoint},
    Named{"点番名", Tag::kPointName},
    Named{"基準点", Tag::kControlPoint},
    Named{"名称", Tag::kControlName},
    Named{"図郭", Tag::kFrame},
    Named{"地図番号", Tag::kFrameNumber},
    Named{"左下座標", Tag::kFrameCorner},
    Named{"左上座標", Tag::kFrameCorner},
    Named{"右下座標", Tag::kFrameCorner},
    Named{"右上座標", Tag::kFrameCorner},
    Named{"筆参照", Tag::kParcelRef},
};
constexpr std::array kShapeTags = {
    Named{"GM_Point", Tag::kGmPoint},
    Named{"X", Tag::kX},
    Named{"Y", Tag::kY},
    Named{"GM_Curve", Tag::kGmCurve},
    Named{"GM_OrientablePrimitive.orientation", Tag::kOrientation},
    Named{"GM_Position.direct", Tag::kDirect},
    Named{"GM_PointRef.point", Tag::kPointRef},
    Named{"GM_Surface", Tag::kGmSurface},
    Named{"GM_SurfaceBoundary.exterior", Tag::kExterior},
    Named{"GM_SurfaceBoundary.interior", Tag::kInterior},
    Named{"GM_Ring", Tag::kRing},
    Named{"GM_CompositeCurve.generator", Tag::kGenerator},
};

template <size_t N>
Tag Find(const std::array<Named, N>& tags, std::string_view local) {
  for (const Named& n : tags)
    if (n.local == local) return n.tag;
  return Tag::kOther;
}

Tag TagOf(std::string_view name) {
  if (name.starts_with(kShapeNs)) return Find(kShapeTags, name.substr(kShapeNs.size()));
  if (name.starts_with(kMapNs)) return Find(kMapTags, name.substr(kMapNs.size()));
  return Tag::kOther;
}

// `attributes` alternates names and values and ends with a null pointer, hence the step of two. An
// absent attribute gives an empty view, the same as one with an empty value.
std::string_view Attribute(const char** attributes, std::string_view name) {
  for (const char** a = attributes; *a != nullptr; a += 2)
    if (name == a[0]) return a[1];
  return {};
}

}  // namespace

// Where the parser stands is told by the element it is in (what a text belongs to) and by the
// object being read (a point, a curve, a surface, a parcel, a named point).
struct MapSheetParser::Impl : XmlHandler {
  // `reader` is declared before `source` and so is initialised first, from the parameter while it
  // still holds its text. Swapping the two members would hand the reader a moved-from string.
  explicit Impl(std::string source) : reader(*this, source), source(std::move(source)) {}

  XmlReader reader;
  std::string source;
  MapSheet sheet;
  bool seen_map = false;

  enum class In {
    kNothing, kPoint, kCurve, kSurface, kParcel, kBoundaryPoint, kControlPoint, kFrame
  };
  // Set by the start tag of an object and put back to kNothing by its end tag. Objects are not
  // stacked: only one is open at a time.
  In in = In::kNothing;
  bool in_direct = false;      // a direct position of a curve
  bool in_corner = false;      // a corner of a 図郭
  // Set by the exterior or interior element and copied into each ring that starts after it.
  bool interior = false;       // the boundary a ring belongs to
  // kOther means that no text is wanted, and Text then drops what it gets.
  Tag text_tag = Tag::kOther;  // the element whose text is being gathered
  std::string text;
  // Shared by points, direct positions and frame corners. Each resets both to 0 when it starts, so
  // a coordinate that is left out counts as 0 and not as the previous one's value.
  std::int32_t x = 0, y = 0;  // of the point or direct position being read
  std::int32_t direct_line = 0;

  // Text elements are gathered only inside the object they belong to. Take writes to the back() of
  // that object's array, which would be another object's entry, or none at all, if the check were
  // dropped.
  void StartElement(std::string_view name, const char** attributes) override {
    const Tag tag = TagOf(name);
    switch (tag) {
      case Tag::kOther:
        return;
      case Tag::kMap:
        seen_map = true;
        return;
      case Tag::kMapName:
      case Tag::kCityCode:
      case Tag::kCityName:
      case Tag::kCoordSystem:
      case Tag::kDatum:
        if (in == In::kNothing) Gather(tag);
        return;
      case Tag::kOaza:
      case Tag::kChome:
      case Tag::kKoaza:
      case Tag::kSpare:
      case Tag::kOazaName:
      case Tag::kChomeName:
      case Tag::kKoazaName:
      case Tag::kLot:
      case Tag::kAccuracy:
      case Tag::kCoordKind:
        if (in == In::kParcel) Gather(tag);
        return;
      case Tag::kPointName:
        if (in == In::kBoundaryPoint) Gather(tag);
        return;
      case Tag::kControlName:
        if (in == In::kControlPoint) Gather(tag);
        return;
      case Tag::kX:
      case Tag::kY:
        if (in == In::kPoint || in_direct || in_corner) Gather(tag);
        return;
      case Tag::kFrame:
        if (in != In::kNothing) return;
        in = In::kFrame;
        sheet.frames.emplace_back();
        sheet.frames.back().line = Line();
        return;
      case Tag::kFrameNumber:
        if (in == In::kFrame) Gather(tag);
        return;
      case Tag::kFrameCorner:
        if (in != In::kFrame) return;
        in_corner = true;
        x = y = 0;
        return;
      case Tag::kParcelRef:
        // Parcels are referred to by their id text here. Unlike points, curves and surfaces they
        // are given no slot.
        if (in == In::kFrame)
          sheet.frames.back().parcels.emplace_back(Attribute(attributes, "idref"));
        return;
      case Tag::kOrientation:
        if (in == In::kCurve) Gather(tag);
        return;
      case Tag::kGmPoint:
        // The point is appended only at its end tag, when x and y are known, so the index passed
        // on is the size now: the place it will take.
        Define(attributes, MapSheet::Kind::kPoint, sheet.points.size());
        in = In::kPoint;
        x = y = 0;
        return;
      case Tag::kGmCurve:
        Define(attributes, MapSheet::Kind::kCurve, sheet.curves.size());
        // A curve owns a run of `positions`. If 5 exist already it starts as first 5, count 0, and
        // two positions later it is first 5, count 2. Surfaces over rings and rings over
        // generators work the same way.
        sheet.curves.push_back({static_cast<std::int32_t>(sheet.positions.size()), 0, false});
        in = In::kCurve;
        return;
      case Tag::kDirect:
        if (in != In::kCurve) return;
        in_direct = true;
        x = y = 0;
        // The position is stored at its end tag, so the line of its start tag is noted now.
        direct_line = Line();
        return;
      case Tag::kPointRef:
        if (in != In::kCurve) return;
        // The point may be defined further down the file. SlotOf then makes an undefined slot,
        // which Define fills later without changing its number.
        sheet.positions.push_back({sheet.SlotOf(Attribute(attributes, "idref")), 0, 0, Line()});
        ++sheet.curves.back().count;
        return;
      case Tag::kGmSurface:
        Define(attributes, MapSheet::Kind::kSurface, sheet.surfaces.size());
        sheet.surfaces.push_back({static_cast<std::int32_t>(sheet.rings.size()), 0});
        in = In::kSurface;
        return;
      case Tag::kExterior:
      case Tag::kInterior:
        interior = tag == Tag::kInterior;
        return;
      case Tag::kRing:
        if (in != In::kSurface) return;
        sheet.rings.push_back({interior, static_cast<std::int32_t>(sheet.generators.size()), 0});
        ++sheet.surfaces.back().count;
        return;
      case Tag::kGenerator:
        // A generator before the surface's first ring is skipped, since rings.back() would then be
        // a ring of an earlier surface or no ring at all.
        if (in != In::kSurface || sheet.surfaces.back().count == 0) return;
        sheet.generators.push_back({sheet.SlotOf(Attribute(attributes, "idref")), Line()});
        ++sheet.rings.back().count;
        return;
      case Tag::kParcel:
        in = In::kParcel;
        sheet.parcels.emplace_back();
        sheet.parcels.back().id = Attribute(attributes, "id");
        sheet.parcels.back().line = Line();
        return;
      case Tag::kBoundaryPoint:
      case Tag::kControlPoint:
        in = tag == Tag::kBoundaryPoint ? In::kBoundaryPoint : In::kControlPoint;
        // Named() picks the array from `in`, so `in` has to be set before this call.
        Named().emplace_back();
        Named().back().line = Line();
        return;
      case Tag::kShape: {
        const std::int32_t slot = sheet.SlotOf(Attribute(attributes, "idref"));
        if (in == In::kParcel) sheet.parcels.back().shape = slot;
        if (in == In::kBoundaryPoint || in == In::kControlPoint) Named().back().shape = slot;
        return;
      }
    }
  }

  void EndElement(std::string_view name) override {
    const Tag tag = TagOf(name);
    if (tag == Tag::kOther) return;
    if (tag == text_tag) {
      // Cleared before the value is taken, so that blanks between this end tag and the next start
      // tag are not gathered.
      text_tag = Tag::kOther;
      Take(tag);
      return;
    }
    switch (tag) {
      case Tag::kGmPoint:
        if (in == In::kPoint) sheet.points.push_back({x, y});
        in = In::kNothing;
        return;
      case Tag::kDirect:
        if (!in_direct) return;
        in_direct = false;
        // The -1 marks a position that holds its own coordinates rather than a point's slot.
        sheet.positions.push_back({-1, x, y, direct_line});
        ++sheet.curves.back().count;
        return;
      case Tag::kFrameCorner: {
        if (!in_corner) return;
        in_corner = false;
        MapSheet::Frame& f = sheet.frames.back();
        // The first corner sets both ends of the extent. Without this the initial zeros would
        // count as a corner: x values of 5000 and 8000 would span 0 to 8000.
        if (!f.has_extent) {
          f.min_x = f.max_x = x;
          f.min_y = f.max_y = y;
          f.has_extent = true;
        }
        f.min_x = std::min(f.min_x, x), f.max_x = std::max(f.max_x, x);
        f.min_y = std::min(f.min_y, y), f.max_y = std::max(f.max_y, y);
        return;
      }
      // Nothing is left to store for these, as their entries and counts grew while their children
      // were read.
      case Tag::kGmCurve:
      case Tag::kGmSurface:
      case Tag::kParcel:
      case Tag::kBoundaryPoint:
      case Tag::kControlPoint:
      case Tag::kFrame:
        in = In::kNothing;
        return;
      default:
        return;
    }
  }

  void Text(std::string_view piece) override {
    // Far more than any name, lot or number the tables keep: a text of a gigabyte takes no
    // gigabyte of memory.
    constexpr size_t kLongestText = 4096;
    // One element's text may come in several pieces, so they are appended up to the limit, counted
    // in bytes. With 4000 held, a piece of 500 adds its first 96.
    if (text_tag != Tag::kOther && text.size() < kLongestText)
      text.append(piece.substr(0, kLongestText - text.size()));
  }

  void Gather(Tag tag) {
    text_tag = tag;
    text.clear();
  }

  // The text of an element just ended.
  void Take(Tag tag) {
    // Values assigned without Trim, such as codes, lots and point names, keep any blanks around
    // them.
    switch (tag) {
      case Tag::kMapName:
        sheet.map_name = text;
        return;
      case Tag::kCityCode:
        sheet.city_code = text;
        return;
      case Tag::kCityName:
        sheet.city_name = text;
        return;
      case Tag::kCoordSystem:
        sheet.coord_system = Trim(text);
        return;
      case Tag::kDatum:
        sheet.datum = Trim(text);
        return;
      case Tag::kOaza:
        sheet.parcels.back().oaza = text;
        return;
      case Tag::kChome:
        sheet.parcels.back().chome = text;
        return;
      case Tag::kKoaza:
        sheet.parcels.back().koaza = text;
        return;
      case Tag::kSpare:
        sheet.parcels.back().spare = text;
        return;
      case Tag::kOazaName:
        sheet.parcels.back().oaza_name = Trim(text);
        return;
      case Tag::kChomeName:
        sheet.parcels.back().chome_name = Trim(text);
        return;
      case Tag::kKoazaName:
        sheet.parcels.back().koaza_name = Trim(text);
        return;
      case Tag::kLot:
        sheet.parcels.back().lot = text;
        return;
      case Tag::kAccuracy:
        sheet.parcels.back().accuracy = Trim(text);
        return;
      case Tag::kCoordKind:
        sheet.parcels.back().coord_kind = Trim(text);
        return;
      case Tag::kPointName:
      case Tag::kControlName:
        Named().back().name = text;
        return;
      case Tag::kFrameNumber:
        sheet.frames.back().number = Trim(text);
        return;
      case Tag::kOrientation:
        // Any text but a lone minus sign, an empty one included, leaves the curve forwards.
        sheet.curves.back().backwards = Trim(text) == "-";
        return;
      case Tag::kX:  // the northing: the tables' y
        y = Millimetres();
        return;
      // The easting, which is the tables' x.
      case Tag::kY:
        x = Millimetres();
        return;
      default:
        return;
    }
  }

  // ParseMm is tried first, and only text it does not accept goes through ReadReal and MetresToMm.
  // Their ConversionError is thrown again with the document's name and the line, which is that of
  // the coordinate's end tag because Take runs from there.
  std::int32_t Millimetres() {
    const std::string_view number = Trim(text);
    std::int32_t mm;
    if (ParseMm(number, mm)) return mm;
    try {
      return MetresToMm(ReadReal(number), number);
    } catch (const ConversionError& e) {
      throw ConversionError(std::string(e.what()) + "（" + source + " " +
                            std::to_string(reader.Line()) + "行）");
    }
  }

  // Fills the slot that earlier references may already have made for this id. On a repeated id the
  // caller still appends its object, but no slot leads to it. The reference is taken after SlotOf
  // returns, since SlotOf can grow slot_table and move its elements.
  void Define(const char** attributes, MapSheet::Kind kind, size_t index) {
    MapSheet::Slot& slot =
        sheet.slot_table[static_cast<size_t>(sheet.SlotOf(Attribute(attributes, "id")))];
    // An id defined twice keeps its first definition.
    if (slot.kind != MapSheet::Kind::kUndefined) return;
    slot = {kind, static_cast<std::int32_t>(index)};
  }

  // Every state but kBoundaryPoint gives the control points, so `in` must be settled before the
  // call.
  std::vector<MapSheet::NamedPoint>& Named() {
    return in == In::kBoundaryPoint ? sheet.boundary_points : sheet.control_points;
  }

  std::int32_t Line() const { return static_cast<std::int32_t>(reader.Line()); }

  // Returns a view into the argument, which must outlive it. Only ASCII blanks are removed; a
  // full-width space stays. Text of nothing but blanks becomes empty.
  static std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
  }
};

MapSheetParser::MapSheetParser(std::string source)
    : impl_(std::make_unique<Impl>(std::move(source))) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
MapSheetParser::~MapSheetParser() = default;

void MapSheetParser::Feed(std::string_view bytes) {
  impl_->reader.Feed(bytes);
}

MapSheet MapSheetParser::Finish() {
  // Run before the check for the map element, so that a document cut short is reported as such and
  // not as one that is no map.
  impl_->reader.Finish();
  if (!impl_->seen_map)
    throw ZelkoError(impl_->source + ": 地図XML ではありません（要素「地図」がありません）");
  // Moving keeps the map's nodes, so the key pointers in ids_of_slots_ stay valid. A copy would
  // have new keys while its pointers still led to the old ones. The parser has no sheet left after
  // this.
  return std::move(impl_->sheet);
}

}  // namespace zelko
