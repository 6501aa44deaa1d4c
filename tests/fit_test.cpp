// Local maps placed in the plane rectangular system by common points: the least squares against
// figures worked by hand, and whole runs of a sheet whose 図郭 were each moved into coordinates
// of their own, and of a MIF district.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "cli/cli_main.h"
#include "fit/fit_model.h"
#include "platform/file_system.h"
#include "platform/user_language.h"
#include "tests/map_sheet_builder.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

TEST(FitModelTest, LeastSquaresAsWorkedByHand) {
  // Exact: twice the size, turned a quarter anticlockwise, moved by (10, 20).
  std::optional<FitResult> exact =
      FitPairs(FitModel::kHelmert, {{0, 0, 10, 20}, {1, 0, 10, 22}, {0, 1, 8, 20}});
  ASSERT_TRUE(exact);
  EXPECT_NEAR(exact->transform.Scale(), 2, 1e-12);
  EXPECT_NEAR(exact->transform.RotationDegrees(), 90, 1e-9);
  EXPECT_NEAR(exact->transform.c, 10, 1e-12);
  EXPECT_NEAR(exact->transform.f, 20, 1e-12);
  EXPECT_NEAR(exact->rmse, 0, 1e-12);

  // Three points that no similarity fits: p = 0.975, q = -0.05, shifts 0.025 each; residuals
  // (-0.025, -0.025), (0, 0.025), (0.025, 0); RMSE √(0.0025 / 3).
  std::optional<FitResult> noisy =
      FitPairs(FitModel::kHelmert, {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0.1, 1}});
  ASSERT_TRUE(noisy);
  const Transform& t = noisy->transform;
  EXPECT_NEAR(t.a, 0.975, 1e-12);
  EXPECT_NEAR(t.b, 0.05, 1e-12);
  EXPECT_NEAR(t.d, -0.05, 1e-12);
  EXPECT_NEAR(t.e, 0.975, 1e-12);
  EXPECT_NEAR(t.c, 0.025, 1e-12);
  EXPECT_NEAR(t.f, 0.025, 1e-12);
  const double dx[] = {-0.025, 0, 0.025}, dy[] = {-0.025, 0.025, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(noisy->dx[static_cast<size_t>(i)], dx[i], 1e-12) << i;
    EXPECT_NEAR(noisy->dy[static_cast<size_t>(i)], dy[i], 1e-12) << i;
  }
  EXPECT_NEAR(noisy->rmse, std::sqrt(0.0025 / 3), 1e-12);

  // Affine: a stretch of 2 and 3 and a shift, from three points at hundreds of kilometres.
  std::optional<FitResult> affine = FitPairs(
      FitModel::kAffine,
      {{300000, 400000, 600001, 1200002}, {300001, 400000, 600003, 1200002}, {300000, 400001, 600001, 1200005}});
  ASSERT_TRUE(affine);
  EXPECT_NEAR(affine->transform.a, 2, 1e-6);
  EXPECT_NEAR(affine->transform.e, 3, 1e-6);
  EXPECT_NEAR(affine->transform.b, 0, 1e-6);
  EXPECT_NEAR(affine->rmse, 0, 1e-6);

  // What does not determine a transformation.
  EXPECT_FALSE(FitPairs(FitModel::kHelmert, {{1, 1, 5, 5}}));
  EXPECT_FALSE(FitPairs(FitModel::kHelmert, {{1, 1, 5, 5}, {1, 1, 6, 6}}));
  EXPECT_FALSE(FitPairs(FitModel::kAffine, {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}}));
}

// A similarity from plane coordinates (metres, x east, y north) into a map's own.
struct Similarity {
  double scale, degrees, x0, y0;  // local = scale · R(degrees) · (plane − origin)
  void ToLocal(double x, double y, double& lx, double& ly) const {
    const double r = degrees * 3.14159265358979323846 / 180;
    const double dx = x - x0, dy = y - y0;
    lx = scale * (std::cos(r) * dx - std::sin(r) * dy);
    ly = scale * (std::sin(r) * dx + std::cos(r) * dy);
  }
};

std::string Metres(double m) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", m);
  return text;
}

class FitRunTest : public test::ScratchTest {
 protected:
  int Run(std::vector<std::string> args) {
    err_.str("");
    return cli::CliMain(args, out_, err_, false, Language::kEnglish, DiskFiles());
  }
  // The SIMA file's point records by name: X (northing), Y (easting) in metres.
  static std::map<std::string, std::pair<double, double>> Records(const std::string& path) {
    std::map<std::string, std::pair<double, double>> records;
    for (const std::string& line : test::Lines(test::ReadFile(path))) {
      if (!line.starts_with("A01,")) continue;
      std::vector<std::string> f;
      std::stringstream fields(line);
      for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
      records[f[2]] = {std::stod(f[3]), std::stod(f[4])};
    }
    return records;
  }
  std::ostringstream out_, err_;
};

// Two 図郭, each three 10 m parcels in a row in the plane, moved into coordinates of its own by
// a similarity of its own (their own coordinates apart, as the 図郭 extents that hold position
// pairs must be); the common points carry a millimetre or two of noise.
class SheetFitTest : public FitRunTest {
 protected:
  struct Frame {
    std::string name;
    Similarity to_local;
    double x0, y0;  // the plane position of its first corner
  };
  const Frame kFrames[2] = {{"A", {0.9995, 2.5, 29000, -41000}, 29010, -40990},
                            {"B", {1.0004, -1.5, 28600, -41000}, 29110, -40990}};

  // Corner (i, j), i = 0..3 along the row, j = 0..1 across it, of a frame in the plane.
  static std::pair<double, double> Plane(const Frame& f, int i, int j) {
    return {f.x0 + 10 * i, f.y0 + 10 * j};
  }
  static std::string PointName(const Frame& f, int i, int j) {
    return f.name + std::to_string(i) + std::to_string(j);
  }

  // With `overlap`, frame B also lists A's last parcel, and holds one more parcel that stands on
  // two of A's points.
  void WriteSheet(bool overlap = false) {
    test::Sheet sheet("任意座標系");
    for (const Frame& f : kFrames) {
      std::vector<std::string> fude;
      for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 1; ++j) {
          const auto [x, y] = Plane(f, i, j);
          double lx, ly;
          f.to_local.ToLocal(x, y, lx, ly);
          const std::string id = "P" + PointName(f, i, j);
          sheet.Point(id, Metres(ly), Metres(lx)).Boundary(PointName(f, i, j), id);
        }
      for (int i = 0; i < 3; ++i) {
        const std::string c = "C" + f.name + std::to_string(i);
        auto p = [&](int a, int b) { return "P" + PointName(f, a, b); };
        sheet.Curve(c, {p(i, 0), p(i + 1, 0), p(i + 1, 1), p(i, 1), p(i, 0)})
            .Surface("S" + c, {{c}})
            .Fude("H" + c, f.name + "-" + std::to_string(i + 1), "S" + c);
        fude.push_back("H" + c);
      }
      if (overlap && f.name == "B") {
        sheet.Curve("CX", {"PA30", "PB00", "PB01", "PA31", "PA30"})
            .Surface("SX", {{"CX"}})
            .Fude("HX", "X-1", "SX");
        fude.insert(fude.end(), {"HX", "HCA2"});
      }
      // The frame's corners in its own coordinates, about its parcels.
      double lx0, ly0, lx1, ly1;
      f.to_local.ToLocal(f.x0 - 5, f.y0 - 5, lx0, ly0);
      f.to_local.ToLocal(f.x0 + 35, f.y0 + 15, lx1, ly1);
      sheet.Frame(f.name, Metres(std::min(ly0, ly1) - 5), Metres(std::min(lx0, lx1) - 5),
                  Metres(std::max(ly0, ly1) + 5), Metres(std::max(lx0, lx1) + 5), fude);
    }
    test::WriteFile("sheet.xml", sheet.Xml());
  }

  // Common points name,X,Y: the corners (i, j) of each frame with a little noise.
  void WriteCommon(const std::vector<std::pair<int, int>>& corners, double blunder = 0,
                   const std::string& frames = "AB") {
    std::string csv = "点名,X,Y\n";
    int k = 0;
    for (const Frame& f : kFrames) {
      if (frames.find(f.name) == std::string::npos) continue;
      for (const auto& [i, j] : corners) {
        const auto [x, y] = Plane(f, i, j);
        const double noise = ((k++ % 3) - 1) * 0.0015;
        const double extra = k == 1 ? blunder : 0;
        csv += PointName(f, i, j) + "," + Metres(y + noise + extra) + "," + Metres(x - noise) + "\n";
      }
    }
    test::WriteFile("common.csv", csv);
  }

  // Every corner's record within `mm` of where the plane has it.
  void ExpectEveryCornerWithin(double mm) {
    const auto records = Records("out.sim");
    int seen = 0;
    for (const Frame& f : kFrames)
      for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 1; ++j) {
          const auto it = records.find(PointName(f, i, j));
          ASSERT_NE(it, records.end()) << PointName(f, i, j);
          const auto [x, y] = Plane(f, i, j);
          EXPECT_NEAR(it->second.first, y, mm / 1000) << PointName(f, i, j);
          EXPECT_NEAR(it->second.second, x, mm / 1000) << PointName(f, i, j);
          ++seen;
        }
    EXPECT_EQ(seen, 16);
  }
};

TEST_F(SheetFitTest, EachFrameIsPlacedByItsOwnCommonPoints) {
  WriteSheet();
  WriteCommon({{0, 0}, {3, 0}, {3, 1}, {0, 1}});
  ASSERT_EQ(Run({"--moj", "sheet.xml", "--sima", "out.sim", "--fit", "common.csv", "--fit-zone",
                 "9", "--problems", "p", "--no-listing"}),
            0)
      << err_.str();
  ExpectEveryCornerWithin(4);
  EXPECT_NE(err_.str().find("placed by common points: 2 groups"), std::string::npos) << err_.str();
  // The report: a row per 図郭 with its model, points, scale and rotation, then the residuals.
  const std::vector<std::string> report = test::Lines(test::ReadFile("out_fit.csv"));
  ASSERT_GE(report.size(), 5u);
  for (int row = 1; row <= 2; ++row) {  // name, model, points, scale, rotation (the inverse's)
    const Frame& f = kFrames[row - 1];
    std::vector<std::string> cells;
    std::stringstream fields(report[static_cast<size_t>(row)]);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 5u) << test::U(report[static_cast<size_t>(row)]);
    EXPECT_EQ(cells[0] + "," + cells[1] + "," + cells[2], f.name + ",helmert,4");
    EXPECT_NEAR(std::stod(cells[3]), 1 / f.to_local.scale, 1e-4) << f.name;
    EXPECT_NEAR(std::stod(cells[4]), -f.to_local.degrees, 0.01) << f.name;
  }
  EXPECT_EQ(test::U(report[4]), "図郭,共通点,残差X（m）,残差Y（m）,残差（m）");
  EXPECT_EQ(report.size(), 5u + 8u);
  // The problem layer lies in the zone.
  EXPECT_NE(test::ReadFile("p.mif").find(
                "CoordSys Earth Projection 8, 104, \"m\", 139.8333333, 36, 0.9999, 0, 0"),
            std::string::npos);

  // Affine, and frame B by pairs of positions (its map's X,Y, then the plane's).
  std::string csv;
  for (const Frame& f : kFrames)
    for (const auto& [i, j] : std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {3, 1}, {1, 1}}) {
      const auto [x, y] = Plane(f, i, j);
      if (f.name == "A") {
        csv += PointName(f, i, j) + "," + Metres(y) + "," + Metres(x) + "\n";
      } else {
        double lx, ly;
        f.to_local.ToLocal(x, y, lx, ly);
        csv += Metres(ly) + "," + Metres(lx) + "," + Metres(y) + "," + Metres(x) + "\n";
      }
    }
  test::WriteFile("common.csv", csv);
  ASSERT_EQ(Run({"--moj", "sheet.xml", "--sima", "out.sim", "--fit", "common.csv", "--fit-zone",
                 "9", "--fit-model", "affine", "--no-listing"}),
            0)
      << err_.str();
  ExpectEveryCornerWithin(2);

  // A zip of sheets: each sheet's report beside its SIMA file, and its fit in the summary.
  test::WriteZip("city.zip", {{"s1.xml", test::ReadFile("sheet.xml")},
                              {"s2.xml", test::ReadFile("sheet.xml")}});
  ASSERT_EQ(Run({"--moj", "city.zip", "--sima-dir", "out", "--fit", "common.csv", "--fit-zone",
                 "9", "--fit-model", "affine", "--no-listing"}),
            0)
      << err_.str();
  EXPECT_TRUE(std::filesystem::exists("out/s2_fit.csv"));
  EXPECT_NE(err_.str().find("s2: 6 parcels"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("zelko-cli:   placed by common points: 2 groups"), std::string::npos)
      << err_.str();
}

TEST_F(SheetFitTest, WhatCannotBePlacedEndsTheSheet) {
  WriteSheet();
  test::WriteFile("out.sim", "earlier");
  // A blunder of 30 cm among frame A's points: the largest residual, refused past the limit.
  WriteCommon({{0, 0}, {3, 0}, {3, 1}, {0, 1}}, 0.3);
  ASSERT_EQ(Run({"--moj", "sheet.xml", "--sima", "out.sim", "--fit", "common.csv", "--fit-zone",
                 "9", "--no-listing"}),
            0);
  const std::vector<std::string> report = test::Lines(test::ReadFile("out_fit.csv"));
  EXPECT_TRUE(test::U(report[5]).starts_with("A,A00,")) << test::U(report[5]);
  test::WriteFile("out.sim", "earlier");
  EXPECT_EQ(Run({"--moj", "sheet.xml", "--sima", "out.sim", "--fit", "common.csv", "--fit-zone",
                 "9", "--fit-max-residual", "50", "--no-listing"}),
            1);
  EXPECT_NE(err_.str().find("共通点 A00 の残差が "), std::string::npos) << err_.str();
  EXPECT_EQ(test::ReadFile("out.sim"), "earlier");

  // Frame B with one common point: refused by name, with what it has and needs.
  WriteCommon({{0, 0}, {3, 1}}, 0, "A");
  std::string one = test::ReadFile("common.csv") + "B00,-40990.000,29110.000\n";
  test::WriteFile("common.csv", one);
  EXPECT_EQ(Run({"--moj", "sheet.xml", "--sima", "out.sim", "--fit", "common.csv", "--fit-zone",
                 "9", "--no-listing"}),
            1);
  EXPECT_NE(err_.str().find("図郭 B の共通点は 1 点です。helmert で合わせるには 2 点以上が要ります"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(test::ReadFile("out.sim"), "earlier");
  // The sheet as one: one similarity cannot fit two, and says how badly.
  WriteCommon({{0, 0}, {3, 0}, {3, 1}, {0, 1}});
  ASSERT_EQ(Run({"--moj", "sheet.xml", "--sima", "out.sim", "--fit", "common.csv", "--fit-zone",
                 "9", "--fit-per", "sheet", "--no-listing"}),
            0);
  EXPECT_NE(err_.str().find("placed by common points: 1 group"), std::string::npos) << err_.str();
  EXPECT_EQ(test::Lines(test::ReadFile("out_fit.csv")).size(), 4u + 8u);
}

// Where two 図郭 meet badly: a 筆 both list goes with the first, and a point that 筆 of both
// stand on goes to the mean of its two positions, the log giving how far apart they were.
TEST_F(SheetFitTest, WhereTwoFramesMeetTheLogSaysHowWell) {
  WriteSheet(true);
  WriteCommon({{0, 0}, {3, 0}, {3, 1}, {0, 1}});
  ASSERT_EQ(Run({"--moj", "sheet.xml", "--sima", "out.sim", "--fit", "common.csv", "--fit-zone",
                 "9", "--no-listing"}),
            0)
      << err_.str();
  const std::string log = test::U(test::ReadFile("out.err"));
  EXPECT_NE(log.find("筆が二つの図郭にあります（先の図郭 A で合わせます）,図郭 B,A-3"),
            std::string::npos)
      << log;
  for (const char* point : {"A30", "A31"})
    EXPECT_NE(log.find(std::string("mm 離れています（中点に置きます）,") + point),
              std::string::npos)
        << point << "\n" << log;
  // Each shared point at the mean of where A and B put it: far from either.
  const auto records = Records("out.sim");
  const auto [x, y] = Plane(kFrames[0], 3, 0);
  EXPECT_GT(std::hypot(records.at("A30").first - y, records.at("A30").second - x), 1.0);
}

// A MIF district in coordinates of its own: the sample moved by a similarity, placed back by six
// of its boundary points and a control point.
TEST_F(FitRunTest, AMifDistrictIsPlacedAsOne) {
  test::WriteSampleSettings("s.Ini", "local.sim");
  ASSERT_EQ(Run({"--settings", "s.Ini", "--no-listing"}), 0) << err_.str();
  const auto local = Records("local.sim");
  // The plane is the sample turned by 1° and moved; the common points are given in the plane.
  auto plane = [&](double x, double y, double& px, double& py) {
    const double r = 1 * 3.14159265358979323846 / 180;
    px = std::cos(r) * x - std::sin(r) * y + 12000;
    py = std::sin(r) * x + std::cos(r) * y - 3000;
  };
  std::string csv;
  for (const char* name : {"K1-1", "K3-50", "K9-55", "K7-2", "K5-4", "K2-6", "T1"}) {
    const auto [X, Y] = local.at(name);
    double px, py;
    plane(Y, X, px, py);
    csv += std::string(name) + "," + Metres(py) + "," + Metres(px) + "\r\n";
  }
  test::WriteFile("common.csv", test::S(csv));
  ASSERT_EQ(Run({"--settings", "s.Ini", "--sima", "plane.sim", "--fit", "common.csv",
                 "--fit-zone", "9", "--no-listing"}),
            0)
      << err_.str();
  int compared = 0;
  for (const auto& [name, at] : Records("plane.sim")) {
    if (name.starts_with("NON")) continue;
    const auto [X, Y] = local.at(name);
    double px, py;
    plane(Y, X, px, py);
    EXPECT_NEAR(at.first, py, 0.002) << name;
    EXPECT_NEAR(at.second, px, 0.002) << name;
    ++compared;
  }
  EXPECT_GT(compared, 900);
}

}  // namespace
}  // namespace zelko
