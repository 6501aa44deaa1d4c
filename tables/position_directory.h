// A directory over sorted position keys by X: a lookup goes straight to the few keys whose X
// falls in one bucket instead of halving the whole table. Find answers for a position's one
// index only where positions are unique (with shared ones the table's own halving decides the
// pick); the first key at or past an X is found either way.
#pragma once

#include <cstdint>
#include <vector>

namespace zelko {

class PositionDirectory {
 public:
  // `keys` (PositionKey) ascending.
  void Build(const std::vector<std::uint64_t>& keys);
  void Clear();
  bool Built() const { return built_; }

  // The 1-based index of `key` in `keys` (those it was built over), or 0 when it is not there.
  std::int32_t Find(const std::vector<std::uint64_t>& keys, std::uint64_t key) const;
  // The place in `keys` of the first key whose X is at least `x`.
  std::vector<std::uint64_t>::const_iterator FirstAtOrPastX(const std::vector<std::uint64_t>& keys,
                                                            std::int64_t x) const;

 private:
  bool built_ = false;
  std::uint32_t low_x_ = 0;  // the lowest key's X part
  int shift_ = 0;            // X offsets per bucket: 1 << shift_
  std::vector<std::uint32_t>
      first_;  // per bucket, the first key at or past it; one more at the end
};

}  // namespace zelko
