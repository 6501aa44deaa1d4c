#include "report/problem_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/encoding.h"
#include "platform/numbers.h"
#include "platform/text_writer.h"

namespace zelko {
namespace {

// One path element per this many parcels (or offsets): short elements, since an SVG reader built on
// libxml2 (rsvg-convert, most thumbnailers) refuses a file past 10 MB in which one element spans
// many kilobytes.
constexpr int kParcelsPerPath = 100;
constexpr size_t kLotsShown = 5;   // in a mark's tooltip
constexpr double kWidthPx = 1200;  // the map's width on screen
constexpr double kLegendPx = 110;  // the band below it

struct Extent {
  std::int64_t min_x = INT64_MAX, min_y = INT64_MAX, max_x = INT64_MIN, max_y = INT64_MIN;
  void Add(std::int64_t x, std::int64_t y) {
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x);
    max_y = std::max(max_y, y);
  }
  bool Empty() const { return min_x > max_x; }
};

// Map units are centimetres from the extent's west and north edges: short integers, fine
// enough for offsets of a few centimetres, and north (the second coordinate, SIMA's X) up.
class MapUnits {
 public:
  explicit MapUnits(const Extent& e) : e_(e) {}
  std::int64_t X(std::int32_t x) const { return (static_cast<std::int64_t>(x) - e_.min_x) / 10; }
  std::int64_t Y(std::int32_t y) const { return (e_.max_y - static_cast<std::int64_t>(y)) / 10; }
  void Append(std::string& out, std::int32_t x, std::int32_t y) const {
    AppendInt(out, X(x));
    out += ' ';
    AppendInt(out, Y(y));
  }
  // From one point to the next, in the short form of a relative move.
  void AppendStep(std::string& out, std::int32_t from_x, std::int32_t from_y, std::int32_t x,
                  std::int32_t y) const {
    AppendInt(out, X(x) - X(from_x));
    out += ' ';
    AppendInt(out, Y(y) - Y(from_y));
  }

 private:
  const Extent& e_;
};

// A round length (1, 2 or 5 times a power of ten metres) near a fifth of `span_m`.
double ScaleBarMetres(double span_m) {
  double target = std::max(span_m / 5, 1.0);
  double power = std::pow(10.0, std::floor(std::log10(target)));
  for (double step : {5.0, 2.0, 1.0})
    if (step * power <= target) return step * power;
  return power;
}

std::string Number(double v) {
  std::string s;
  AppendInt(s, static_cast<std::int64_t>(std::llround(v)));
  return s;
}

// Shift-JIS data as the text of an XML element.
void AppendXmlText(std::string& out, std::string_view cp932) {
  for (char c : Cp932ToUtf8(cp932)) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
}

// What a mark's tooltip says: the kind of problem, the parcels on the corner, how far the
// point it was joined to lies and which point that is; for an unused point, its name.
std::string Tooltip(const ProblemCorner& c) {
  std::string t;
  if (c.kind == ProblemKind::kUnused) {
    t = "使われていない筆界点 ";
    AppendXmlText(t, c.point_name);
    return t;
  }
  if (c.kind == ProblemKind::kNear) {
    t = "筆界点が近傍（";
    AppendInt(t, c.distance);
    t += " mm）\n地番 ";
  } else {
    t = "筆界点なし\n地番 ";
  }
  for (size_t i = 0; i < c.lots.size() && i < kLotsShown; ++i) {
    if (i > 0) t += "、";
    AppendXmlText(t, c.lots[i]);
  }
  if (c.lots.size() > kLotsShown) t += "…";
  if (c.kind == ProblemKind::kNear) {
    t += "\n結合した点 ";
    AppendXmlText(t, c.point_name);
  }
  return t;
}

void WriteMark(TextWriter& out, const MapUnits& units, const ProblemCorner& c,
               const std::string& radius) {
  std::string line = "<circle class=\"";
  line += c.kind == ProblemKind::kNear ? "near" : c.kind == ProblemKind::kNone ? "none" : "unused";
  line += "\" cx=\"";
  AppendInt(line, units.X(c.x));
  line += "\" cy=\"";
  AppendInt(line, units.Y(c.y));
  line += "\" r=\"" + radius + "\"><title>" + Tooltip(c) + "</title></circle>";
  out.WriteLine(line);
}

}  // namespace

void WriteProblemPicture(TextWriter& out, FileSystem& files, const std::string& path,
                         const FudeTable& fude, const std::vector<ProblemCorner>& corners,
                         std::int32_t tolerance) {
  Extent extent;
  for (std::int32_t v = 1; v <= fude.VtxCount(); ++v) {
    TFudeVtx vtx;
    if (fude.VtxGet(v, vtx)) extent.Add(vtx.VtxX, vtx.VtxY);
  }
  for (const ProblemCorner& c : corners) extent.Add(c.x, c.y);
  if (extent.Empty()) extent.Add(0, 0);
  const auto width_cm =
      static_cast<double>(std::max<std::int64_t>((extent.max_x - extent.min_x) / 10, 1));
  const auto height_cm =
      static_cast<double>(std::max<std::int64_t>((extent.max_y - extent.min_y) / 10, 1));
  // As wide as the page, unless that would make a narrow district four pages tall.
  const double px_per_cm = std::min(kWidthPx / width_cm, 4 * kWidthPx / height_cm);
  const double map_w = width_cm * px_per_cm, map_h = height_cm * px_per_cm;
  const double page_w = std::max(map_w, 800.0);
  const MapUnits units(extent);
  // Marks and lines stay a few pixels across at the whole district's scale (and grow as a
  // viewer zooms in, as the offsets they show do).
  const std::string radius = Number(std::max(3.0 / px_per_cm, 1.0));
  const std::string small_radius = Number(std::max(1.5 / px_per_cm, 1.0));
  const std::string thin = Number(std::max(0.6 / px_per_cm, 1.0));

  out.CreateReplacing(files, path);
  out.WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.WriteLine("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(page_w) +
                "\" height=\"" + Number(map_h + kLegendPx) + "\" viewBox=\"0 0 " + Number(page_w) +
                " " + Number(map_h + kLegendPx) + "\">");
  out.WriteLine(
      "<style>text{font-family:'Noto Sans CJK JP','Hiragino Sans','Yu Gothic','Meiryo',"
      "sans-serif;font-size:14px}.parcels{fill:none;stroke:#999}.near{fill:#f80}"
      ".none{fill:#e00}.unused{fill:#06f}.offset{fill:none;stroke:#f80}</style>");
  out.WriteLine("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>");
  // The map, with a margin of a mark's size around the district.
  const double margin = std::max(8.0 / px_per_cm, 1.0);
  out.WriteLine("<svg x=\"0\" y=\"0\" width=\"" + Number(map_w) + "\" height=\"" + Number(map_h) +
                "\" viewBox=\"" + Number(-margin) + " " + Number(-margin) + " " +
                Number(width_cm + 2 * margin) + " " + Number(height_cm + 2 * margin) + "\">");
  out.WriteLine("<g stroke-width=\"" + thin + "\">");

  // Parcel outlines, each ring closed where its vertices close it: a ring starts where it is
  // and goes on in steps from corner to corner.
  std::string d;
  int in_path = 0;
  TFudeRec parcel;
  std::int32_t index = 0;
  for (std::int32_t p = 1; fude.FudeGet(p, parcel); ++p) {
    TFudeVtx last{};
    for (std::int32_t v = 0; v < parcel.FudeVtxCount; ++v) {
      TFudeVtx vtx;
      if (!fude.VtxGet(parcel.FudeVtxFirst + v, vtx)) break;
      const bool ring_start = v == 0 || parcel.FudeVtxFirst + v == parcel.FudeLastRing;
      if (ring_start) {
        d += 'M';
        units.Append(d, vtx.VtxX, vtx.VtxY);
        d += 'l';
      } else {
        if (d.back() != 'l') d += ' ';
        units.AppendStep(d, last.VtxX, last.VtxY, vtx.VtxX, vtx.VtxY);
      }
      last = vtx;
    }
    if (++in_path == kParcelsPerPath) {
      out.WriteLine("<path class=\"parcels\" d=\"" + d + "\"/>");
      d.clear();
      in_path = 0;
    }
    index = p;
  }
  if (!d.empty()) out.WriteLine("<path class=\"parcels\" d=\"" + d + "\"/>");

  // Unused points small and beneath, then the offsets, then the corners' marks on top: at a
  // city's scale the many unused points must not hide a corner's problem.
  std::int64_t near = 0, none = 0, unused = 0;
  for (const ProblemCorner& c : corners)
    if (c.kind == ProblemKind::kUnused) {
      WriteMark(out, units, c, small_radius);
      ++unused;
    }
  // The offsets, a path per block of them: a district with many near corners would otherwise
  // have more elements than SVG readers take.
  d.clear();
  in_path = 0;
  for (const ProblemCorner& c : corners) {
    if (c.kind != ProblemKind::kNear) continue;
    d += 'M';
    units.Append(d, c.x, c.y);
    d += 'l';
    units.AppendStep(d, c.x, c.y, c.point_x, c.point_y);
    if (++in_path == kParcelsPerPath) {
      out.WriteLine("<path class=\"offset\" d=\"" + d + "\"/>");
      d.clear();
      in_path = 0;
    }
  }
  if (!d.empty()) out.WriteLine("<path class=\"offset\" d=\"" + d + "\"/>");
  for (const ProblemCorner& c : corners) {
    if (c.kind == ProblemKind::kUnused) continue;
    WriteMark(out, units, c, radius);
    (c.kind == ProblemKind::kNear ? near : none) += 1;
  }
  out.WriteLine("</g>");
  out.WriteLine("</svg>");

  // Legend, counts and scale bar, below the map.
  const double y0 = map_h + 28;
  auto legend = [&](double x, const char* cls, const std::string& text) {
    const char* r = std::string_view(cls) == "unused" ? "3" : "6";  // as small as on the map
    out.WriteLine("<circle class=\"" + std::string(cls) + "\" cx=\"" + Number(x) + "\" cy=\"" +
                  Number(y0 - 5) + "\" r=\"" + r + "\"/>");
    out.WriteLine("<text x=\"" + Number(x + 12) + "\" y=\"" + Number(y0) + "\">" + text +
                  "</text>");
  };
  legend(20, "near",
         "筆界点が近傍（" + Number(tolerance) + " mm 以内） " + Number(static_cast<double>(near)));
  legend(340, "none", "筆界点なし " + Number(static_cast<double>(none)));
  legend(560, "unused", "使われていない筆界点 " + Number(static_cast<double>(unused)));
  out.WriteLine("<text x=\"20\" y=\"" + Number(y0 + 30) + "\">筆 " +
                Number(static_cast<double>(index)) + " 件（灰色の線）　北が上</text>");
  const double bar_m = ScaleBarMetres(width_cm / 100);
  const double bar_px = bar_m * 100 * px_per_cm;
  const double bar_y = y0 + 60;
  out.WriteLine("<line x1=\"20\" y1=\"" + Number(bar_y) + "\" x2=\"" + Number(20 + bar_px) +
                "\" y2=\"" + Number(bar_y) + "\" stroke=\"#000\" stroke-width=\"3\"/>");
  out.WriteLine("<text x=\"" + Number(28 + bar_px) + "\" y=\"" + Number(bar_y + 5) + "\">" +
                Number(bar_m) + " m</text>");
  out.WriteLine("</svg>");
  out.Close();
}

}  // namespace zelko
