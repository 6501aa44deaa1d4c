// An index of the sorted point table by square cells twice as wide as the near search's
// tolerance: the points within the tolerance of a position lie in the 2 x 2 cells its square
// touches, however the points are spread (a band of the district's whole height in X costs no
// more than its cells).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tables/position_key.h"

namespace zelko {

class NearGrid {
 public:
  // Indexes the positions of `keys` (PositionKey; element 0 is point 1) for searches within
  // `tol` millimetres (tol > 0).
  void Build(const PositionKeys& keys, std::int32_t tol);
  void Clear();
  bool BuiltFor(std::int32_t tol) const { return tol_ == tol; }

  // Calls visit(index, key) for every point in the cells that a square of `tol` around (x, y)
  // touches; within a cell in ascending index, the cells in no particular order.
  template <class Visit>
  void ForEachCandidate(std::int32_t x, std::int32_t y, Visit visit) const {
    const std::int64_t x0 = CellOf(static_cast<std::int64_t>(x) - tol_);
    const std::int64_t x1 = CellOf(static_cast<std::int64_t>(x) + tol_);
    const std::int64_t y0 = CellOf(static_cast<std::int64_t>(y) - tol_);
    const std::int64_t y1 = CellOf(static_cast<std::int64_t>(y) + tol_);
    for (std::int64_t cx = x0; cx <= x1; ++cx)
      for (std::int64_t cy = y0; cy <= y1; ++cy) {
        const Slot* slot = Find(Key(cx, cy));
        if (slot == nullptr) continue;
        for (std::uint32_t k = slot->start; k < slot->start + slot->count; ++k)
          visit(points_[k], keys_[k]);
      }
  }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t start = 0;
    std::uint32_t count = 0;  // 0: an empty slot
  };

  std::int64_t CellOf(std::int64_t v) const {
    return v >= 0 ? v / cell_ : -((-v + cell_ - 1) / cell_);
  }
  static std::uint64_t Key(std::int64_t cx, std::int64_t cy) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
           static_cast<std::uint32_t>(cy);
  }
  // Cells one above the other land in neighbouring slots: the searches of neighbouring corners
  // then touch the same few cache lines.
  static std::uint64_t Hash(std::uint64_t key) {
    return (key >> 32) * 0x9E3779B97F4A7C15ULL + (key & 0xFFFFFFFFULL);
  }
  const Slot* Find(std::uint64_t key) const;
  Slot& Insert(std::uint64_t key);

  std::int32_t tol_ = 0;  // 0: not built
  // Twice the tolerance: a square of the tolerance around a position touches at most 2 x 2
  // cells, each a lookup.
  std::int64_t cell_ = 1;
  LargeVector<Slot> slots_;  // a power of two, at most half full
  // Point indexes, grouped by cell, and their keys beside them: a search reads one cell's
  // positions from consecutive memory.
  LargeVector<std::int32_t> points_;
  PositionKeys keys_;
};

}  // namespace zelko
