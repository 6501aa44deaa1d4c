/*
 * Builds two indexes over one ascending key array: buckets of equal X width, which narrow the
 * binary search for the first key at or past an X, and a hash of whole keys for exact lookups.
 * Both hold only places in the array, so queries must pass the same keys as the last Build. Once
 * cleared, Find gives 0 and FirstAtOrPastX the beginning.
 */
#include "tables/position_directory.h"

#include <algorithm>

#include "tables/position_key.h"

namespace zelko {

void PositionDirectory::Build(const PositionKeys& keys) {
  Clear();
  if (keys.empty()) return;
  built_ = true;
  low_x_ = static_cast<std::uint32_t>(keys.front() >> 32);
  const std::uint64_t span = (keys.back() >> 32) - low_x_ + 1;
  // About two keys to a bucket where they spread evenly; a crowded bucket still halves.
  shift_ = 0;
  while ((span >> shift_) > keys.size() / 2 + 1) ++shift_;
  // Ten keys over X offsets 0 to 99 give span 100 and shift 4 (100 >> 4 is 6, the limit), so 7
  // buckets of 16.
  const size_t buckets = static_cast<size_t>(((span - 1) >> shift_) + 1);
  first_.assign(buckets + 1, 0);
  size_t k = 0;
  for (size_t b = 0; b <= buckets; ++b) {
    while (k < keys.size() && ((static_cast<std::uint32_t>(keys[k] >> 32) - low_x_) >> shift_) < b)
      ++k;
    first_[b] = static_cast<std::uint32_t>(k);
  }
  // Two or more slots per key leave some empty, which ends the probing here and in Find; 5 keys
  // get 16 slots.
  int bits = 1;
  while ((size_t{1} << bits) < 2 * keys.size()) ++bits;
  slot_shift_ = 64 - bits;
  slots_.assign(size_t{1} << bits, 0);
  const size_t mask = slots_.size() - 1;
  for (size_t i = 0; i < keys.size(); ++i) {
    size_t s = Slot(keys[i]);
    while (slots_[s] != 0 && keys[slots_[s] - 1] != keys[i]) s = (s + 1) & mask;
    if (slots_[s] == 0) slots_[s] = static_cast<std::uint32_t>(i + 1);  // a shared key's first
  }
}

void PositionDirectory::Clear() {
  built_ = false;
  first_ = {};
  slots_ = {};
}

std::int32_t PositionDirectory::Find(const PositionKeys& keys, std::uint64_t key) const {
  if (slots_.empty()) return 0;
  const size_t mask = slots_.size() - 1;
  for (size_t s = Slot(key);; s = (s + 1) & mask) {
    const std::uint32_t i = slots_[s];
    if (i == 0) return 0;
    if (keys[i - 1] == key) return static_cast<std::int32_t>(i);
  }
}

PositionKeys::const_iterator PositionDirectory::FirstAtOrPastX(const PositionKeys& keys,
                                                               std::int64_t x) const {
  const std::int64_t low = PositionX(static_cast<std::uint64_t>(low_x_) << 32);
  if (!built_ || x <= low) return keys.begin();
  const std::uint64_t b = static_cast<std::uint64_t>(x - low) >> shift_;
  // Beyond the last bucket every key lies below x; the second test keeps x in range for the 32-bit
  // cast below.
  if (b + 1 >= first_.size() || x > 2147483647) return keys.end();
  // The keys of bucket b are the only ones that may lie below x with their X in its range.
  return std::lower_bound(keys.begin() + first_[b], keys.begin() + first_[b + 1],
                          PositionKey(static_cast<std::int32_t>(x), -2147483647 - 1));
}

}  // namespace zelko
