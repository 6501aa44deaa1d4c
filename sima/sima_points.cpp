/*
 * Turns a run's parcel vertices and control points into one numbered sequence of point records,
 * given to the callback one at a time. Vertices are collected in a coordinate list, which gives
 * those on one position a single number, and the control points continue the count.
 */
#include "sima/sima_points.h"

#include <string>

#include "platform/numbers.h"
#include "sima/coord_list.h"

namespace zelko {

void ForEachSimaPoint(SurveyTables& tables, bool use_attr_xy,
                      const std::function<void(const DeliveredPoint&)>& each) {
  const FudeTable& fude = tables.fude;
  const PntTable& pnt = tables.pnt;
  CoordList coords;
  // Numbers held by the tables replace numbering by position, so they must be set before the list
  // is sorted and numbered.
  if (!tables.sima_numbers.empty()) coords.CoordGiven(tables.sima_numbers, tables.sima_number_count);
  coords.CoordReserve(fude.VtxCount());
  for (std::int32_t v = 1; v <= fude.VtxCount(); ++v) {
    TFudeVtx vtx;
    fude.VtxGet(v, vtx);
    coords.CoordAdd(vtx.VtxX, vtx.VtxY, vtx.VtxPnt);
  }
  coords.CoordSortXY();
  const std::int32_t distinct = coords.CoordNumber();
  std::string none;
  for (std::int32_t number = 1; number <= distinct; ++number) {
    const TCoordRec e = coords.CoordPosition(number);
    TPntRec p;
    if (e.CoordPnt != 0 && pnt.PntGet(e.CoordPnt, p)) {
      const DeliveredXY at = PntDeliveredXY(p, use_attr_xy);
      each({number, pnt.PntName(p), at.x, at.y, DeliveredKind::kCorner});
    } else {
      none = "NON";
      AppendInt(none, number);
      each({number, none, e.CoordX, e.CoordY, DeliveredKind::kNone});
    }
  }
  // Control points go on from the last corner number: with 5 corner positions the first control
  // point is number 6.
  std::int32_t number = distinct, index;
  TTcpRec rec;
  TcpTable& tcp = tables.tcp;
  for (bool more = tcp.TcpFirst(rec, index); more; more = tcp.TcpNext(rec, index))
    each({++number, tcp.TcpName(rec), rec.TcpX, rec.TcpY, DeliveredKind::kControl});
}

}  // namespace zelko
