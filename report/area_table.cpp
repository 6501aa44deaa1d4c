/*
 * Computes parcel areas from their corners, adds them up per lot and judges each lot's sum against
 * its registered area. WriteAreaTable picks CSV or workbook by the file name; for a CSV,
 * MakeAreaTable groups the parcels, measures them through ParcelAreas and hands finished cells to
 * a sink. Areas are whole units of 0.0001 m² and tolerances whole units of 0.01 m², so the two
 * must be scaled before they are compared. ParcelAreas keeps the rings of the parcel measured
 * last, which is why LastCrossing has to follow Of for the same parcel. Fixed words are turned
 * into Shift-JIS (code page 932) to match the tables' texts.
 */
#include "report/area_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/csv_fields.h"
#include "platform/encoding.h"
#include "platform/numbers.h"
#include "platform/text_writer.h"
#include "report/area_workbook.h"

namespace zelko {
namespace {

// Coordinates reach ±2^31 mm: their products need more than 64 bits.
using Wide = __int128;
using Vertex = ParcelAreas::Vertex;

// How many vertices ahead of the one whose point is read the next point is fetched.
constexpr std::int32_t kPointsAhead = 8;

// The shoelace sum, positive or negative by the ring's direction. The square (0,0), (10,0),
// (10,10), (0,10) gives 0 + 100 + 100 + 0 = 200, twice its area of 100. A first corner repeated at
// the end adds nothing, and an empty ring gives 0.
Wide TwiceSignedArea(const std::vector<Vertex>& ring) {
  Wide sum = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vertex& a = ring[i];
    const Vertex& b = ring[(i + 1) % ring.size()];
    sum += static_cast<Wide>(a.x) * b.y - static_cast<Wide>(b.x) * a.y;
  }
  return sum;
}

enum class Where { kInside, kOutside, kOnEdge };

// Even-odd rule, with exact orientation tests.
Where PointInRing(const Vertex& p, const std::vector<Vertex>& ring) {
  bool inside = false;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vertex& a = ring[i];
    const Vertex& b = ring[(i + 1) % ring.size()];
    // Twice the signed area of the triangle a, b, p: zero when p is on the line through a and b,
    // positive when p is to the left of the way from a to b.
    const Wide cross =
        static_cast<Wide>(b.x - a.x) * (p.y - a.y) - static_cast<Wide>(b.y - a.y) * (p.x - a.x);
    if (cross == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
        std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y))
      return Where::kOnEdge;
    // Counts the edges that a ray from p towards greater X crosses. For p (5,5) and the edge
    // (10,0) to (10,10), cross is 50 and the edge goes up, so it counts. A corner level with p is
    // taken as below it, so a ray through a corner shared by two edges does not count it twice by
    // mistake.
    if ((a.y > p.y) != (b.y > p.y) && (b.y > a.y ? cross > 0 : cross < 0)) inside = !inside;
  }
  return inside ? Where::kInside : Where::kOutside;
}

// Whether `ring` lies inside `other`: judged by its first corner that is not on `other`'s edge.
bool InsideOf(const std::vector<Vertex>& ring, const std::vector<Vertex>& other) {
  for (const Vertex& v : ring) {
    const Where where = PointInRing(v, other);
    if (where != Where::kOnEdge) return where == Where::kInside;
  }
  // Reached when every corner is on the other ring's edge, or there are none: the ring then counts
  // as not inside.
  return false;
}

// `units` of 1/10^decimals as text, e.g. 45415800 with 4 decimals: "4541.5800". A lot's sum of
// parcels of the largest coordinates passes 64 bits: the figure is written from 128.
void AppendFixed(std::string& s, Wide units, int decimals) {
  if (units < 0) s += '-';
  using Unsigned = unsigned __int128;
  // Negated as unsigned, because the lowest signed value has no positive counterpart.
  Unsigned u = units < 0 ? Unsigned(0) - static_cast<Unsigned>(units) : static_cast<Unsigned>(units);
  char digits[48];
  int n = 0;
  // Digits come out lowest first. The loop goes on until there is one more than `decimals`, which
  // fills in the zeros: 5 with 4 decimals becomes "0.0005".
  for (; u != 0 || n <= decimals; u /= 10) digits[n++] = static_cast<char>('0' + u % 10);
  while (n > decimals) s += digits[--n];
  s += '.';
  while (n > 0) s += digits[--n];
}

// A lot's row; its texts are views of the tables', which stay put while the table is made.
struct Row {
  std::int32_t oaza = 0, koaza = 0;
  const DistrictDetails* district = nullptr;  // its first parcel's
  std::string_view lot, accuracy, registered, coordinate_kind;
  bool from_map = false;  // a parcel's coordinates were digitised from a map (図上測量)
  std::int32_t corners = 0, polygons = 0;
  Wide area = 0;  // units; a sum of parcels that 64 bits would not hold
};

}  // namespace

// Gathers the parcel's rings, decides which are holes and returns the area between them in units
// of 0.0001 m². The rings and hole_of_ stay as they are until the next call, and their memory is
// used again for the next parcel.
std::int64_t ParcelAreas::Of(const TFudeRec& parcel) {
  fude_.FudeRingStarts(parcel, starts_);
  rings_.resize(starts_.size());
  for (size_t r = 0; r < starts_.size(); ++r) {
    // A ring ends where the next one starts; the last ends with the parcel's own run of vertices.
    const std::int32_t end =
        r + 1 < starts_.size() ? starts_[r + 1] : parcel.FudeVtxFirst + parcel.FudeVtxCount;
    std::vector<Vertex>& ring = rings_[r];
    ring.clear();
    for (std::int32_t v = starts_[r]; v < end; ++v) {
      TFudeVtx vtx, ahead;
      // The points are read out of order: a city's table is far bigger than the caches.
      if (places_.pnt != nullptr && fude_.VtxGet(v + kPointsAhead, ahead))
        places_.pnt->PntPrefetch(ahead.VtxPnt, 1);
      // A vertex that cannot be read is left out, and its neighbours are joined directly.
      if (!fude_.VtxGet(v, vtx)) continue;
      TPntRec point;
      // The shared point's coordinates come first. The vertex's own are used when there is no
      // point table, the point number is 0 or the point cannot be read.
      if (places_.pnt != nullptr && vtx.VtxPnt != 0 && places_.pnt->PntGet(vtx.VtxPnt, point)) {
        const DeliveredXY at = PntDeliveredXY(point, places_.use_attr_xy);
        ring.push_back({at.x, at.y});
      } else {
        ring.push_back({vtx.VtxX, vtx.VtxY});
      }
    }
  }
  Wide twice = 0;  // mm², twice over
  // For a hole, the index of the outline it is cut from; -1 marks an outline.
  hole_of_.assign(starts_.size(), -1);
  for (size_t r = 0; r < starts_.size(); ++r) {
    int around = 0;
    std::int32_t last_outline = -1;
    // Only earlier rings are looked at, so a hole is known as one only if its outline comes before
    // it.
    for (size_t e = 0; e < r; ++e) {
      if (!InsideOf(rings_[r], rings_[e])) continue;
      ++around;
      if (hole_of_[e] < 0) last_outline = static_cast<std::int32_t>(e);
    }
    const Wide a = TwiceSignedArea(rings_[r]);
    const Wide magnitude = a < 0 ? -a : a;
    // An odd number of rings around it makes a hole, an even number an outline. With ring 1 inside
    // ring 0 and ring 2 inside both, ring 1 is taken away and ring 2, an island in the hole, is
    // added. A ring 3 inside all three is a hole of ring 2, the last outline around it.
    const bool hole = around % 2 != 0;
    twice += hole ? -magnitude : magnitude;
    if (hole) hole_of_[r] = last_outline >= 0 ? last_outline : 0;
  }
  // The rounding below is half up only for values of zero or more. A square of 10 m has twice the
  // area 200,000,000 mm², which gives 1,000,000 units, or 100.0000 m².
  if (twice < 0) twice = -twice;
  // One unit is 100 mm², 200 of twice the area; half up.
  return static_cast<std::int64_t>((twice + 100) / 200);
}

namespace {

// Positive when c lies left of the way from a to b, negative when right, zero when the three are
// in line.
Wide Orientation(const Vertex& a, const Vertex& b, const Vertex& c) {
  return static_cast<Wide>(b.x - a.x) * (c.y - a.y) - static_cast<Wide>(b.y - a.y) * (c.x - a.x);
}

// Where two edges that are not neighbours cross properly, each through the other's inside.
std::optional<Vertex> RingCrossing(const std::vector<Vertex>& ring) {
  size_t n = ring.size();
  // A closing corner equal to the first would make an edge of no length, and the edges on either
  // side of it would no longer count as neighbours.
  if (n > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y) --n;
  // With three edges or fewer, each pair shares a corner.
  if (n < 4) return std::nullopt;
  // Edges by their least X: only those whose X ranges meet are compared, which for a parcel's
  // outline is a few for each edge.
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  auto low_x = [&](size_t e) { return std::min(ring[e].x, ring[(e + 1) % n].x); };
  auto high_x = [&](size_t e) { return std::max(ring[e].x, ring[(e + 1) % n].x); };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return low_x(a) < low_x(b); });
  for (size_t i = 0; i < n; ++i) {
    const size_t a = order[i];
    const Vertex& a1 = ring[a];
    const Vertex& a2 = ring[(a + 1) % n];
    // The order is by least X, so edge b starts no further left than a; the first that starts
    // beyond a's greatest X ends the search for a.
    for (size_t j = i + 1; j < n && low_x(order[j]) <= high_x(a); ++j) {
      const size_t b = order[j];
      if ((a + 1) % n == b || (b + 1) % n == a) continue;  // neighbours share a corner
      const Vertex& b1 = ring[b];
      const Vertex& b2 = ring[(b + 1) % n];
      const Wide o1 = Orientation(a1, a2, b1), o2 = Orientation(a1, a2, b2);
      const Wide o3 = Orientation(b1, b2, a1), o4 = Orientation(b1, b2, a2);
      // Both tests ask for strictly opposite signs: rings that only touch themselves, or run back
      // along an edge, are not reported.
      if (!((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0))) continue;
      if (!((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) continue;
      // o3 and o4 measure how far a's ends are from b's line, on opposite sides, so their
      // difference is never zero. With o3 = 30 and o4 = -10, t is 30 / 40, and the crossing is
      // three quarters of the way from a1 to a2. It is rounded to whole millimetres.
      const long double t = static_cast<long double>(o3) / static_cast<long double>(o3 - o4);
      return Vertex{std::llround(a1.x + t * static_cast<long double>(a2.x - a1.x)),
                    std::llround(a1.y + t * static_cast<long double>(a2.y - a1.y))};
    }
  }
  return std::nullopt;
}

}  // namespace

// Reads the rings left by the last call of Of and returns the first crossing found. Each ring is
// tested against itself only; two rings that cross each other are not noticed here.
std::optional<ParcelAreas::Vertex> ParcelAreas::LastCrossing() const {
  for (size_t r = 0; r < starts_.size(); ++r)
    if (std::optional<Vertex> at = RingCrossing(rings_[r])) return at;
  return std::nullopt;
}

// For a single parcel. A run of parcels is better served by one ParcelAreas, as in MakeAreaTable,
// which keeps its buffers from parcel to parcel.
std::int64_t ParcelAreaUnits(const FudeTable& fude, const TFudeRec& parcel, CornerPlaces places) {
  return ParcelAreas(fude, places).Of(parcel);
}

// The tolerance is (a + b·⁴√F)·√F with F in m², returned in units of 0.01 m² and rounded half up.
// For 甲一 and 10,000 m² that is (0.025 + 0.003 × 10) × 100 = 5.5 m², so 550. The class must match
// byte for byte in Shift-JIS, already trimmed; an unknown or empty one has no tolerance.
std::optional<std::int64_t> AreaToleranceCentiUnits(std::string_view accuracy_class,
                                                    long double area_units) {
  struct Class {
    const char* name;
    long double a, b;
  };
  static const Class kClasses[] = {{"甲一", 0.025L, 0.003L}, {"甲二", 0.05L, 0.01L},
                                   {"甲三", 0.10L, 0.02L},   {"乙一", 0.10L, 0.04L},
                                   {"乙二", 0.25L, 0.07L},   {"乙三", 0.50L, 0.14L}};
  static const std::vector<std::string> kNames = [] {  // in Shift-JIS, made once
    std::vector<std::string> names;
    for (const Class& c : kClasses) names.push_back(Utf8ToCp932(c.name));
    return names;
  }();
  for (size_t i = 0; i < std::size(kClasses); ++i) {
    const Class& c = kClasses[i];
    if (accuracy_class != kNames[i]) continue;
    const long double f = area_units / 10000.0L;
    const long double tolerance = (c.a + c.b * std::sqrt(std::sqrt(f))) * std::sqrt(f);
    return static_cast<std::int64_t>(std::floor(tolerance * 100.0L + 0.5L));
  }
  return std::nullopt;
}

// Reads a decimal number into units of 0.0001: "1,234.56" gives 12345600. A sign, a second point,
// a comma after the point or other text yields no value.
std::optional<std::int64_t> ParseRegisteredArea(std::string_view text) {
  text = Trim(text);
  std::int64_t whole = 0, fraction = 0;
  int decimals = -1;  // digits after the point; -1 before it
  bool digits = false;
  for (char c : text) {
    if (c == ',' && decimals < 0) continue;  // thousands
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    // The limit is tested before the next digit is added, so `whole` stays near 10^12 at most and
    // its product with 10000 fits in 64 bits.
    if (c < '0' || c > '9' || whole > 100'000'000'000LL) return std::nullopt;
    digits = true;
    if (decimals < 0) {
      whole = whole * 10 + (c - '0');
    } else if (decimals < 4) {
      fraction = fraction * 10 + (c - '0');
      ++decimals;
    } else if (decimals == 4) {  // a fifth decimal rounds the fourth, half up
      // The fraction may reach 10000 and then carries over in the final sum: "1.99995" becomes
      // 10000 + 10000 = 20000, or 2.0000. Digits after the fifth are checked but have no effect.
      if (c >= '5') ++fraction;
      ++decimals;
    }
  }
  // An empty text or a lone point has no digits and is no number, which is different from a
  // registered area of 0.
  if (!digits) return std::nullopt;
  // Fills up to four decimals, so that "0.5" gives 5000 rather than 5.
  for (int d = decimals < 0 ? 0 : std::min(decimals, 4); d < 4; ++d) fraction *= 10;
  return whole * 10000 + fraction;
}

// Works in three passes: find the first parcel of each lot, add up the parcels into one row per
// lot, then judge and write the rows. Rows come in the order of the lots' first parcels. An area
// found in `registered_areas` goes before those in `extras`, and `accuracy_for_all` serves only
// lots without a class of their own.
AreaCounts MakeAreaTable(AreaTableSink& sink, const FudeTable& fude, CornerPlaces places,
                         const ParcelExtras& extras, const ParcelDistricts& districts,
                         std::string_view accuracy_for_all, RegisteredAreas* registered_areas) {
  // Parcels that share a lot are found by sorting them by their lot's hash: a hash map of a
  // city's lots spent most of the table's time waiting for memory.
  const std::int32_t count = fude.FudeCount();
  struct Keyed {
    std::uint64_t hash;
    std::int32_t parcel;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<size_t>(count));
  TFudeRec parcel, other;
  for (std::int32_t p = 1; fude.FudeGet(p, parcel); ++p) {
    // The casts to 32 bits keep a negative code from spreading its sign over the upper half. The
    // hash need not be unique: lots that share one are told apart below by comparison.
    const std::uint64_t codes =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(parcel.FudeOaza)) << 32) |
        static_cast<std::uint32_t>(parcel.FudeKoaza);
    const DistrictDetails& more = districts.Of(p);
    const std::uint64_t more_codes =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(more.chome)) << 32) |
        static_cast<std::uint32_t>(more.spare);
    keyed.push_back(
        {std::hash<std::string_view>{}(fude.FudeLotNo(parcel)) * 31 + codes + more_codes * 17, p});
  }
  // Equal hashes are ordered by parcel number, so the parcels of a lot follow each other from its
  // lowest number up, which the next step depends on.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.parcel < b.parcel;
  });
  // Each parcel's first parcel of the same lot: the row it adds to.
  std::vector<std::int32_t> first(static_cast<size_t>(count) + 1);
  for (size_t i = 0; i < keyed.size(); ++i) {
    const std::int32_t p = keyed[i].parcel;
    first[static_cast<size_t>(p)] = p;
    fude.FudeGet(p, parcel);
    // The nearest earlier parcel of the same lot knows the first: a lot of many parcels (a file
    // without lot numbers has one lot) costs one step per parcel.
    for (size_t j = i; j-- > 0 && keyed[j].hash == keyed[i].hash;) {
      fude.FudeGet(keyed[j].parcel, other);
      if (other.FudeOaza == parcel.FudeOaza && other.FudeKoaza == parcel.FudeKoaza &&
          fude.FudeLotNo(other) == fude.FudeLotNo(parcel) &&
          districts.Of(keyed[j].parcel).chome == districts.Of(p).chome &&
          districts.Of(keyed[j].parcel).spare == districts.Of(p).spare) {
        // Already filled in, as the earlier parcel came first in this order. With parcels 3, 7 and
        // 9 in one lot, 7 takes 3 from parcel 3, and 9 takes 3 from parcel 7.
        first[static_cast<size_t>(p)] = first[static_cast<size_t>(keyed[j].parcel)];
        break;
      }
    }
  }
  AreaCounts counts;
  const std::string from_map = Utf8ToCp932("図上測量");
  std::vector<Row> rows;
  rows.reserve(static_cast<size_t>(count));
  std::vector<std::int32_t> row_of(static_cast<size_t>(count) + 1);
  ParcelAreas areas(fude, places);
  for (std::int32_t p = 1; fude.FudeGet(p, parcel); ++p) {
    // The lead is never greater than p, so its row already exists when a later parcel of the lot
    // adds to it.
    const std::int32_t lead = first[static_cast<size_t>(p)];
    if (lead == p) {
      Row row;
      row.oaza = parcel.FudeOaza;
      row.koaza = parcel.FudeKoaza;
      row.district = &districts.Of(p);
      row.lot = fude.FudeLotNo(parcel);
      if (registered_areas != nullptr)
        if (const std::string* area =
                registered_areas->Find(row.oaza, row.koaza, *row.district, row.lot))
          row.registered = *area;
      row_of[static_cast<size_t>(p)] = static_cast<std::int32_t>(rows.size());
      rows.push_back(row);
    }
    Row& row = rows[static_cast<size_t>(row_of[static_cast<size_t>(lead)])];
    ++row.polygons;
    row.corners += fude.FudeCornerCount(parcel);
    // LastCrossing below reads the rings this call leaves behind, so no other parcel may be
    // measured in between.
    row.area += areas.Of(parcel);
    if (const std::optional<Vertex> at = areas.LastCrossing())
      counts.crossings.push_back(
          {p, static_cast<std::int32_t>(at->x), static_cast<std::int32_t>(at->y)});
    // The lot takes the first text that is not blank among its parcels; registered areas are not
    // added up.
    if (row.registered.empty()) row.registered = Trim(extras.RegisteredArea(p));
    if (row.accuracy.empty()) row.accuracy = Trim(extras.Accuracy(p));
    const std::string_view kind = Trim(extras.CoordinateKind(p));
    // One parcel digitised from a map is enough to mark the whole lot, whatever kind was noted
    // before or comes after.
    if (kind == from_map) {
      row.from_map = true;
      row.coordinate_kind = kind;
    } else if (row.coordinate_kind.empty()) {
      row.coordinate_kind = kind;
    }
  }

  // Tables of sources without 丁目, 予備, names or 座標値種別 (every MIF) keep the columns they
  // always had.
  const bool registry_columns = districts.Any() || extras.AnyCoordinateKind();
  const std::string header = Utf8ToCp932(
      registry_columns
          ? "大字コード,丁目コード,小字コード,予備コード,大字名,丁目名,小字名,地番,精度区分,"
            "座標値種別,頂点数,計算面積,登記地積,差,公差,判定,図形数"
          : "大字コード,小字コード,地番,精度区分,頂点数,計算面積,登記地積,差,公差,判定,図形数");
  // Views into `header`, which has to live until the sink has taken them. The last name has no
  // comma after it, so its end is held to the header's size.
  std::vector<std::string_view> names;
  for (size_t start = 0; start <= header.size();) {
    const size_t comma = std::min(header.find(',', start), header.size());
    names.push_back(std::string_view(header).substr(start, comma - start));
    start = comma + 1;
  }
  sink.Header(names);
  // Made once, ahead of the rows: the verdict cells hold views of these strings.
  const std::string ok = "OK", over = Utf8ToCp932("超過"), unregistered = Utf8ToCp932("登記なし"),
                    unclassed = Utf8ToCp932("区分なし");
  using K = AreaCell::Kind;
  auto number = [](K kind, Wide units, int decimals = 0) {
    return AreaCell{kind, {}, units, decimals, false};
  };
  auto text = [](std::string_view t) { return AreaCell{K::kText, t, 0, 0, false}; };
  std::vector<AreaCell> cells;
  for (Row& row : rows) {
    if (row.accuracy.empty()) row.accuracy = accuracy_for_all;
    const std::optional<std::int64_t> registered = ParseRegisteredArea(row.registered);
    // The tolerance follows from the computed area, not from the registered one.
    const std::optional<std::int64_t> tolerance =
        AreaToleranceCentiUnits(row.accuracy, static_cast<long double>(row.area));
    cells.clear();
    // The cells must be pushed in the order of the header's names, under the same registry_columns
    // condition, or the values would stand under the wrong headings.
    cells.push_back(number(K::kCode, row.oaza));
    if (registry_columns) cells.push_back(number(K::kCode, row.district->chome));
    cells.push_back(number(K::kCode, row.koaza));
    if (registry_columns) {
      cells.push_back(number(K::kCode, row.district->spare));
      for (const std::string* name :
           {&row.district->oaza_name, &row.district->chome_name, &row.district->koaza_name})
        cells.push_back(text(*name));
    }
    cells.push_back(text(row.lot));
    cells.push_back(text(row.accuracy));
    if (registry_columns) cells.push_back(text(row.coordinate_kind));
    cells.push_back(number(K::kCount, row.corners));
    cells.push_back(number(K::kFixed, row.area, 4));
    // Carries the text as it was given along with its parsed value. A text that is no number still
    // shows in the table, though the lot is judged as unregistered.
    cells.push_back({K::kGiven, row.registered, registered.value_or(0), 4, registered.has_value()});
    const Wide difference = registered ? row.area - *registered : 0;
    cells.push_back(registered ? number(K::kFixed, difference, 4) : AreaCell{});
    // Coordinates digitised from a map are not held to a survey's tolerance.
    cells.push_back(tolerance && !row.from_map ? number(K::kFixed, *tolerance, 2) : AreaCell{});
    AreaCell verdict{K::kVerdict, {}, 0, 0, false};
    // The order decides which reason is given when several apply: a missing registered area first,
    // then map coordinates, then a missing class. Each row adds to exactly one of the counts.
    if (!registered) {
      verdict.text = unregistered;
      ++counts.unregistered;
    } else if (row.from_map) {
      verdict.text = from_map;
      ++counts.from_map;
    } else if (!tolerance) {
      verdict.text = unclassed;
      ++counts.unclassed;
    } else if ((difference < 0 ? -difference : difference) <= Wide(*tolerance) * 100) {
      // The tolerance is multiplied by 100 to match the difference's units: 550 allows 55000, or
      // 5.5 m² either way, and a difference of exactly that much still passes.
      verdict.text = ok;
      ++counts.ok;
    } else {
      verdict.text = over;
      // A flag for sinks that can highlight a cell; the CSV below takes no notice of it.
      verdict.marked = true;
      ++counts.over;
    }
    cells.push_back(verdict);
    cells.push_back(number(K::kCount, row.polygons));
    sink.Row(cells);
  }
  return counts;
}

namespace {

// The table as a CSV: codes and counts as numbers, texts quoted where they must be, verdicts as
// they are.
class CsvAreaTable : public AreaTableSink {
 public:
  explicit CsvAreaTable(TextWriter& out) : out_(out) {}
  void Header(const std::vector<std::string_view>& names) override {
    line_.clear();
    for (std::string_view name : names) {
      if (!line_.empty()) line_ += ',';
      line_ += name;
    }
    out_.WriteLine(line_);
  }
  void Row(const std::vector<AreaCell>& cells) override {
    line_.clear();
    // The comma depends on the index and not on an empty line as in Header, because a first cell
    // without text must still keep its column.
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) line_ += ',';
      const AreaCell& cell = cells[i];
      switch (cell.kind) {
        case AreaCell::Kind::kEmpty:
          break;
        case AreaCell::Kind::kCode:
        case AreaCell::Kind::kCount:
          // Codes and counts come from small integers, so the cast loses nothing; areas take the
          // 128-bit way through AppendFixed.
          AppendInt(line_, static_cast<std::int64_t>(cell.units));
          break;
        case AreaCell::Kind::kFixed:
          AppendFixed(line_, cell.units, cell.decimals);
          break;
        case AreaCell::Kind::kText:
        case AreaCell::Kind::kGiven:
          AppendCsvField(line_, cell.text);
          break;
        case AreaCell::Kind::kVerdict:
          // Written without quoting: the verdicts are the fixed words of MakeAreaTable, and none
          // holds a comma or a quote.
          line_ += cell.text;
          break;
      }
    }
    out_.WriteLine(line_);
  }

 private:
  // Not owned: the writer must outlive the table, and WriteAreaTable opens and closes it.
  TextWriter& out_;
  std::string line_;
};

}  // namespace

// Only the last five characters count, with ASCII letters in either case, so "A.XLSX" is a
// workbook and "a.xlsx.csv" is not.
bool IsWorkbookName(std::string_view path) {
  if (path.size() < 5) return false;
  std::string extension(path.substr(path.size() - 5));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == ".xlsx";
}

// The workbook branch gets `out` before a file has been created through it; for a CSV the file is
// created here.
AreaCounts WriteAreaTable(TextWriter& out, FileSystem& files, const std::string& path,
                          const FudeTable& fude, CornerPlaces places, const ParcelExtras& extras,
                          const ParcelDistricts& districts, std::string_view accuracy_for_all,
                          RegisteredAreas* registered_areas) {
  if (IsWorkbookName(path))
    return WriteAreaWorkbook(out, files, path, fude, places, extras, districts, accuracy_for_all,
                             registered_areas);
  out.CreateReplacing(files, path);
  CsvAreaTable csv(out);
  AreaCounts counts =
      MakeAreaTable(csv, fude, places, extras, districts, accuracy_for_all, registered_areas);
  // Reached only once all rows are written: an exception from the table leaves before this call.
  out.Close();
  return counts;
}

}  // namespace zelko
