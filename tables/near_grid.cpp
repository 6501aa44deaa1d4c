/*
 * Groups the points by cell in two parallel arrays and finds a cell's group through a hash table
 * with linear probing. Build must run before any search, because the probe mask comes from the
 * table's size.
 */
#include "tables/near_grid.h"

namespace zelko {

// Ends at the first empty slot; Build leaves at least half of them empty, so the loop cannot run
// forever.
const NearGrid::Slot* NearGrid::Find(std::uint64_t key) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.count == 0) return nullptr;
    if (s.key == key) return &s;
  }
}

// A new slot still counts as empty until the caller raises its count, so that must happen before
// the next call.
NearGrid::Slot& NearGrid::Insert(std::uint64_t key) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.count == 0 || s.key == key) {
      s.key = key;
      return s;
    }
  }
}

void NearGrid::Build(const PositionKeys& keys, std::int32_t tol) {
  Clear();
  tol_ = tol;
  cell_ = 2 * static_cast<std::int64_t>(tol);
  // Allows for every point having its own cell: 100 keys give 256 slots.
  size_t size = 16;
  while (size < 2 * keys.size()) size *= 2;
  slots_.assign(size, Slot{});
  auto cell = [this](std::uint64_t key) {
    return Key(CellOf(PositionX(key)), CellOf(PositionY(key)));
  };
  // Count each cell's points, give each cell its run, then fill the runs in index order.
  for (std::uint64_t key : keys) ++Insert(cell(key)).count;
  std::uint32_t start = 0;
  for (Slot& s : slots_) {
    s.start = start;
    start += s.count;
  }
  points_.assign(keys.size(), 0);
  keys_.assign(keys.size(), 0);
  for (size_t i = 0; i < keys.size(); ++i) {  // each run's start moves to its end as it fills
    const std::uint32_t k = Insert(cell(keys[i])).start++;
    points_[k] = static_cast<std::int32_t>(i + 1);
    keys_[k] = keys[i];
  }
  // Filling moved each start forward by exactly its count; this moves it back.
  for (Slot& s : slots_) s.start -= s.count;
}

void NearGrid::Clear() {
  tol_ = 0;
  slots_ = {};
  points_ = {};
  keys_ = {};
}

}  // namespace zelko
