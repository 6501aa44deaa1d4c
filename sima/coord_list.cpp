#include "sima/coord_list.h"

#include "platform/sort_on_two_threads.h"

namespace zelko {

// Entries on one position always carry the same point (the point table does not change while
// the list is made, so one position finds one point), and only the first entry of each
// position's run is written: their order among themselves never shows, so any sort will do.
void CoordList::CoordSortXY() {
  SortOnTwoThreads(entries_.Data(), entries_.Data() + entries_.Num(),
                   [](const TCoordRec& a, const TCoordRec& b) {
                     return a.CoordX < b.CoordX || (a.CoordX == b.CoordX && a.CoordY < b.CoordY);
                   });
}

void CoordList::CoordSortSeq() {
  entries_ = RecordTable<TCoordRec>(kStep);
}

// Sequence numbers are 1 to n, each once: every number goes straight to its own place.
std::int32_t CoordList::CoordNumber() {
  numbers_.assign(static_cast<size_t>(entries_.Num()), 0);
  std::int32_t number = 0;
  for (std::int32_t p = 1; p <= entries_.Num(); ++p) {
    const TCoordRec& e = entries_.At(p);
    if (p == 1 || e.CoordX != entries_.At(p - 1).CoordX || e.CoordY != entries_.At(p - 1).CoordY)
      ++number;
    numbers_[static_cast<size_t>(e.CoordSeq) - 1] = number;
  }
  return number;
}

}  // namespace zelko
