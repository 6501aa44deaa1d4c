// A made-up but realistic survey district: blocks of parcels separated by roads, corners shared
// between neighbouring parcels, boundary points named as surveyors name them, a few corners off
// their point or without one, and control points. Written as three MIF/MID pairs in Shift-JIS
// with CR LF, the same bytes for the same parameters on every machine.
#pragma once

#include <cstdint>
#include <string>

namespace zelko::gen {

struct DistrictParams {
  int blocks_x = 3;       // blocks side by side in X
  int blocks_y = 3;       // ... and in Y
  int rows = 4;           // parcel rows in a block
  int cols = 10;          // parcel columns in a block
  int road_points = 4;    // boundary points along the road beside each block, on no parcel
  int controls = 30;      // control points
  int offsets = 8;        // corners whose vertex lies a few mm to a few dm off its point
  int missing = 4;        // corners without a boundary point
  bool all_near = false;  // every corner 1 to 399 mm off its point
  int shared_every = 0;   // every n-th boundary point gets a twin on its position (0: none)
  int band_points = 0;    // further points within 400 mm in X of the district's middle
  int outside = 0;  // every n-th parcel's lot is "地区外<n>", outside the district (0: none)
  // Also the same district as one registry map XML sheet, district.xml: every corner a point,
  // every parcel edge a curve of its own (some written backwards with orientation "-"), a
  // 筆界点 for each corner that has a boundary point, the control points as 基準点.
  bool xml = false;
  // The parcel file's registered area (地積, m² to the centimetre) and accuracy class (精度区分)
  // of each parcel, for the area table: near its drawn area, some beyond its class's tolerance,
  // some without a class.
  bool registered_areas = true;
  std::uint64_t seed = 20261217;
};

struct DistrictSummary {
  std::int64_t parcels = 0;
  std::int64_t vertex_lines = 0;
  std::int64_t points = 0;
  std::int64_t controls = 0;
};

// Writes fude.mif/.mid, ften.mif/.mid and zten.mif/.mid (and district.xml) into `dir`. Throws
// IoError.
DistrictSummary WriteDistrict(const std::string& dir, const DistrictParams& params);

}  // namespace zelko::gen
