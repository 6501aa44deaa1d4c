/*
 * Copies the position and name of each POINT object of a pair into the table in file order,
 * without reserving room or sorting.
 */
#include <utility>

#include "mapinfo/mif_pair.h"
#include "mapinfo/point_object.h"
#include "mapinfo/readers.h"

namespace zelko {

void ReadZTen(MifPairInput ZTen, std::string_view XFName, std::string_view YFName,
              std::string_view ZTenFName, TcpTable& tcp, ErrorLog& log, RunObserver& observer) {
  MifPairReader reader("POINT", PointColumns(XFName, YFName, ZTenFName), std::move(ZTen), log,
                       &observer);
  PointObject point;  // the attribute coordinates are read (and checked) but not kept
  while (reader.NextObject()) {
    ReadPointObject(reader, point);
    TTcpRec rec;
    rec.TcpX = point.x;
    rec.TcpY = point.y;
    // The position is new for each object; the name may be an earlier one where the attribute line
    // lacks it.
    tcp.TcpAdd(rec, point.name);
    observer.ReportProgress("図根点ファイル", reader.BytesRead(), reader.MifSize());
  }
}

}  // namespace zelko
