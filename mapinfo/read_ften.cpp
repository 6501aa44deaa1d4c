#include "mapinfo/mif_pair.h"
#include "mapinfo/point_object.h"
#include "mapinfo/readers.h"
#include "platform/front_end.h"
#include "tables/pnt_table.h"

namespace zelko {

bool ReadFTen(const std::string& FTenName, std::string_view XFName, std::string_view YFName,
              std::string_view FTenFName) {
  MifPairReader reader("POINT", PointColumns(XFName, YFName, FTenFName), FTenName);
  if (!reader.Open()) return false;
  PointObject point;
  while (reader.NextObject()) {
    ReadPointObject(reader, point);
    TPntRec rec;
    PntNameAdd(point.name, rec.PntNamePos, rec.PntNameLen);
    rec.PntX = point.x;
    rec.PntY = point.y;
    rec.PntAttrX = point.attr_x;
    rec.PntAttrY = point.attr_y;
    std::int32_t index;
    PntAdd(rec, index);
    ReportProgress("筆界点ファイル", reader.BytesRead(), reader.MifSize());
  }
  return PntSort();
}

}  // namespace zelko
