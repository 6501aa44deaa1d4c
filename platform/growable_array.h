// Storage of the survey tables: one contiguous block of trivially copyable records. The tables
// count their capacity in fixed steps (the point listing shows it), but the block itself grows
// by half again each time it is too small: a C library whose realloc copies (the Windows one,
// the sanitizers') would otherwise copy the whole table at every step.
#pragma once

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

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
    void* p = std::realloc(data_.get(), target * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    data_.release();
    data_.reset(static_cast<T*>(p));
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
