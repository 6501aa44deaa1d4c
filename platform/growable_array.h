// Storage of the survey tables: one contiguous block of trivially copyable records. The tables
// count their capacity in fixed steps (the point listing shows it), but the block itself grows
// by half again each time it is too small: a C library whose realloc copies (the Windows one,
// the sanitizers') would otherwise copy the whole table at every step. A block of a few
// megabytes or more is one of large pages (see large_pages.h).
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/large_pages.h"

namespace zelko {

template <class T>
class GrowableArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // Makes room for at least `count` records, keeping the ones there. Throws std::bad_alloc.
  void Reserve(size_t count) {
    if (count <= capacity_) return;
    size_t grown = capacity_ + capacity_ / 2;
    size_t target = count > grown ? count : grown;
    const size_t bytes = target * sizeof(T);
    if (bytes < kLargePageBlock) {
      void* p = std::realloc(data_.get(), bytes);
      if (p == nullptr) throw std::bad_alloc();
      data_.release();
      data_.reset(static_cast<T*>(p));
    } else {
      // A large block takes large pages before the records are copied in, so that the copy
      // fills them rather than faulting in small ones.
      void* p = AllocateLargeBlock(bytes);
      if (p == nullptr) throw std::bad_alloc();
      if (capacity_ > 0) std::memcpy(p, data_.get(), capacity_ * sizeof(T));
      data_.reset(static_cast<T*>(p));
    }
    capacity_ = target;
  }
  void Release() {
    data_.reset();
    capacity_ = 0;
  }

  T& operator[](size_t i) { return data_.get()[i]; }
  const T& operator[](size_t i) const { return data_.get()[i]; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }

 private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> data_;
  size_t capacity_ = 0;
};

}  // namespace zelko
