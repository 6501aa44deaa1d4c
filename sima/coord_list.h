// The coordinate list of one SIMA write: an entry per parcel vertex, numbered so that vertices
// on the same millimetre position share one point number.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/large_vector.h"
#include "tables/pnt_table.h"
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
  // From here on, corners standing exactly on a point of `pnt` (sorted, and left as it is while
  // the list lives) are numbered by that point instead of being listed. The sorted table holds
  // their positions in order already: only the corners off their points are sorted. Worth it
  // where the corners are many beside the points (a whole run), not for a district's few.
  // `corners` is how many entries will be added.
  void CoordByPoint(const PntTable& pnt, std::int32_t corners);
  // From here on the numbers are given rather than found by position: `numbers` holds each
  // entry's number by sequence number less one, 1 to `count` with each used. The list is then
  // neither sorted nor numbered by position: a SIMA file read back keeps the numbers it had,
  // where its corners stood off their points too.
  void CoordGiven(const std::vector<std::int32_t>& numbers, std::int32_t count) {
    given_ = &numbers;
    given_count_ = count;
  }
  // Appends an entry whose sequence number is its position in filling order.
  void CoordAdd(std::int32_t x, std::int32_t y, std::int32_t pnt) {
    ++added_;
    if (by_point_ != nullptr && pnt > 0 && OnPoint(x, y, pnt)) return;
    entries_.Add({x, y, pnt, added_});
  }
  // A hint that an entry of point `pnt` is added soon (see PntTable::PntPrefetchKey).
  [[gnu::always_inline]] void CoordPrefetch(std::int32_t pnt) const {
    if (by_point_ == nullptr || pnt < 1 || static_cast<size_t>(pnt) >= point_numbers_.size())
      return;
    by_point_->PntPrefetchKey(pnt);
    __builtin_prefetch(&point_numbers_[static_cast<size_t>(pnt)], 1);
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
  // After CoordNumber: the first entry of the position numbered `number` (1 to the count it
  // gave), or for a position numbered by its point, that point's position and index.
  TCoordRec CoordPosition(std::int32_t number) const;

  // Back to filling order: the entries themselves are released (all a vertex needs besides its
  // number is its own point, which the parcel table holds), and CoordSeqNo gives each number by
  // sequence number. Nothing is sorted: the numbers are in that order from CoordNumber on.
  void CoordSortSeq();
  std::int32_t CoordSeqNo(std::int32_t seq) const { return numbers_[static_cast<size_t>(seq) - 1]; }

 private:
  static constexpr std::int32_t kStep = 10000;
  // Marks a corner on its point: its number is the point's, and is found by CoordNumber.
  bool OnPoint(std::int32_t x, std::int32_t y, std::int32_t pnt);

  RecordTable<TCoordRec> entries_{kStep};
  std::int32_t added_ = 0;
  // By sequence number, after CoordNumber; before it, under CoordByPoint, minus the point of
  // each corner on its point.
  LargeVector<std::int32_t> numbers_;
  // Each number's first entry (its place in the list, above 0) or point (below 0).
  LargeVector<std::int32_t> positions_;
  const PntTable* by_point_ = nullptr;
  const std::vector<std::int32_t>* given_ = nullptr;
  std::int32_t given_count_ = 0;
  // Under CoordByPoint: per point, the number of its position (1 once a corner stands on it,
  // until CoordNumber).
  LargeVector<std::int32_t> point_numbers_;
};

}  // namespace zelko
