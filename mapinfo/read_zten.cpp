#include "mapinfo/mif_pair.h"
#include "mapinfo/point_object.h"
#include "mapinfo/readers.h"
#include "platform/front_end.h"
#include "tables/tcp_table.h"

namespace zelko {

bool ReadZTen(const std::string& ZTenName, std::string_view XFName, std::string_view YFName,
              std::string_view ZTenFName) {
  MifPairReader reader("POINT", PointColumns(XFName, YFName, ZTenFName), ZTenName);
  if (!reader.Open()) return false;
  PointObject point;  // the attribute coordinates are read (and checked) but not kept
  while (reader.NextObject()) {
    ReadPointObject(reader, point);
    TTcpRec rec;
    rec.TcpX = point.x;
    rec.TcpY = point.y;
    std::int32_t index;
    TcpAdd(rec, point.name, index);
    ReportProgress("図根点ファイル", reader.BytesRead(), reader.MifSize());
  }
  return false;
}

}  // namespace zelko
