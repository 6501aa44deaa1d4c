// The heap sort of the point table and of the coordinate list. It is not stable, and where it
// puts records with equal keys decides which of several points on one position names a corner
// in the SIMA file: its steps are kept exactly as they are.
#pragma once

#include <cstdint>

namespace zelko {

// Sorts records 1 to n of `a` (element 0 is record 1) ascending by `precedes`, in place with one
// spare record: a heap built by sifting down from n/2 to 1, then the first record exchanged with
// the last of the heap and sifted down, until one is left. On equal children the left one is
// taken.
template <class T, class Precedes>
void HeapSort(T* a, std::int32_t n, Precedes precedes) {
  auto at = [a](std::int32_t i) -> T& { return a[i - 1]; };
  auto sift_down = [&](std::int32_t k, std::int32_t r) {
    T t = at(k);
    std::int32_t j = 2 * k;
    while (j <= r) {
      if (j < r && precedes(at(j), at(j + 1))) ++j;
      if (!precedes(t, at(j))) break;
      at(k) = at(j);
      k = j;
      j = 2 * k;
    }
    at(k) = t;
  };
  for (std::int32_t l = n / 2; l >= 1; --l) sift_down(l, n);
  for (std::int32_t r = n; r > 1; --r) {
    T t = at(1);
    at(1) = at(r);
    at(r) = t;
    sift_down(1, r - 1);
  }
}

}  // namespace zelko
