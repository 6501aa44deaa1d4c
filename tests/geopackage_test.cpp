// The GeoPackage output, judged by GDAL's ogrinfo (on Linux; the Windows build's GeoPackage of the
// sample is compared with Linux's by tools/test-windows.sh), and the recognition of a zone.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>

#include "cli/cli_main.h"
#include "platform/file_system.h"
#include "platform/user_language.h"
#include "tables/plane_zone.h"
#include "tests/map_sheet_builder.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

TEST(PlaneZoneTest, AZoneIsRecognisedInTheCoordSysLinesThatDeclareOne) {
  const struct {
    const char* line;
    std::int32_t zone;
  } kCases[] = {
      {"CoordSys Earth Projection 8, 104, \"m\", 139.8333333333, 36, 0.9999, 0, 0", 9},
      // Tokyo datum, JGD2000 by number, with bounds, in other case and spacing.
      {"CoordSys Earth Projection 8, 97, \"m\", 129.5, 33, 0.9999, 0, 0 Bounds (-1, -1) (1, 1)", 1},
      {"coordsys earth projection 8,1028,\"m\",142.25,44,0.9999,0,0", 12},
      // A datum given by its parameters, as GIS exports write it.
      {"CoordSys Earth Projection 8, 9999, 3, -146.414, 507.337, 680.507, 0, 0, 0, 0, 0, \"m\", "
       "154, 26, 0.9999, 0, 0",
       19},
      {"CoordSys NonEarth Units \"m\" Bounds (-100000, -100000) (100000, 100000)", 0},
      {"CoordSys Earth Projection 1, 104", 0},
      {"CoordSys Earth Projection 8, 104, \"m\", 139.8333333333, 36, 1, 0, 0", 0},      // scale
      {"CoordSys Earth Projection 8, 104, \"km\", 139.8333333333, 36, 0.9999, 0, 0", 0},  // unit
      {"CoordSys Earth Projection 8, 104, \"m\", 139, 36, 0.9999, 0, 0", 0},        // no origin
      {"CoordSys Earth Projection 8, 104, \"m\", 129.5, 33, 0.9999, 500000, 0", 0},  // UTM-like
      {"", 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(ZoneOfCoordSys(c.line), c.zone) << c.line;
  for (std::int32_t zone = 1; zone <= 19; ++zone)
    EXPECT_EQ(ZoneOfCoordSys(PlaneZoneCoordSys(zone)), zone);
  EXPECT_EQ(PlaneZoneEpsg(1), 6669);
  EXPECT_EQ(PlaneZoneEpsg(19), 6687);
}

class GeoPackageTest : public test::ScratchTest {
 protected:
  int Run(std::vector<std::string> args) {
    err_.str("");
    return cli::CliMain(args, out_, err_, false, Language::kEnglish, DiskFiles());
  }
  std::ostringstream out_, err_;
};

// Whatever fails on the way, nothing is put in place: the earlier SIMA file stays.
TEST_F(GeoPackageTest, AGeoPackageThatCannotBeWrittenLeavesEveryOutputAsItWas) {
  test::WriteSampleSettings("s.Ini", "out.sim");
  test::WriteFile("out.sim", "earlier");
  EXPECT_EQ(Run({"--settings", "s.Ini", "--gpkg", "no-such-folder/out.gpkg", "--no-listing"}), 1);
  EXPECT_EQ(test::ReadFile("out.sim"), "earlier");
}

#ifndef _WIN32

// Rows of ogrinfo's answer to `sql` (SQLite's dialect, with GDAL's spatial functions): each
// row's values joined by "|".
std::vector<std::string> Query(const std::string& file, const std::string& sql) {
  const std::string command = "ogrinfo -ro -q -dialect sqlite -sql \"" + sql + "\" " + file;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  EXPECT_TRUE(pipe) << command;
  std::vector<std::string> rows;
  char buffer[4096];
  bool in_row = false;
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.starts_with("OGRFeature(")) {
      rows.emplace_back();
      in_row = true;
      continue;
    }
    const size_t equals = line.find(") = ");
    if (!in_row || !line.starts_with("  ") || equals == std::string::npos) continue;
    std::string& row = rows.back();
    if (!row.empty()) row += '|';
    row += line.substr(equals + 4);
  }
  return rows;
}

std::string Info(const std::string& file, const std::string& layer) {
  const std::string command = "ogrinfo -ro -so " + file + " " + layer;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
  return text;
}

// Every parcel of `gpkg` valid, with the area table's areas by lot; every point record of the
// SIMA file with its number, name and coordinates.
void ExpectAsSimaAndAreaTable(const std::string& gpkg, const std::string& sima,
                              const std::string& area_table, const std::string& parcels) {
  EXPECT_EQ(Query(gpkg, "SELECT COUNT(*), SUM(ST_IsValid(geom)) FROM parcels"),
            std::vector<std::string>{parcels + "|" + parcels});
  std::set<std::string> table_areas, package_areas;
  const std::vector<std::string> rows = test::Lines(test::ReadFile(area_table));
  for (size_t i = 1; i < rows.size(); ++i) {
    std::vector<std::string> f;
    std::stringstream fields(test::U(rows[i]));
    for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
    table_areas.insert(f[0] + "|" + f[1] + "|" + f[2] + "|" + f[5]);
  }
  for (const std::string& row :
       Query(gpkg, "SELECT 大字, 小字, 地番, printf('%.4f', SUM(面積)) FROM parcels "
                   "GROUP BY 大字, 小字, 地番"))
    package_areas.insert(row);
  EXPECT_EQ(package_areas, table_areas);

  std::vector<std::string> records;
  for (const std::string& line : test::Lines(test::ReadFile(sima)))
    if (line.starts_with("A01,")) {
      std::string r = test::U(line.substr(4));
      for (char& c : r)
        if (c == ',') c = '|';
      records.push_back(r.substr(0, r.size() - 2));  // the empty elevation
    }
  const std::string point_columns =
      "番号, 点名, printf('%.3f', ST_Y(geom)), printf('%.3f', ST_X(geom))";
  EXPECT_EQ(Query(gpkg, "SELECT " + point_columns + " FROM points UNION ALL SELECT " +
                            point_columns + " FROM control_points ORDER BY 1"),
            records);
  EXPECT_EQ(Query(gpkg, "SELECT DISTINCT srs_id FROM gpkg_contents"),
            std::vector<std::string>{"-1"});
}

// The sample as the SIMA file and the area table have it, and its problems as the problem layer
// counts them; no zone in a NonEarth file, so the undefined system with a notice. Then the same
// from the SIMA file it wrote.
TEST_F(GeoPackageTest, TheSampleAndItsSimaFileAsTheSimaFileAndTheAreaTableHaveThem) {
  test::WriteSampleSettings("s.Ini", "out.sim");
  ASSERT_EQ(Run({"--settings", "s.Ini", "--gpkg", "out.gpkg", "--area-table", "a.csv",
                 "--no-listing"}),
            0)
      << err_.str();
  EXPECT_NE(err_.str().find("GeoPackage out.gpkg: 入力の座標系が平面直角座標系のどの系か"),
            std::string::npos)
      << err_.str();
  ExpectAsSimaAndAreaTable("out.gpkg", "out.sim", "a.csv", "360");
  EXPECT_EQ(Query("out.gpkg", "SELECT COUNT(*) FROM points WHERE 点なし"),
            std::vector<std::string>{"4"});
  // 8 positions near their point, 4 without one, 36 unused points; a line for each near one.
  EXPECT_EQ(Query("out.gpkg", "SELECT 種別, COUNT(*) FROM problems GROUP BY 1 ORDER BY 2"),
            (std::vector<std::string>{"なし|4", "近傍|8", "未使用|36"}));
  EXPECT_EQ(Query("out.gpkg", "SELECT COUNT(*), SUM(ST_NumPoints(geom)) FROM problem_lines"),
            std::vector<std::string>{"8|16"});
  // Each spatial index as SQLite's own check finds it, holding every feature; a window of the
  // district finds through it what a scan of the geometries finds.
  for (const std::string layer :
       {"parcels", "points", "control_points", "problems", "problem_lines"})
    EXPECT_EQ(Query("out.gpkg", "SELECT rtreecheck('rtree_" + layer + "_geom'), (SELECT COUNT(*) "
                                "FROM rtree_" + layer + "_geom) = (SELECT COUNT(*) FROM " +
                                layer + ") AS complete"),
              std::vector<std::string>{"ok|1"})
        << layer;
  const std::vector<std::string> by_scan = Query(
      "out.gpkg", "SELECT COUNT(*) FROM parcels WHERE ST_MaxX(geom) >= -38150.5 AND "
                  "ST_MinX(geom) <= -38020.5 AND ST_MaxY(geom) >= 21500.5 AND "
                  "ST_MinY(geom) <= 21600.5");
  EXPECT_EQ(Query("out.gpkg", "SELECT COUNT(*) FROM rtree_parcels_geom WHERE maxx >= -38150.5 "
                              "AND minx <= -38020.5 AND maxy >= 21500.5 AND miny <= 21600.5"),
            by_scan);
  EXPECT_NE(by_scan, std::vector<std::string>{"0"});

  ASSERT_EQ(Run({"--from-sima", "out.sim", "--sima", "again.sim", "--gpkg", "again.gpkg",
                 "--area-table", "again.csv", "--no-listing"}),
            0)
      << err_.str();
  ExpectAsSimaAndAreaTable("again.gpkg", "again.sim", "again.csv", "360");
  EXPECT_EQ(test::ReadFile("again.csv"), test::ReadFile("a.csv"));
}

// A registry sheet in zone IX: its EPSG system, the district's names, a parcel with a hole, and
// one of two outlines (a MIF region of two polygons has them too).
TEST_F(GeoPackageTest, ASheetInItsZoneWithHolesAndNames) {
  test::Sheet sheet = test::Square();
  sheet.Point("Q1", "98.000", "202.000")
      .Point("Q2", "98.000", "204.000")
      .Point("Q3", "96.000", "204.000")
      .Point("Q4", "96.000", "202.000")
      .Curve("D1", {"Q1", "Q2", "Q3", "Q4", "Q1"})
      .Curve("E1", {"=0,0", "=0,5", "=5,5", "=5,0", "=0,0"})
      .Surface("F1", {{"C1", "C2", "C3", "C4"}}, {{"D1"}})
      .Surface("F2", {{"E1"}})
      .Fude("H1", "12-3", "F1")
      .Fude("H2", "7", "F2")
      .Control("K1", "Q1");
  test::WriteFile("sheet.xml", sheet.Xml());
  ASSERT_EQ(Run({"--moj", "sheet.xml", "--sima", "out.sim", "--gpkg", "out.gpkg", "--no-listing"}),
            0)
      << err_.str();
  EXPECT_NE(Info("out.gpkg", "parcels").find("ID[\"EPSG\",6677]]"), std::string::npos)
      << Info("out.gpkg", "parcels");
  EXPECT_EQ(Query("out.gpkg",
                  "SELECT 地番, 大字, 大字名, 面積, NumInteriorRings(GeometryN(geom, 1)), "
                  "ST_IsValid(geom), ST_Area(geom) FROM parcels ORDER BY fid"),
            (std::vector<std::string>{"12-3|15|作町|96|1|1|96", "7|15|作町|25|0|1|25"}));
  EXPECT_EQ(Query("out.gpkg", "SELECT 点名, ST_X(geom), ST_Y(geom) FROM control_points"),
            std::vector<std::string>{"K1|202|98"});
}

#endif

}  // namespace
}  // namespace zelko
