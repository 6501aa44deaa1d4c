// Storage of the survey tables: one contiguous block of trivially copyable records, grown in
// the fixed steps the tables use. realloc lets the C library extend a large block in place (or
// remap it) instead of copying it at every step.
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
  // Resizes to exactly `count` records, keeping the first ones. Throws std::bad_alloc.
  void Resize(size_t count) {
    if (count == 0) return Release();
    void* p = std::realloc(data_.get(), count * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    data_.release();
    data_.reset(static_cast<T*>(p));
  }
  void Release() { data_.reset(); }

  T& operator[](size_t i) { return data_.get()[i]; }
  const T& operator[](size_t i) const { return data_.get()[i]; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }

 private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> data_;
};

}  // namespace zelko
