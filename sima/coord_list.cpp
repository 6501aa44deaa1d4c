#include "sima/coord_list.h"

#include "platform/growable_array.h"

namespace zelko {
namespace {

constexpr std::int32_t kStep = 10000;

std::int32_t sCoordNum = 0;
std::int32_t sCoordMax = 0;
std::int32_t sCoordDef = 0;
GrowableArray<TCoordRec> entries;  // position p at element p - 1

TCoordRec& At(std::int32_t pos) {
  return entries[static_cast<size_t>(pos) - 1];
}

bool LessXY(const TCoordRec& a, const TCoordRec& b) {
  return a.CoordX < b.CoordX || (a.CoordX == b.CoordX && a.CoordY < b.CoordY);
}
bool LessSeq(const TCoordRec& a, const TCoordRec& b) {
  return a.CoordSeq < b.CoordSeq;
}

template <bool (*Less)(const TCoordRec&, const TCoordRec&)>
void SiftDown(std::int32_t i, std::int32_t m) {
  TCoordRec held = At(i);
  std::int32_t j = 2 * i;
  while (j <= m) {
    if (j < m && Less(At(j), At(j + 1))) ++j;
    if (!Less(held, At(j))) break;
    At(i) = At(j);
    i = j;
    j = 2 * i;
  }
  At(i) = held;
}

template <bool (*Less)(const TCoordRec&, const TCoordRec&)>
void HeapSort() {
  const std::int32_t n = sCoordNum;
  for (std::int32_t k = n / 2; k >= 1; --k) SiftDown<Less>(k, n);
  for (std::int32_t r = n; r >= 2; --r) {
    TCoordRec t = At(1);
    At(1) = At(r);
    At(r) = t;
    SiftDown<Less>(1, r - 1);
  }
}

}  // namespace

void CoordInit() {
  sCoordNum = 0;
  sCoordMax = kStep;
  sCoordDef = 0;
  entries.Resize(static_cast<size_t>(sCoordMax));
}

void CoordFree() {
  entries.Release();
  sCoordNum = 0;
  sCoordMax = 0;
}

void CoordAdd(std::int32_t x, std::int32_t y, std::int32_t pnt) {
  ++sCoordNum;
  if (sCoordNum > sCoordMax) {
    sCoordMax += kStep;
    entries.Resize(static_cast<size_t>(sCoordMax));
  }
  At(sCoordNum) = {x, y, pnt, 0, sCoordNum};
}

void CoordSortXY() {
  HeapSort<LessXY>();
}
void CoordSortSeq() {
  HeapSort<LessSeq>();
}

void CoordNumber(std::int32_t& count) {
  std::int32_t number = 0;
  for (std::int32_t p = 1; p <= sCoordNum; ++p) {
    TCoordRec& e = At(p);
    if (p == 1 || e.CoordX != At(p - 1).CoordX || e.CoordY != At(p - 1).CoordY) ++number;
    e.CoordNo = number;
  }
  count = number;
}

bool CoordFirst(TCoordRec& rec, std::int32_t& pos) {
  sCoordDef = 0;
  return CoordNext(rec, pos);
}

bool CoordNext(TCoordRec& rec, std::int32_t& pos) {
  ++sCoordDef;
  if (sCoordDef > sCoordNum) return false;
  pos = sCoordDef;
  rec = At(sCoordDef);
  return true;
}

void CoordGet(std::int32_t pos, TCoordRec& rec) {
  rec = At(pos);
}
void CoordPut(std::int32_t pos, const TCoordRec& rec) {
  At(pos) = rec;
}

CoordListState CoordState() {
  return {sCoordNum, sCoordMax, sCoordDef};
}

}  // namespace zelko
