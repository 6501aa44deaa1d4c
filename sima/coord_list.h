// The coordinate list of one SIMA write: an entry per parcel vertex, numbered so that vertices
// on the same millimetre position share one point number.
#pragma once

#include <cstdint>

namespace zelko {

struct TCoordRec {
  std::int32_t CoordX;
  std::int32_t CoordY;
  std::int32_t CoordPnt;
  std::int32_t CoordNo;
  std::int32_t CoordSeq;
};

void CoordInit();
void CoordFree();
void CoordAdd(std::int32_t x, std::int32_t y, std::int32_t pnt);
void CoordSortXY();
void CoordNumber(std::int32_t& count);
void CoordSortSeq();
bool CoordFirst(TCoordRec& rec, std::int32_t& pos);
bool CoordNext(TCoordRec& rec, std::int32_t& pos);
void CoordGet(std::int32_t pos, TCoordRec& rec);
void CoordPut(std::int32_t pos, const TCoordRec& rec);

struct CoordListState {
  std::int32_t sCoordNum, sCoordMax, sCoordDef;
};
CoordListState CoordState();

}  // namespace zelko
