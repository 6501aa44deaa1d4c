#include "sima/write_sima.h"

#include "app/error_log.h"
#include "mapinfo/mif_utils.h"
#include "platform/encoding.h"
#include "platform/file_names.h"
#include "platform/front_end.h"
#include "platform/text_writer.h"
#include "platform/texts.h"
#include "sima/coord_list.h"
#include "tables/fude_table.h"
#include "tables/pnt_table.h"
#include "tables/tcp_table.h"

namespace zelko {
namespace {

constexpr std::string_view kStage = "SIMAファイル";

// Releases the coordinate list however the write ends.
struct CoordListScope {
  CoordListScope() { CoordInit(); }
  ~CoordListScope() { CoordFree(); }
};

void AppendPointRecord(std::string& line, std::int32_t number, std::string_view name,
                       std::int32_t y, std::int32_t x) {
  line.assign("A01,");
  AppendInt(line, number);
  line += ',';
  line += name;
  line += ',';
  AppendMetres(line, y);
  line += ',';
  AppendMetres(line, x);
  line += ",,";
}

// The record of a vertex coordinate: its boundary point's name and position, or "NON" with the
// vertex's own position (and a log line) where no point was joined.
void WriteVertexRecord(TextWriter& out, std::string& line, const TCoordRec& e, bool use_attr_xy) {
  TPntRec p;
  if (e.CoordPnt != 0 && PntGet(e.CoordPnt, p)) {
    AppendPointRecord(line, e.CoordNo, PntNameView(p), use_attr_xy ? p.PntAttrY : p.PntY,
                      use_attr_xy ? p.PntAttrX : p.PntX);
    out.WriteLine(line);
    return;
  }
  std::string name = "NON";
  AppendInt(name, e.CoordNo);
  AppendPointRecord(line, e.CoordNo, name, e.CoordY, e.CoordX);
  out.WriteLine(line);

  std::string where = name + ' ';
  AppendMetresPair(where, e.CoordY, e.CoordX);
  LogError(Sjis(Text::kSimaPntNotFound), where, "", "", "", "");
}

void WriteParcelBlock(TextWriter& out, std::string& line, const TFudeRec& parcel,
                      std::int32_t index, std::int32_t& position) {
  line.assign("D00, ");
  AppendInt(line, index);
  line += ',';
  line += FudeLotNoView(parcel);
  line += ",1,";
  out.WriteLine(line);
  line.assign("Z00, Oaza=");
  AppendInt(line, parcel.FudeOaza);
  line += "/Koaza=";
  AppendInt(line, parcel.FudeKoaza);
  line += ',';
  out.WriteLine(line);

  TFudeVtx vtx;
  std::int32_t vtx_index, v = 0;
  for (bool more = VtxFirst(index, vtx, vtx_index); more; more = VtxNext(index, vtx, vtx_index)) {
    ++v;
    TCoordRec e;
    CoordGet(++position, e);
    if (v < parcel.FudeVtxCount) {
      line.assign("B01,");
      AppendInt(line, e.CoordNo);
      line += ',';
      TPntRec p;
      if (e.CoordPnt != 0 && PntGet(e.CoordPnt, p))
        line += PntNameView(p);
      else
        AppendInt(line, e.CoordNo);
      line += ',';
      out.WriteLine(line);
    }
    PumpMessages();
  }
  out.WriteLine("D99,");
}

}  // namespace

void WriteSima(const std::string& SimaName, std::string_view Title, bool UseAttrXY) {
  FrontEnd& front_end = CurrentFrontEnd();
  CoordListScope coords;

  // 1. One list entry per vertex, in parcel and vertex order.
  std::int32_t parcels = 0, vertices = FudeState().sVtxNum;
  TFudeRec parcel;
  TFudeVtx vtx;
  std::int32_t index, vtx_index;
  for (bool more = FudeFirst(parcel, index); more; more = FudeNext(parcel, index)) {
    ++parcels;
    for (bool v = VtxFirst(index, vtx, vtx_index); v; v = VtxNext(index, vtx, vtx_index)) {
      CoordAdd(vtx.VtxX, vtx.VtxY, vtx.VtxPnt);
      PumpMessages();
      ReportProgress(kStage, vtx_index, 3LL * vertices);
    }
  }

  // 2. Number the distinct positions.
  CoordSortXY();
  front_end.ProcessMessages();
  std::int32_t distinct = 0;
  CoordNumber(distinct);
  front_end.ProcessMessages();

  // 3.-4. Header.
  TextWriter out;
  out.Create(SimaName);
  std::string line = "G00,01,";
  line += Title;
  out.WriteLine(line);
  line = "Z00,";
  line += ExtractFileNameSjis(Utf8ToCp932Lossy(SimaName));
  out.WriteLine(line);
  out.WriteLine(Sjis(Text::kSimaFormatLine));
  line = Sjis(Text::kSimaCountsHead);
  AppendInt(line, distinct);
  line += Sjis(Text::kSimaCountsParcels);
  AppendInt(line, parcels);
  line += "/,";
  out.WriteLine(line);
  out.WriteLine(Sjis(Text::kSimaCoordLine));
  out.WriteLine("A00,");

  // 5. A record per point number; entries of one number follow each other in this order.
  std::int32_t highest = 0, before = 0;
  bool first = true;
  TCoordRec e;
  std::int32_t pos;
  for (bool more = CoordFirst(e, pos); more; more = CoordNext(e, pos)) {
    if (first || e.CoordNo != before) {
      WriteVertexRecord(out, line, e, UseAttrXY);
      highest = IntMax(highest, e.CoordNo);
    }
    first = false;
    before = e.CoordNo;
    ReportProgress(kStage, vertices + pos, 3LL * vertices);
  }

  // 6. Control points, numbered after the corners.
  TTcpRec tcp;
  for (bool more = TcpFirst(tcp, index); more; more = TcpNext(tcp, index)) {
    AppendPointRecord(line, ++highest, TcpNameView(tcp), tcp.TcpY, tcp.TcpX);
    out.WriteLine(line);
  }
  out.WriteLine("A99,");

  // 8.-9. Back in filling order, the running position meets each vertex's own entry.
  CoordSortSeq();
  front_end.ProcessMessages();
  std::int32_t position = 0;
  for (bool more = FudeFirst(parcel, index); more; more = FudeNext(parcel, index)) {
    WriteParcelBlock(out, line, parcel, index, position);
    ReportProgress(kStage, 2LL * vertices + position, 3LL * vertices);
  }

  // 10.
  out.WriteLine("Z00,");
  out.Close();
}

}  // namespace zelko
