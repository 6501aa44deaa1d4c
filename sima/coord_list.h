// The coordinate list of one SIMA write: an entry per parcel vertex, numbered so that vertices
// on the same millimetre position share one point number.
#pragma once

#include <cstdint>
#include <vector>

#include "tables/record_table.h"

namespace zelko {

// Sixteen bytes: a city's 1.4 million corners are sorted while every table is held. The number
// is not kept here; CoordNumber gives it to the entry's sequence number.
struct TCoordRec {
  std::int32_t CoordX;
  std::int32_t CoordY;
  std::int32_t CoordPnt;
  std::int32_t CoordSeq;
};

class CoordList {
 public:
  // Room for `count` entries at once: the list is not regrown and copied while it is filled.
  void CoordReserve(std::int32_t count) { entries_.ReserveRoom(count); }
  // Appends an entry whose sequence number is its position in filling order.
  void CoordAdd(std::int32_t x, std::int32_t y, std::int32_t pnt) {
    entries_.Add({x, y, pnt, entries_.Num() + 1});
  }
  // Sorts by X, then Y. Entries on one position come in no particular order.
  void CoordSortXY();
  // Gives consecutive entries on one position one number, from 1, kept by sequence number for
  // CoordSeqNo; returns how many numbers. The list must be sorted by CoordSortXY.
  std::int32_t CoordNumber();
  // The walk in the list's present order.
  bool CoordFirst(TCoordRec& rec, std::int32_t& pos) { return entries_.First(rec, pos); }
  bool CoordNext(TCoordRec& rec, std::int32_t& pos) { return entries_.Next(rec, pos); }
  // The entry at `pos`, 1 to the number of entries, in the list's present order.
  const TCoordRec& CoordGet(std::int32_t pos) const { return entries_.At(pos); }

  // Back to filling order: the entries themselves are released (all a vertex needs besides its
  // number is its own point, which the parcel table holds), and CoordSeqNo gives each number by
  // sequence number. Nothing is sorted: the numbers are in that order from CoordNumber on.
  void CoordSortSeq();
  std::int32_t CoordSeqNo(std::int32_t seq) const { return numbers_[static_cast<size_t>(seq) - 1]; }

 private:
  static constexpr std::int32_t kStep = 10000;
  RecordTable<TCoordRec> entries_{kStep};
  std::vector<std::int32_t> numbers_;  // by sequence number, after CoordNumber
};

}  // namespace zelko
