/*
 * Translates between a plane zone number, 1 to 19, and the ways files name its coordinate system:
 * a MapInfo CoordSys line, an EPSG code, a name and a WKT text. Writing and recognising use the
 * same table of origins, so a line made by PlaneZoneCoordSys matches its own zone again when
 * ZoneOfCoordSys reads it.
 */
#include "tables/plane_zone.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/number_text.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

// Longitude, then latitude, in degrees, zone 1 first. The fractions are whole minutes: 132 + 1/6
// is 132°10'.
constexpr std::array<ZoneOrigin, 19> kOrigins = {{
    {129.5, 33},         {131, 33},           {132 + 1 / 6.0, 36}, {133.5, 33},
    {134 + 1 / 3.0, 36}, {136, 36},           {137 + 1 / 6.0, 36}, {138.5, 36},
    {139 + 5 / 6.0, 36}, {140 + 5 / 6.0, 40}, {140.25, 44},        {142.25, 44},
    {144.25, 44},        {142, 26},           {127.5, 26},         {124, 26},
    {131, 26},           {136, 20},           {154, 26},
}};

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Takes the next word (up to a blank or comma) off the front of `text`.
std::string_view NextWord(std::string_view& text) {
  text = Trim(text);
  size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != ',') ++end;
  // The separator stays at the front of `text`. The next call trims a blank, but a comma there
  // would give an empty word.
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// Coordinates read from text are rounded: 132.1666667 differs from 132 + 1/6 by about 3e-8, which
// an exact comparison would reject.
bool Near(long double value, double expected) {
  return std::fabs(static_cast<double>(value) - expected) < 1e-6;
}

}  // namespace

// A zone outside 1 to 19 throws std::out_of_range; zone 0 does too, because -1 becomes a huge
// index.
const ZoneOrigin& PlaneZoneOrigin(std::int32_t zone) {
  return kOrigins.at(static_cast<size_t>(zone - 1));
}

std::string PlaneZoneCoordSys(std::int32_t zone) {
  const ZoneOrigin& o = PlaneZoneOrigin(zone);
  // Datum 104 (WGS 84): JGD2000 and JGD2011 are WGS 84's ellipsoid with no shift from it, and
  // MapInfo readers (GDAL among them) know no number of their own for them.
  char line[128];
  // Ten significant digits give 132.1666667 for zone 3, close enough for ZoneOfCoordSys to match.
  std::snprintf(line, sizeof line,
                "CoordSys Earth Projection 8, 104, \"m\", %.10g, %.10g, 0.9999, 0, 0",
                o.longitude, o.latitude);
  return line;
}

// Returns 0 for every line that is not one of the 19 zones in metres, including one that cannot be
// parsed.
std::int32_t ZoneOfCoordSys(std::string_view line) {
  for (std::string_view keyword : {"CoordSys", "Earth", "Projection"})
    if (!EqualsIgnoringCase(NextWord(line), keyword)) return 0;
  // The fields after "Projection": the type, the datum and its parameters (a custom datum has
  // several), the unit in quotes, then origin longitude, latitude, scale, false easting and
  // northing; "Bounds" or "Affine" may follow.
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t comma = line.find(',', start);
    // For the last field `comma` is npos, and substr cuts the oversized length to the end of the
    // line.
    fields.push_back(Trim(line.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (fields.size() < 2 || fields[0] != "8") return 0;
  // Searching for the quote finds the unit however many datum parameters stand before it. The
  // datum itself is not compared, so lines that differ only in it give the same zone.
  size_t unit = 1;
  while (unit < fields.size() && !fields[unit].starts_with('"')) ++unit;
  // Five numbers must follow the unit. Further fields, such as those made by commas inside
  // "Bounds", are ignored.
  if (unit + 5 >= fields.size() || !EqualsIgnoringCase(fields[unit], "\"m\"")) return 0;
  long double values[5];
  for (size_t i = 0; i < 5; ++i) {
    std::string_view field = fields[unit + 1 + i];
    if (i == 4) field = NextWord(field);  // "0 Bounds (…)" ends the line
    if (!ParseReal(field, values[i])) return 0;
  }
  // The zones share scale and false origin, so a line with other values is another projection even
  // if its origin matches.
  if (!Near(values[2], 0.9999) || !Near(values[3], 0) || !Near(values[4], 0)) return 0;
  for (std::int32_t zone = 1; zone <= 19; ++zone) {
    const ZoneOrigin& o = PlaneZoneOrigin(zone);
    // No two zones have the same pair, though some share a longitude or a latitude: 131, 33 is
    // zone 2 and 131, 26 is zone 17.
    if (Near(values[0], o.longitude) && Near(values[1], o.latitude)) return zone;
  }
  return 0;
}

// Zone 1 gives 6669 and zone 19 gives 6687. The range is not checked here.
std::int32_t PlaneZoneEpsg(std::int32_t zone) { return 6668 + zone; }

std::string PlaneZoneCrsName(std::int32_t zone) {
  static constexpr std::array<const char*, 19> kRoman = {
      "I",   "II",  "III", "IV",  "V",    "VI",  "VII", "VIII", "IX", "X",
      "XI",  "XII", "XIII", "XIV", "XV",  "XVI", "XVII", "XVIII", "XIX"};
  // Throws std::out_of_range for a zone outside the table, as PlaneZoneOrigin does.
  return std::string("JGD2011 / Japan Plane Rectangular CS ") +
         kRoman.at(static_cast<size_t>(zone - 1));
}

std::string PlaneZoneCrsWkt(std::int32_t zone) {
  const ZoneOrigin& o = PlaneZoneOrigin(zone);
  char origin[160];
  // Latitude comes first here, the reverse of the CoordSys line. With 15 digits zone 3's meridian
  // is written as 132.166666666667.
  std::snprintf(origin, sizeof origin,
                "PARAMETER[\"latitude_of_origin\",%.15g],PARAMETER[\"central_meridian\",%.15g],",
                o.latitude, o.longitude);
  return "PROJCS[\"" + PlaneZoneCrsName(zone) +
         "\",GEOGCS[\"JGD2011\",DATUM[\"Japanese_Geodetic_Datum_2011\",SPHEROID[\"GRS 1980\","
         "6378137,298.257222101,AUTHORITY[\"EPSG\",\"7019\"]],AUTHORITY[\"EPSG\",\"1128\"]],"
         "PRIMEM[\"Greenwich\",0,AUTHORITY[\"EPSG\",\"8901\"]],UNIT[\"degree\","
         "0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]],AUTHORITY[\"EPSG\",\"6668\"]],"
         "PROJECTION[\"Transverse_Mercator\"]," +
         std::string(origin) +
         "PARAMETER[\"scale_factor\",0.9999],PARAMETER[\"false_easting\",0],"
         "PARAMETER[\"false_northing\",0],UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],"
         "AXIS[\"Northing\",NORTH],AXIS[\"Easting\",EAST],AUTHORITY[\"EPSG\",\"" +
         std::to_string(PlaneZoneEpsg(zone)) + "\"]]";
}

}  // namespace zelko
