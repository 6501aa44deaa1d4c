/*
 * Loads a POINT pair into the point table one object at a time, reserving room from the file sizes
 * first and sorting once at the end.
 */
#include <utility>

#include "mapinfo/mif_pair.h"
#include "mapinfo/point_object.h"
#include "mapinfo/readers.h"

namespace zelko {

void ReadFTen(MifPairInput FTen, std::string_view XFName, std::string_view YFName,
              std::string_view FTenFName, PntTable& pnt, ErrorLog& log, RunObserver& observer) {
  MifPairReader reader("POINT", PointColumns(XFName, YFName, FTenFName), std::move(FTen), log,
                       &observer);
  // Counted on top of what the table already holds: a .mif of 2400 bytes asks for 100 more points.
  pnt.PntReserve(pnt.PntCount() + RecordsFor(reader.MifSize(), kPointObjectBytes));
  pnt.PntNamesReserve(NameBytesFor(reader.MidSize()));
  PointObject point;
  while (reader.NextObject()) {
    ReadPointObject(reader, point);
    TPntRec rec;
    // Fills the name's position and length in rec, so it comes before PntAdd.
    pnt.PntNameAdd(point.name, rec.PntNamePos, rec.PntNameLen);
    rec.PntX = point.x;
    rec.PntY = point.y;
    rec.PntAttrX = point.attr_x;
    rec.PntAttrY = point.attr_y;
    pnt.PntAdd(rec);
    observer.ReportProgress("筆界点ファイル", reader.BytesRead(), reader.MifSize());
  }
  pnt.PntSort();
}

}  // namespace zelko
