// The storage every survey table shares: trivially copyable records at 1-based indexes in one
// block, a count, a capacity counted in the table's fixed step and the one walk cursor.
// Records are copied in and out whole; no caller holds a reference into the block across an
// Add, which may move it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/growable_array.h"

namespace zelko {

template <class T>
class RecordTable {
 public:
  explicit RecordTable(std::int32_t step) : step_(step) {}

  // Stores a copy of `rec` at the next index and returns that index. Throws std::bad_alloc.
  std::int32_t Add(const T& rec) {
    ++num_;
    if (num_ > max_) {
      max_ += step_;
      block_.Reserve(static_cast<size_t>(max_));
    }
    At(num_) = rec;
    return num_;
  }

  // Makes room for `count` records in the block at once, for a table whose size is known before
  // it is filled; the capacity counted in steps stays as it is. Throws std::bad_alloc.
  void ReserveRoom(std::int32_t count) { block_.Reserve(static_cast<size_t>(count)); }

  // Unchecked access, 1 to Num().
  T& At(std::int32_t index) { return block_[static_cast<size_t>(index) - 1]; }
  const T& At(std::int32_t index) const { return block_[static_cast<size_t>(index) - 1]; }
  // Element 0 is index 1.
  T* Data() { return block_.data(); }

  bool Get(std::int32_t index, T& rec) const {
    if (index < 1 || index > num_) return false;
    rec = At(index);
    return true;
  }

  // The walk: First sets the cursor to 0 and does what Next does; Next raises the cursor (also
  // past the end, where it is never clamped) and copies out the record there.
  bool First(T& rec, std::int32_t& index) {
    def_ = 0;
    return Next(rec, index);
  }
  bool Next(T& rec, std::int32_t& index) {
    ++def_;
    if (def_ > num_) return false;
    index = def_;
    rec = At(def_);
    return true;
  }

  // Puts the records in a new order: record k + 1 becomes the one at index from[k] (one of each,
  // Num() of them). Throws std::bad_alloc.
  template <class Indexes>
  void Reorder(const Indexes& from) {
    GrowableArray<T> block;
    block.Reserve(static_cast<size_t>(max_));
    for (size_t k = 0; k < from.size(); ++k) block[k] = At(from[k]);
    block_ = std::move(block);
  }

  std::int32_t Num() const { return num_; }
  std::int32_t Max() const { return max_; }
  std::int32_t Def() const { return def_; }
  void SetDef(std::int32_t def) { def_ = def; }

 private:
  GrowableArray<T> block_;
  std::int32_t step_;
  std::int32_t num_ = 0;
  std::int32_t max_ = 0;
  std::int32_t def_ = 0;
};

}  // namespace zelko
