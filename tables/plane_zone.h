// The nineteen plane rectangular zones (平面直角座標系) by their origins: the CoordSys line a
// MapInfo layer declares a zone with, recognising a zone in such a line, and the zone's
// coordinate reference system for a GIS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelko {

struct ZoneOrigin {
  double longitude, latitude;  // degrees
};

// The origin of zone 1 to 19, as the Geospatial Information Authority of Japan publishes it.
const ZoneOrigin& PlaneZoneOrigin(std::int32_t zone);

// "CoordSys Earth Projection 8, 104, "m", <longitude>, <latitude>, 0.9999, 0, 0" of the zone.
std::string PlaneZoneCoordSys(std::int32_t zone);

// The zone a MapInfo CoordSys line declares: Transverse Mercator (projection 8) in metres at a
// zone's origin with scale 0.9999 and no false easting or northing, whatever its datum number
// (each Japanese datum has several). 0 for any other line: NonEarth, longitude and latitude,
// another origin or unit, or empty.
std::int32_t ZoneOfCoordSys(std::string_view coord_sys);

// The EPSG code of the zone in JGD2011 (6669 to 6687).
std::int32_t PlaneZoneEpsg(std::int32_t zone);
// Its name as the EPSG registry gives it: "JGD2011 / Japan Plane Rectangular CS IX".
std::string PlaneZoneCrsName(std::int32_t zone);
// Its definition as OGC well-known text (the 2001 form, which every GIS reads).
std::string PlaneZoneCrsWkt(std::int32_t zone);

}  // namespace zelko
