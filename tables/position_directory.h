// A directory over sorted position keys. The near search's runs start from buckets by X: the
// few keys whose X falls in one bucket are halved instead of the whole table. An exact lookup
// goes through a hash of whole positions instead, since a city's boundary points stand in long
// columns of one X and halving such a column missed the cache at every step. Find answers for a
// position's one index only where positions are unique (with shared ones the table's own halving
// decides the pick); the first key at or past an X is found either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tables/position_key.h"

namespace zelko {

class PositionDirectory {
 public:
  // `keys` (PositionKey) ascending.
  void Build(const PositionKeys& keys);
  void Clear();
  bool Built() const { return built_; }

  // The 1-based index of `key` in `keys` (those it was built over), or 0 when it is not there.
  std::int32_t Find(const PositionKeys& keys, std::uint64_t key) const;
  // Readies the memory a Find of `key` reads, some lookups before it: stage 1 the hash slot,
  // stage 2 (once the slot has arrived) the key it names.
  // Inlined always: GCC takes a function whose only effect is a prefetch for one without
  // effects, and drops calls to it.
  [[gnu::always_inline]] void Prefetch(const PositionKeys& keys, std::uint64_t key,
                                       int stage) const {
    if (slots_.empty()) return;
    const std::uint32_t* slot = &slots_[Slot(key)];
    if (stage == 1)
      __builtin_prefetch(slot);
    else if (*slot != 0)
      __builtin_prefetch(&keys[*slot - 1]);
  }
  // The place in `keys` of the first key whose X is at least `x`.
  PositionKeys::const_iterator FirstAtOrPastX(const PositionKeys& keys, std::int64_t x) const;

 private:
  bool built_ = false;
  std::uint32_t low_x_ = 0;  // the lowest key's X part
  int shift_ = 0;            // X offsets per bucket: 1 << shift_
  LargeVector<std::uint32_t>
      first_;  // per bucket, the first key at or past it; one more at the end

  size_t Slot(std::uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> slot_shift_);
  }
  // Open addressing at most half full: 1-based indexes into the keys, 0 for an empty slot.
  LargeVector<std::uint32_t> slots_;
  int slot_shift_ = 64;
};

}  // namespace zelko
