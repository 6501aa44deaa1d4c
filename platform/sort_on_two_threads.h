// std::sort of a long array in two halves, one on a second thread, then merged: for the sorts of
// a city's points and corners, which stand between reading and writing.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "platform/background_task.h"
#include "platform/growable_array.h"

namespace zelko {

// Sorts [first, last) by `less` as std::sort does (equal elements in no particular order).
template <class T, class Less>
void SortOnTwoThreads(T* first, T* last, Less less) {
  constexpr std::ptrdiff_t kWorthAThread = 1 << 16;  // elements
  if (last - first < kWorthAThread) {
    std::sort(first, last, less);
    return;
  }
  T* middle = first + (last - first) / 2;
  BackgroundTask other([&](const std::atomic<bool>&) { std::sort(middle, last, less); });
  std::sort(first, middle, less);
  // The first half waits in a block of our own (large pages where there are any) while the
  // halves are merged into place.
  GrowableArray<T> left;
  left.Reserve(static_cast<size_t>(middle - first));
  std::copy(first, middle, left.data());
  other.Wait();
  // The merge writes behind the second half's next element, never past it: the second half can
  // stay where it is (std::merge does not allow its output to overlap an input).
  const T* a = left.data();
  const T* const a_end = a + (middle - first);
  T* b = middle;
  T* out = first;
  while (a != a_end && b != last) *out++ = less(*b, *a) ? *b++ : *a++;
  std::copy(a, a_end, out);  // what remains of the second half is in place already
}

}  // namespace zelko
