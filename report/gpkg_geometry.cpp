/*
 * Each Make call clears one byte buffer, writes the header, then appends type codes, counts and
 * coordinates in the order a reader parses them. Coordinates all go through AddPoint, which also
 * widens the envelope, so the box is known only at the end: Begin leaves zero bytes for it and
 * Finish overwrites them. Buffer and envelope live in the object until the next Make call replaces
 * them.
 */
#include "report/gpkg_geometry.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zelko {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the geometry is written in the machine's byte order, flagged as little-endian");

constexpr std::uint32_t kWkbPoint = 1, kWkbLineString = 2, kWkbPolygon = 3,
                        kWkbMultiPolygon = 6;
// Before the envelope stand two magic bytes, the version, the flags and the 4-byte srs id; Finish
// finds the gap by this offset.
constexpr size_t kHeader = 8, kEnvelope = 32;

double Metres(std::int32_t mm) { return mm / 1000.0; }

}  // namespace

void GpkgEnvelope::Add(double x, double y) {
  min_x = std::min(min_x, x);
  max_x = std::max(max_x, x);
  min_y = std::min(min_y, y);
  max_y = std::max(max_y, y);
}

void GpkgEnvelope::Add(const GpkgEnvelope& other) {
  // An empty box holds infinities, and adding them as corners would stretch this one without
  // limit.
  if (other.Empty()) return;
  Add(other.min_x, other.min_y);
  Add(other.max_x, other.max_y);
}

void GpkgGeometry::Begin(bool with_envelope) {
  bytes_.clear();
  envelope_ = {};
  with_envelope_ = with_envelope;
  // Magic, version 0, flags: little-endian, and an envelope of x and y where there is one.
  bytes_ += "GP";
  bytes_ += '\0';
  // Bit 0 is the byte order and the envelope code starts at bit 1, so code 1 adds 0x02, giving 3.
  bytes_ += static_cast<char>(0x01 | (with_envelope ? 0x02 : 0));
  AddUint32(static_cast<std::uint32_t>(srs_id_));
  if (with_envelope) bytes_.append(kEnvelope, '\0');
}

void GpkgGeometry::Finish() {
  if (!with_envelope_) return;
  const double box[4] = {envelope_.min_x, envelope_.max_x, envelope_.min_y, envelope_.max_y};
  std::memcpy(bytes_.data() + kHeader, box, sizeof box);
}

void GpkgGeometry::AddUint32(std::uint32_t value) {
  char raw[4];
  std::memcpy(raw, &value, 4);
  bytes_.append(raw, 4);
}

void GpkgGeometry::AddDouble(double value) {
  char raw[8];
  std::memcpy(raw, &value, 8);
  bytes_.append(raw, 8);
}

void GpkgGeometry::AddPoint(Point p) {
  AddDouble(Metres(p.x));
  AddDouble(Metres(p.y));
  envelope_.Add(Metres(p.x), Metres(p.y));
}

void GpkgGeometry::MakePoint(Point p) {
  // A point is its own envelope: readers take it from the coordinates.
  Begin(false);
  bytes_ += '\x01';
  AddUint32(kWkbPoint);
  AddPoint(p);
  Finish();
}

void GpkgGeometry::MakeLine(const std::vector<Point>& points) {
  Begin(true);
  bytes_ += '\x01';
  AddUint32(kWkbLineString);
  AddUint32(static_cast<std::uint32_t>(points.size()));
  for (const Point& p : points) AddPoint(p);
  Finish();
}

void GpkgGeometry::MakeMultiPolygon(const std::vector<Polygon>& polygons) {
  Begin(true);
  bytes_ += '\x01';
  AddUint32(kWkbMultiPolygon);
  AddUint32(static_cast<std::uint32_t>(polygons.size()));
  for (const Polygon& polygon : polygons) {
    // Each member of a multipolygon is a complete geometry, with its own byte order and type.
    bytes_ += '\x01';
    AddUint32(kWkbPolygon);
    AddUint32(static_cast<std::uint32_t>(polygon.size()));
    for (const Ring& ring : polygon) {
      AddUint32(static_cast<std::uint32_t>(ring.size()));
      for (const Point& p : ring) AddPoint(p);
    }
  }
  Finish();
}

}  // namespace zelko
