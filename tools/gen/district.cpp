#include "tools/gen/district.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/encoding.h"
#include "platform/numbers.h"
#include "platform/text_writer.h"

namespace zelko::gen {
namespace {

// splitmix64: portable and fully specified, unlike the standard library's distributions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi].
  std::int64_t Range(std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }

 private:
  std::uint64_t state_;
};

constexpr std::int32_t kOriginX = -38250000;  // millimetres in a plane rectangular system
constexpr std::int32_t kOriginY = 21480000;
constexpr std::int32_t kParcelW = 12000;  // nominal parcel size
constexpr std::int32_t kParcelH = 18000;
constexpr std::int32_t kRoad = 6000;   // road between blocks
constexpr std::int32_t kJitter = 900;  // interior corners are not on a perfect grid

std::string Metres(std::int32_t mm) {
  std::string s;
  AppendMetres(s, mm);
  return s;
}

struct Corner {
  std::int32_t x, y;    // the vertex position in the parcel file
  std::int32_t px, py;  // its boundary point
  std::int32_t ax, ay;  // the point's surveyed (attribute) coordinates
  bool has_point;
  std::string name;
  std::int64_t xml_id = 0;  // its GM_Point in the sheet
};

// The registry map sheet of the district, written beside the MIF files. Its own random numbers
// decide which curves run backwards, so the MIF files stay as they are without it.
class SheetWriter {
 public:
  SheetWriter(const std::string& path, std::uint64_t seed) : rng_(seed ^ 0x5A17ULL) {
    out_.Create(DiskFiles(), path);
    out_.WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out_.WriteLine(
        "<地図 xmlns=\"http://www.moj.go.jp/MINJI/tizuxml\" "
        "xmlns:zmn=\"http://www.moj.go.jp/MINJI/tizuzumen\">");
    out_.WriteLine("\t<地図名>zelko-gen</地図名>");
    out_.WriteLine("\t<座標系>公共座標9系</座標系>");
    out_.WriteLine("\t<空間属性>");
  }

  // A GM_Point at the tables' (x, y): the file's X is the northing, y.
  std::int64_t Point(std::int32_t x, std::int32_t y) {
    const std::int64_t id = ++points_;
    out_.WriteLine("\t\t<zmn:GM_Point id=\"P" + std::to_string(id) +
                   "\"><zmn:GM_Point.position><zmn:DirectPosition><zmn:X>" + Metres(y) +
                   "</zmn:X><zmn:Y>" + Metres(x) +
                   "</zmn:Y></zmn:DirectPosition></zmn:GM_Point.position></zmn:GM_Point>");
    return id;
  }
  void Named(const char* element, const char* name_element, const std::string& name,
             std::int64_t point) {
    themes_ += std::string("\t\t<") + element + "><" + name_element + ">" + name + "</" +
               name_element + "><形状 idref=\"P" + std::to_string(point) + "\"/></" + element +
               ">\r\n";
  }
  // A parcel whose ring runs through `corners` (the first one repeated last).
  void Parcel(const std::vector<std::int64_t>& corners, int oaza, int koaza,
              const std::string& lot) {
    std::string ring;
    for (size_t k = 0; k + 1 < corners.size(); ++k) {
      const std::int64_t id = ++curves_;
      const bool backwards = rng_.Range(0, 3) == 0;
      std::int64_t a = corners[k], b = corners[k + 1];
      if (backwards) std::swap(a, b);
      out_.WriteLine("\t\t<zmn:GM_Curve id=\"C" + std::to_string(id) +
                     "\"><zmn:GM_OrientablePrimitive.orientation>" + (backwards ? "-" : "+") +
                     "</zmn:GM_OrientablePrimitive.orientation><zmn:GM_Curve.segment>"
                     "<zmn:GM_LineString><zmn:GM_LineString.controlPoint>" +
                     Column(a) + Column(b) +
                     "</zmn:GM_LineString.controlPoint></zmn:GM_LineString></zmn:GM_Curve.segment>"
                     "</zmn:GM_Curve>");
      ring += "<zmn:GM_CompositeCurve.generator idref=\"C" + std::to_string(id) + "\"/>";
    }
    const std::int64_t surface = ++surfaces_;
    out_.WriteLine("\t\t<zmn:GM_Surface id=\"F" + std::to_string(surface) +
                   "\"><zmn:GM_Surface.patch><zmn:GM_Polygon><zmn:GM_Polygon.boundary>"
                   "<zmn:GM_SurfaceBoundary><zmn:GM_SurfaceBoundary.exterior><zmn:GM_Ring>" +
                   ring +
                   "</zmn:GM_Ring></zmn:GM_SurfaceBoundary.exterior></zmn:GM_SurfaceBoundary>"
                   "</zmn:GM_Polygon.boundary></zmn:GM_Polygon></zmn:GM_Surface.patch>"
                   "</zmn:GM_Surface>");
    char codes[128];
    std::snprintf(codes, sizeof codes, "<大字コード>%03d</大字コード><小字コード>%04d</小字コード>",
                  oaza, koaza);
    themes_ += "\t\t<筆 id=\"H" + std::to_string(surface) + "\">" + codes + "<地番>" + lot +
               "</地番><形状 idref=\"F" + std::to_string(surface) +
               "\"/><精度区分>甲二</精度区分></筆>\r\n";
  }
  void Close() {
    out_.WriteLine("\t</空間属性>");
    out_.WriteLine("\t<主題属性>");
    out_.Write(themes_);
    out_.WriteLine("\t</主題属性>");
    out_.WriteLine("</地図>");
    out_.Close();
  }

 private:
  static std::string Column(std::int64_t point) {
    return "<zmn:GM_PointArray.column><zmn:GM_Position.indirect><zmn:GM_PointRef.point idref=\"P" +
           std::to_string(point) + "\"/></zmn:GM_Position.indirect></zmn:GM_PointArray.column>";
  }

  TextWriter out_;
  Rng rng_;
  std::string themes_;
  std::int64_t points_ = 0, curves_ = 0, surfaces_ = 0;
};

std::string Sjis(const std::string& utf8) {
  return Utf8ToCp932(utf8);
}

void WriteHeader(TextWriter& out, const char* columns_utf8) {
  out.WriteLine("Version 300");
  out.WriteLine("Charset \"WindowsJapanese\"");
  out.WriteLine("Delimiter \",\"");
  out.WriteLine("CoordSys NonEarth Units \"m\" Bounds (-100000, -100000) (100000, 100000)");
  out.WriteLine(Sjis(columns_utf8));
  out.WriteLine("Data");
  out.WriteLine("");
}

// Lot numbers in the forms found on real registers: "123-4", "45番1", "67".
std::string LotNumber(Rng& rng, std::int64_t base, int sub) {
  std::string lot = std::to_string(base);
  switch (rng.Range(0, 5)) {
    case 0:
      return lot;
    case 1:
      return lot + "番" + std::to_string(sub);
    default:
      return lot + "-" + std::to_string(sub);
  }
}

// A parcel's 地積 and 精度区分 as a registry gives them: its drawn area to the centimetre, most
// within a few decimetres, one in ten some square metres off (beyond 甲三's tolerance for a lot
// of this size); 乙一 for every ninth parcel, no class for every thirteenth.
template <size_t N>
std::string RegistryColumns(Rng& rng, const Corner* const (&ring)[N], std::int64_t parcel) {
  std::int64_t twice = 0;  // mm², doubled
  for (size_t i = 0; i + 1 < N; ++i)
    twice += static_cast<std::int64_t>(ring[i]->x) * ring[i + 1]->y -
             static_cast<std::int64_t>(ring[i + 1]->x) * ring[i]->y;
  std::int64_t centi = (std::llabs(twice) / 2 + 5000) / 10000;  // 0.01 m²
  centi += rng.Range(0, 9) == 0 ? (rng.Range(0, 1) ? 1 : -1) * rng.Range(300, 800)
                                 : rng.Range(-40, 40);
  std::string area = std::to_string(centi / 100) + "." + std::to_string(centi % 100 / 10) +
                     std::to_string(centi % 10);
  const char* accuracy = parcel % 13 == 0 ? "" : parcel % 9 == 0 ? "乙一" : "甲三";
  return ",\"" + area + "\",\"" + Sjis(accuracy) + "\"";
}

}  // namespace

DistrictSummary WriteDistrict(const std::string& dir, const DistrictParams& p) {
  Rng rng(p.seed);
  DistrictSummary sum;

  TextWriter fude_mif, fude_mid, ften_mif, ften_mid;
  fude_mif.Create(DiskFiles(), dir + "/fude.mif");
  fude_mid.Create(DiskFiles(), dir + "/fude.mid");
  ften_mif.Create(DiskFiles(), dir + "/ften.mif");
  ften_mid.Create(DiskFiles(), dir + "/ften.mid");
  WriteHeader(fude_mif,
              p.registered_areas
                  ? "Columns 5\r\n  大字コード Integer\r\n  小字コード Integer\r\n  地番 Char(20)\r\n"
                    "  地積 Char(12)\r\n  精度区分 Char(4)"
                  : "Columns 3\r\n  大字コード Integer\r\n  小字コード Integer\r\n  地番 Char(20)");
  // Its own stream: the district's geometry and names stay as they are without these columns.
  Rng registry(p.seed ^ 0x5EED5EEDULL);
  WriteHeader(ften_mif, "Columns 3\r\n  筆界点名称 Char(16)\r\n  X座標 Float\r\n  Y座標 Float");

  std::optional<SheetWriter> sheet;
  if (p.xml) sheet.emplace(dir + "/district.xml", p.seed);
  // A corner's point in the sheet, and its 筆界点 where it has a boundary point (all twins too).
  auto sheet_point = [&](Corner& c) {
    if (!sheet) return;
    c.xml_id = sheet->Point(c.px, c.py);
  };

  const int total_blocks = p.blocks_x * p.blocks_y;
  // Which corners of the whole district are off their point or have none: chosen by number.
  std::int64_t corners_total = 0;
  const std::int64_t per_block = static_cast<std::int64_t>(p.rows + 1) * (p.cols + 1) +
                                 static_cast<std::int64_t>(p.rows + 1) * p.cols;
  corners_total = per_block * total_blocks;
  std::vector<std::int32_t> special(static_cast<size_t>(corners_total), 0);  // 0, offset mm, -1
  for (int i = 0; i < p.offsets && corners_total > 0; ++i)
    special[static_cast<size_t>(rng.Range(0, corners_total - 1))] =
        static_cast<std::int32_t>(rng.Range(2, 350));
  for (int i = 0; i < p.missing && corners_total > 0; ++i)
    special[static_cast<size_t>(rng.Range(0, corners_total - 1))] = -1;

  std::int64_t lot_base = 100;
  std::int64_t corner_no = 0;
  std::string line;
  for (int by = 0; by < p.blocks_y; ++by) {
    for (int bx = 0; bx < p.blocks_x; ++bx) {
      const int block = by * p.blocks_x + bx + 1;
      const std::int32_t x0 = kOriginX + bx * (p.cols * kParcelW + kRoad);
      const std::int32_t y0 = kOriginY + by * (p.rows * kParcelH + kRoad);
      const int oaza = 1 + (block - 1) / 4;
      const int koaza = 1 + (block - 1) % 4;

      // Grid corners (rows+1 x cols+1), then the midpoints of the horizontal edges.
      const int gw = p.cols + 1;
      std::vector<Corner> grid(static_cast<size_t>((p.rows + 1) * gw));
      std::vector<Corner> mids(static_cast<size_t>((p.rows + 1) * p.cols));
      int point_seq = 0;
      auto make_corner = [&](Corner& c, std::int32_t x, std::int32_t y) {
        c.x = x;
        c.y = y;
        c.px = x;
        c.py = y;
        c.has_point = true;
        std::int32_t special_mm = special[static_cast<size_t>(corner_no++)];
        if (p.all_near) special_mm = static_cast<std::int32_t>(rng.Range(1, 399));
        if (special_mm < 0) {
          c.has_point = false;
        } else if (special_mm > 0) {
          // Off by special_mm millimetres in a random direction, rounded to the millimetre.
          double angle = static_cast<double>(rng.Range(0, 359)) * 3.14159265358979 / 180.0;
          auto dx = static_cast<std::int32_t>(std::lround(special_mm * std::cos(angle)));
          auto dy = static_cast<std::int32_t>(std::lround(special_mm * std::sin(angle)));
          c.px = x + dx;
          c.py = y + dy;
        }
        // Surveyed coordinates differ from the drawing by a few millimetres now and then.
        c.ax = c.px + (rng.Range(0, 9) == 0 ? static_cast<std::int32_t>(rng.Range(-5, 5)) : 0);
        c.ay = c.py + (rng.Range(0, 9) == 0 ? static_cast<std::int32_t>(rng.Range(-5, 5)) : 0);
        c.name = "K" + std::to_string(block) + "-" + std::to_string(++point_seq);
        sheet_point(c);
      };
      for (int r = 0; r <= p.rows; ++r) {
        for (int c = 0; c <= p.cols; ++c) {
          bool edge = r == 0 || c == 0 || r == p.rows || c == p.cols;
          std::int32_t jx = edge ? 0 : static_cast<std::int32_t>(rng.Range(-kJitter, kJitter));
          std::int32_t jy = edge ? 0 : static_cast<std::int32_t>(rng.Range(-kJitter, kJitter));
          make_corner(grid[static_cast<size_t>(r * gw + c)], x0 + c * kParcelW + jx,
                      y0 + r * kParcelH + jy);
        }
      }
      // A point on each horizontal edge, not at its middle, as fences stand.
      for (int r = 0; r <= p.rows; ++r) {
        for (int c = 0; c < p.cols; ++c) {
          const Corner& a = grid[static_cast<size_t>(r * gw + c)];
          const Corner& b = grid[static_cast<size_t>(r * gw + c + 1)];
          std::int64_t t = rng.Range(4000, 8000);
          make_corner(mids[static_cast<size_t>(r * p.cols + c)],
                      a.x + static_cast<std::int32_t>((b.x - a.x) * t / kParcelW),
                      a.y + static_cast<std::int32_t>((b.y - a.y) * t / kParcelW));
        }
      }

      // Boundary points of the block.
      auto write_point = [&](const Corner& c) {
        if (!c.has_point) return;
        if (sheet) sheet->Named("筆界点", "点番名", c.name, c.xml_id);
        line = "Point " + Metres(c.px) + " " + Metres(c.py);
        ften_mif.WriteLine(line);
        ften_mif.WriteLine("    Symbol (34,0,6)");
        line = "\"" + c.name + "\"," + Metres(c.ax) + "," + Metres(c.ay);
        ften_mid.WriteLine(line);
        ++sum.points;
        if (p.shared_every > 0 && sum.points % p.shared_every == 0) {
          Corner twin = c;
          twin.name += "D";
          twin.has_point = true;
          line = "Point " + Metres(twin.px) + " " + Metres(twin.py);
          ften_mif.WriteLine(line);
          ften_mif.WriteLine("    Symbol (34,0,6)");
          ften_mid.WriteLine("\"" + twin.name + "\"," + Metres(twin.ax) + "," + Metres(twin.ay));
          if (sheet) sheet->Named("筆界点", "点番名", twin.name, twin.xml_id);
          ++sum.points;
        }
      };
      for (const Corner& c : grid) write_point(c);
      for (const Corner& c : mids) write_point(c);
      // Points along the road below the block: surveyed, but no parcel corner lies on them.
      for (int i = 0; i < p.road_points; ++i) {
        Corner road;
        road.px = road.ax = x0 + static_cast<std::int32_t>(
                                     rng.Range(0, static_cast<std::int64_t>(p.cols) * kParcelW));
        road.py = road.ay = y0 - static_cast<std::int32_t>(rng.Range(1500, kRoad - 1500));
        road.has_point = true;
        road.name = "R" + std::to_string(block) + "-" + std::to_string(i + 1);
        sheet_point(road);
        write_point(road);
      }

      // Parcels: four grid corners and two edge midpoints, closed by repeating the first.
      for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.cols; ++c) {
          const Corner* ring[] = {
              &grid[static_cast<size_t>(r * gw + c)],
              &mids[static_cast<size_t>(r * p.cols + c)],
              &grid[static_cast<size_t>(r * gw + c + 1)],
              &grid[static_cast<size_t>((r + 1) * gw + c + 1)],
              &mids[static_cast<size_t>((r + 1) * p.cols + c)],
              &grid[static_cast<size_t>((r + 1) * gw + c)],
              &grid[static_cast<size_t>(r * gw + c)],
          };
          fude_mif.WriteLine("Region  1");
          fude_mif.WriteLine("  7");
          std::int64_t cx = 0, cy = 0;
          for (const Corner* v : ring) {
            fude_mif.WriteLine(Metres(v->x) + " " + Metres(v->y));
            cx += v->x;
            cy += v->y;
          }
          fude_mif.WriteLine("    Pen (1,2,0)");
          fude_mif.WriteLine("    Brush (1,0,16777215)");
          fude_mif.WriteLine("    Center " + Metres(static_cast<std::int32_t>(cx / 7)) + " " +
                             Metres(static_cast<std::int32_t>(cy / 7)));
          std::string lot = LotNumber(rng, lot_base++, static_cast<int>(rng.Range(1, 12)));
          if (p.outside > 0 && (sum.parcels + 1) % p.outside == 0) lot = "地区外" + lot;
          line = std::to_string(oaza) + "," + std::to_string(koaza) + ",\"" + Sjis(lot) + "\"";
          if (p.registered_areas) line += RegistryColumns(registry, ring, sum.parcels + 1);
          fude_mid.WriteLine(line);
          if (sheet) {
            std::vector<std::int64_t> ids;
            for (const Corner* v : ring) ids.push_back(v->xml_id);
            sheet->Parcel(ids, oaza, koaza, lot);
          }
          ++sum.parcels;
          sum.vertex_lines += 7;
        }
      }
    }
  }
  // Points crowded into one band in X, each on its own position: a survey line along a road.
  const std::int32_t band_x = kOriginX + p.blocks_x * (p.cols * kParcelW + kRoad) / 2;
  const std::int64_t height = static_cast<std::int64_t>(p.blocks_y) * (p.rows * kParcelH + kRoad);
  for (int i = 0; i < p.band_points; ++i) {
    std::int32_t x = band_x + static_cast<std::int32_t>(rng.Range(-400, 400));
    std::int32_t y = kOriginY + static_cast<std::int32_t>(height * i / p.band_points);
    line = "Point " + Metres(x) + " " + Metres(y);
    ften_mif.WriteLine(line);
    ften_mif.WriteLine("    Symbol (34,0,6)");
    ften_mid.WriteLine("\"B-" + std::to_string(i + 1) + "\"," + Metres(x) + "," + Metres(y));
    if (sheet) sheet->Named("筆界点", "点番名", "B-" + std::to_string(i + 1), sheet->Point(x, y));
    ++sum.points;
  }

  fude_mif.Close();
  fude_mid.Close();
  ften_mif.Close();
  ften_mid.Close();

  // Control points scattered over the district, named as a survey names them.
  TextWriter zten_mif, zten_mid;
  zten_mif.Create(DiskFiles(), dir + "/zten.mif");
  zten_mid.Create(DiskFiles(), dir + "/zten.mid");
  WriteHeader(zten_mif, "Columns 3\r\n  図根点名称 Char(16)\r\n  X座標 Float\r\n  Y座標 Float");
  const std::int32_t span_x = p.blocks_x * (p.cols * kParcelW + kRoad);
  const std::int32_t span_y = p.blocks_y * (p.rows * kParcelH + kRoad);
  for (int i = 1; i <= p.controls; ++i) {
    std::int32_t x = kOriginX + static_cast<std::int32_t>(rng.Range(0, span_x));
    std::int32_t y = kOriginY + static_cast<std::int32_t>(rng.Range(0, span_y));
    zten_mif.WriteLine("Point " + Metres(x) + " " + Metres(y));
    zten_mif.WriteLine("    Symbol (36,255,8)");
    std::string name = i % 10 == 0 ? "補" + std::to_string(i / 10) : "T" + std::to_string(i);
    zten_mid.WriteLine("\"" + Sjis(name) + "\"," + Metres(x) + "," + Metres(y));
    if (sheet) sheet->Named("基準点", "名称", name, sheet->Point(x, y));
    ++sum.controls;
  }
  zten_mif.Close();
  zten_mid.Close();
  if (sheet) sheet->Close();
  return sum;
}

}  // namespace zelko::gen
