/*
 * Turns the object a pair reader stands on into one point: the position comes from the .mif object
 * line, then the attribute line fills the rest, and a number that cannot be read is rethrown with
 * its place in the file.
 */
#include "mapinfo/point_object.h"

#include "mapinfo/mif_text.h"
#include "platform/numbers.h"
#include "tables/name_pool.h"

namespace zelko {
namespace {

// A point coordinate: parsed at full precision, kept in a double, then scaled.
std::int32_t PointMm(std::string_view text) {
  std::int32_t mm;
  // "12.345" gives 12345 here; "12.3456" has too many decimals for ParseMm and goes through the
  // double to 12346.
  if (ParseMm(text, mm)) return mm;
  double metres = static_cast<double>(ReadReal(text));
  return MetresToMm(metres, text);
}

}  // namespace

MifColumns PointColumns(std::string_view x_name, std::string_view y_name,
                        std::string_view name_column) {
  return {{x_name, y_name, name_column}, {kNoFieldPntX, kNoFieldPntY, kNoFieldPntName}};
}

void ReadPointObject(MifPairReader& reader, PointObject& point) {
  try {
    ReadMmPair(reader.ObjectText(), point.x, point.y, PointMm);
  } catch (const ConversionError& e) {
    throw AtPlace(e, reader.MifPlace());
  }
  reader.NoteCoordinate(point.x, point.y);

  std::array<AttrField, kMaxColumns> fields;
  int n = reader.ReadAttributes(fields);
  try {
    for (int i = 0; i < n; ++i) {
      switch (fields[i].column) {
        case 0:
          point.attr_x = PointMm(Trim(fields[i].text));
          break;
        case 1:
          point.attr_y = PointMm(Trim(fields[i].text));
          break;
        default:
          // Copied, since the field's text lasts only until the next ReadAttributes.
          point.name.assign(CutName(fields[i].text));
          break;
      }
    }
  } catch (const ConversionError& e) {
    throw AtPlace(e, reader.MidPlace());
  }
}

}  // namespace zelko
