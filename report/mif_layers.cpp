/*
 * Writes three layers in turn, each as a pair of files that advance together: the .mif takes the
 * header and one object per record, the .mid one row of attributes for it. The pairing is by
 * position alone, so each loop writes exactly one object and one row per record. The layers share
 * one coordinate system, either the caller's or one measured from the tables beforehand.
 * Millimetres are turned into metres only as the text is made.
 */
#include "report/mif_layers.h"

#include <algorithm>
#include <cstdint>

#include "platform/csv_fields.h"
#include "platform/encoding.h"
#include "platform/file_names.h"
#include "platform/numbers.h"
#include "report/area_table.h"

namespace zelko {
namespace {

// Source literals are UTF-8, while the header declares WindowsJapanese.
std::string Sj(const char* utf8) { return Utf8ToCp932(utf8); }

// The columns must be listed in the order in which the rows append their fields, since a .mid row
// carries no names.
void Header(TextWriter& mif, const std::string& coord_sys,
            std::initializer_list<const char*> columns) {
  mif.WriteLine("Version 300");
  mif.WriteLine("Charset \"WindowsJapanese\"");
  mif.WriteLine("Delimiter \",\"");
  mif.WriteLine(coord_sys);
  mif.WriteLine("Columns " + std::to_string(columns.size()));
  for (const char* column : columns) mif.WriteLine(Sj(column));
  mif.WriteLine("Data");
  mif.WriteLine("");
}

// A NonEarth system whose bounds hold the data with room around it: MapInfo keeps coordinates
// to a fraction of the bounds, so bounds far larger than the data would cost the millimetres.
std::string NonEarthAround(SurveyTables& tables) {
  std::int64_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool any = false;
  auto add = [&](std::int32_t x, std::int32_t y) {
    // The first position sets both ends; starting from the zeros would pull the origin into the
    // bounds of data lying far from it. With no data the zeros stay, giving bounds from -1000 to
    // 2000 m.
    if (!any) min_x = max_x = x, min_y = max_y = y;
    min_x = std::min<std::int64_t>(min_x, x), max_x = std::max<std::int64_t>(max_x, x);
    min_y = std::min<std::int64_t>(min_y, y), max_y = std::max<std::int64_t>(max_y, y);
    any = true;
  };
  for (std::int32_t v = 1; v <= tables.fude.VtxCount(); ++v) {
    TFudeVtx vtx;
    tables.fude.VtxGet(v, vtx);
    add(vtx.VtxX, vtx.VtxY);
  }
  for (std::int32_t p = 1; p <= tables.pnt.PntCount(); ++p) {
    TPntRec rec;
    tables.pnt.PntGet(p, rec);
    add(rec.PntX, rec.PntY);
  }
  TTcpRec rec;
  std::int32_t index;
  for (bool more = tables.tcp.TcpFirst(rec, index); more; more = tables.tcp.TcpNext(rec, index))
    add(rec.TcpX, rec.TcpY);
  // Whole kilometres, a kilometre beyond the data.
  auto km_down = [](std::int64_t mm) { return (mm >= 0 ? mm / 1000000 : (mm + 1) / 1000000 - 1) - 1; };
  // Integer division truncates towards zero, so each sign has its own case: 1,500,000 mm gives 0
  // km down and 3 up, and -1,500,000 mm gives -3 down and 0 up.
  auto km_up = [](std::int64_t mm) { return (mm >= 0 ? mm / 1000000 + 1 : mm / 1000000) + 1; };
  return "CoordSys NonEarth Units \"m\" Bounds (" + std::to_string(km_down(min_x) * 1000) + ", " +
         std::to_string(km_down(min_y) * 1000) + ") (" + std::to_string(km_up(max_x) * 1000) +
         ", " + std::to_string(km_up(max_y) * 1000) + ")";
}

// The arguments are narrowed to 32 bits for AppendMetres, so they must lie within about 2,147 km
// of zero.
std::string Position(std::int64_t x, std::int64_t y) {
  std::string s;
  AppendMetres(s, static_cast<std::int32_t>(x));
  s += ' ';
  AppendMetres(s, static_cast<std::int32_t>(y));
  return s;
}

}  // namespace

std::array<std::string, 6> MifLayerNames(const std::string& parcels_mif) {
  const std::string stem = ChangeFileExt(parcels_mif, "");
  return {stem + ".mif", stem + ".mid", stem + "_ften.mif", stem + "_ften.mid",
          stem + "_zten.mif", stem + "_zten.mid"};
}

void WriteMifLayers(const MifLayerFiles& out, FileSystem& files, SurveyTables& tables,
                    bool use_attr_xy, const std::string& coord_sys) {
  // Writers and paths are matched by index, in the order MifLayerNames returns: even places are
  // .mif, odd ones .mid.
  for (size_t i = 0; i < out.writers.size(); ++i)
    out.writers[i]->CreateReplacing(files, out.paths[i]);
  const std::string system = coord_sys.empty() ? NonEarthAround(tables) : coord_sys;

  TextWriter& fude = *out.writers[0];
  TextWriter& fude_data = *out.writers[1];
  Header(fude, system, {"  大字コード Integer", "  小字コード Integer", "  地番 Char(254)"});
  ParcelAreas areas(tables.fude, {&tables.pnt, use_attr_xy});
  std::string row;
  for (std::int32_t index = 1; index <= tables.fude.FudeCount(); ++index) {
    TFudeRec parcel;
    tables.fude.FudeGet(index, parcel);
    // Called for its side effect: the result is dropped, and LastRings then gives this parcel's
    // rings, which are written out before the next call.
    areas.Of(parcel);  // the rings at the places the SIMA file gives their corners
    const auto& rings = areas.LastRings();
    fude.WriteLine("Region  " + std::to_string(rings.size()));
    for (const auto& ring : rings) {
      fude.WriteLine("  " + std::to_string(ring.size()));
      for (const ParcelAreas::Vertex& v : ring) fude.WriteLine(Position(v.x, v.y));
    }
    row.clear();
    AppendInt(row, parcel.FudeOaza);
    row += ',';
    AppendInt(row, parcel.FudeKoaza);
    row += ',';
    // Quoted because the comma is the delimiter declared in the header.
    AppendQuotedField(row, tables.fude.FudeLotNo(parcel));
    fude_data.WriteLine(row);
  }

  TextWriter& ften = *out.writers[2];
  TextWriter& ften_data = *out.writers[3];
  Header(ften, system, {"  筆界点名称 Char(64)", "  X座標 Float", "  Y座標 Float"});
  for (std::int32_t p = 1; p <= tables.pnt.PntCount(); ++p) {
    TPntRec rec;
    tables.pnt.PntGet(p, rec);
    ften.WriteLine("Point " + Position(rec.PntX, rec.PntY));
    row.clear();
    AppendQuotedField(row, tables.pnt.PntName(rec));
    row += ',';
    // The object was placed by PntX and PntY, but the row carries the attribute pair, so the two
    // may differ.
    AppendMetres(row, rec.PntAttrX);
    row += ',';
    AppendMetres(row, rec.PntAttrY);
    ften_data.WriteLine(row);
  }

  TextWriter& zten = *out.writers[4];
  TextWriter& zten_data = *out.writers[5];
  Header(zten, system, {"  図根点名称 Char(64)", "  X座標 Float", "  Y座標 Float"});
  TTcpRec rec;
  std::int32_t index;
  // TcpFirst starts the walk afresh, so the earlier one made to measure the bounds does not matter
  // here.
  for (bool more = tables.tcp.TcpFirst(rec, index); more; more = tables.tcp.TcpNext(rec, index)) {
    zten.WriteLine("Point " + Position(rec.TcpX, rec.TcpY));
    row.clear();
    AppendQuotedField(row, tables.tcp.TcpName(rec));
    row += ',';
    AppendMetres(row, rec.TcpX);
    row += ',';
    AppendMetres(row, rec.TcpY);
    zten_data.WriteLine(row);
  }
  // Closing waits until all three layers are written; an exception on the way skips it.
  for (TextWriter* writer : out.writers) writer->Close();
}

}  // namespace zelko
