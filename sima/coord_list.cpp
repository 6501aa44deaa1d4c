#include "sima/coord_list.h"

#include "platform/sort_on_two_threads.h"
#include "tables/position_key.h"

namespace zelko {

void CoordList::CoordByPoint(const PntTable& pnt, std::int32_t corners) {
  by_point_ = &pnt;
  point_numbers_.assign(static_cast<size_t>(pnt.PntCount()) + 1, 0);
  numbers_.assign(static_cast<size_t>(corners), 0);
}

bool CoordList::OnPoint(std::int32_t x, std::int32_t y, std::int32_t pnt) {
  if (pnt > by_point_->PntCount() || by_point_->PntKey(pnt) != PositionKey(x, y)) return false;
  point_numbers_[static_cast<size_t>(pnt)] = 1;
  if (numbers_.size() < static_cast<size_t>(added_)) numbers_.resize(static_cast<size_t>(added_));
  numbers_[static_cast<size_t>(added_) - 1] = -pnt;
  return true;
}

// Entries on one position always carry the same point (the point table does not change while
// the list is made, so one position finds one point), and only the first entry of each
// position's run is written: their order among themselves never shows, so any sort will do.
void CoordList::CoordSortXY() {
  if (given_ != nullptr) return;
  SortOnTwoThreads(entries_.Data(), entries_.Data() + entries_.Num(),
                   [](const TCoordRec& a, const TCoordRec& b) {
                     return a.CoordX < b.CoordX || (a.CoordX == b.CoordX && a.CoordY < b.CoordY);
                   });
}

void CoordList::CoordSortSeq() {
  entries_ = RecordTable<TCoordRec>(kStep);
  positions_ = {};
  point_numbers_ = {};
}

// Sequence numbers are 1 to n, each once: every number goes straight to its own place. Where
// corners on their points were left out of the list, the points in table order and the entries
// are merged by position; a corner off its point never shares a position with a point a corner
// stands on (the exact search would have found it), but where it does, the two share a number
// and the point's record stands for it.
std::int32_t CoordList::CoordNumber() {
  if (given_ != nullptr) {
    numbers_.assign(given_->size(), 0);
    for (size_t i = 0; i < given_->size(); ++i) numbers_[i] = (*given_)[i];
    positions_.assign(static_cast<size_t>(given_count_), 0);
    for (std::int32_t p = 1; p <= entries_.Num(); ++p) {
      std::int32_t& first = positions_[static_cast<size_t>(
          numbers_[static_cast<size_t>(entries_.At(p).CoordSeq) - 1]) - 1];
      if (first == 0) first = p;
    }
    return given_count_;
  }
  numbers_.resize(static_cast<size_t>(added_), 0);
  positions_.clear();
  positions_.reserve(static_cast<size_t>(entries_.Num()) +
                     (by_point_ != nullptr ? static_cast<size_t>(by_point_->PntCount()) : 0));
  std::int32_t number = 0;
  std::uint64_t last = 0;
  auto number_of = [&](std::uint64_t key, std::int32_t position) {
    if (number == 0 || key != last) {
      ++number;
      positions_.push_back(position);
      last = key;
    }
    return number;
  };
  std::int32_t p = 1;
  const std::int32_t points = by_point_ != nullptr ? by_point_->PntCount() : 0;
  std::int32_t point = 1;
  auto next_point = [&] {
    while (point <= points && point_numbers_[static_cast<size_t>(point)] == 0) ++point;
    return point <= points;
  };
  for (bool more_points = next_point();;) {
    const bool more_entries = p <= entries_.Num();
    if (!more_points && !more_entries) break;
    const std::uint64_t point_key = more_points ? by_point_->PntKey(point) : 0;
    const TCoordRec* e = more_entries ? &entries_.At(p) : nullptr;
    if (more_points && (!more_entries || point_key <= PositionKey(e->CoordX, e->CoordY))) {
      point_numbers_[static_cast<size_t>(point)] = number_of(point_key, -point);
      ++point;
      more_points = next_point();
    } else {
      numbers_[static_cast<size_t>(e->CoordSeq) - 1] =
          number_of(PositionKey(e->CoordX, e->CoordY), p);
      ++p;
    }
  }
  if (by_point_ != nullptr)
    for (std::int32_t& n : numbers_)
      if (n < 0) n = point_numbers_[static_cast<size_t>(-n)];
  return number;
}

TCoordRec CoordList::CoordPosition(std::int32_t number) const {
  const std::int32_t position = positions_[static_cast<size_t>(number) - 1];
  if (position > 0) return entries_.At(position);
  TPntRec p;
  by_point_->PntGet(-position, p);
  return {p.PntX, p.PntY, -position, 0};
}

}  // namespace zelko
