// Which plane rectangular zones (平面直角座標系, 1 to 19) a prefecture's land lies in, to check
// a registry map sheet's declared 座標系 against its 市区町村コード: data with a wrong zone is
// known in the distribution, and its parcels land in another prefecture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelko {

struct PrefectureZones {
  std::string_view name;  // UTF-8: "千葉県"
  std::vector<std::int32_t> zones;
};

// The prefecture of a 市区町村コード (its first two digits, 01 to 47) and its zones, or nullptr
// for a code that names none.
const PrefectureZones* ZonesOfCity(std::string_view city_code);

// The zone of a 座標系 text "公共座標N系", or 0 for any other (任意座標系 among them).
std::int32_t DeclaredZone(std::string_view coord_system);

// A notice (UTF-8) where `coord_system` names a zone in which the prefecture of `city_code` has
// no land; empty where it fits, or where either says too little to tell.
std::string ZoneMismatch(std::string_view sheet, std::string_view city_code,
                         std::string_view coord_system);

// A notice (UTF-8) where a position of a sheet declared in `zone` (1 to 19) lies outside what any
// zone's land spans from its origin: more than 300 km east or west of it, more than 300 km north
// or 800 km south (Japan's farthest islands from their zones' origins lie within that). Such a
// position is in another system (or unit) than the one declared. `x` is the easting and `y` the
// northing in millimetres. Empty where it lies within.
std::string OutsideZoneExtent(std::string_view sheet, std::int32_t zone, std::int32_t x,
                              std::int32_t y);

}  // namespace zelko
