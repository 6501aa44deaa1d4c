// A geometry as a GeoPackage stores it: the "GP" header with the envelope, then the geometry as
// well-known binary, both little-endian. Coordinates are millimetres, x the easting and y the
// northing, written as metres.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace zelko {

struct GpkgEnvelope {
  double min_x = std::numeric_limits<double>::infinity();
  double max_x = -std::numeric_limits<double>::infinity();
  double min_y = std::numeric_limits<double>::infinity();
  double max_y = -std::numeric_limits<double>::infinity();
  void Add(double x, double y);
  void Add(const GpkgEnvelope& other);
  bool Empty() const { return min_x > max_x; }
};

class GpkgGeometry {
 public:
  struct Point {
    std::int32_t x, y;
  };
  using Ring = std::vector<Point>;  // closed: the last point repeats the first
  using Polygon = std::vector<Ring>;  // the outline, then its holes

  explicit GpkgGeometry(std::int32_t srs_id) : srs_id_(srs_id) {}

  // Each makes the geometry anew; Bytes() and Envelope() then give it.
  void MakePoint(Point p);
  void MakeLine(const std::vector<Point>& points);
  void MakeMultiPolygon(const std::vector<Polygon>& polygons);

  const std::string& Bytes() const { return bytes_; }
  const GpkgEnvelope& Envelope() const { return envelope_; }

 private:
  // The header, with room for the envelope that Finish fills.
  void Begin(bool with_envelope);
  void Finish();
  void AddUint32(std::uint32_t value);
  void AddDouble(double value);
  void AddPoint(Point p);

  std::int32_t srs_id_;
  std::string bytes_;
  GpkgEnvelope envelope_;
  bool with_envelope_ = false;
};

}  // namespace zelko
