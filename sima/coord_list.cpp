#include "sima/coord_list.h"

#include "tables/heap_sort.h"

namespace zelko {

void CoordList::CoordSortXY() {
  HeapSort(entries_.Data(), entries_.Num(), [](const TCoordRec& a, const TCoordRec& b) {
    return a.CoordX < b.CoordX || (a.CoordX == b.CoordX && a.CoordY < b.CoordY);
  });
}

void CoordList::CoordSortSeq() {
  HeapSort(entries_.Data(), entries_.Num(),
           [](const TCoordRec& a, const TCoordRec& b) { return a.CoordSeq < b.CoordSeq; });
}

std::int32_t CoordList::CoordNumber() {
  std::int32_t number = 0;
  for (std::int32_t p = 1; p <= entries_.Num(); ++p) {
    TCoordRec& e = entries_.At(p);
    if (p == 1 || e.CoordX != entries_.At(p - 1).CoordX || e.CoordY != entries_.At(p - 1).CoordY)
      ++number;
    e.CoordNo = number;
  }
  return number;
}

}  // namespace zelko
