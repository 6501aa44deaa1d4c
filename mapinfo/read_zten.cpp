#include "mapinfo/mif_pair.h"
#include "mapinfo/point_object.h"
#include "mapinfo/readers.h"

namespace zelko {

bool ReadZTen(const std::string& ZTenName, std::string_view XFName, std::string_view YFName,
              std::string_view ZTenFName, TcpTable& tcp, ErrorLog& log, RunObserver& observer) {
  MifPairReader reader("POINT", PointColumns(XFName, YFName, ZTenFName), ZTenName, log, &observer);
  if (!reader.Open()) return false;
  PointObject point;  // the attribute coordinates are read (and checked) but not kept
  while (reader.NextObject()) {
    ReadPointObject(reader, point);
    TTcpRec rec;
    rec.TcpX = point.x;
    rec.TcpY = point.y;
    tcp.TcpAdd(rec, point.name);
    observer.ReportProgress("図根点ファイル", reader.BytesRead(), reader.MifSize());
  }
  return true;
}

}  // namespace zelko
