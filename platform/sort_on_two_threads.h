// std::sort of a long array on two threads: for the sorts of a city's points and corners, which
// stand between reading and writing.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "platform/background_task.h"

namespace zelko {

// Sorts [first, last) by `less` as std::sort does (equal elements in no particular order).
// The array is first split at its median, smaller elements before it, so that each half is
// sorted in place on its own thread: no merge, and no second copy of half the array (a city's
// corners are some 15 MB of it, the largest block a run would otherwise hold at once).
template <class T, class Less>
void SortOnTwoThreads(T* first, T* last, Less less) {
  constexpr std::ptrdiff_t kWorthAThread = 1 << 16;  // elements
  if (last - first < kWorthAThread) {
    std::sort(first, last, less);
    return;
  }
  T* middle = first + (last - first) / 2;
  std::nth_element(first, middle, last, less);
  BackgroundTask other([&](const std::atomic<bool>&) { std::sort(middle, last, less); });
  std::sort(first, middle, less);
  other.Wait();
}

}  // namespace zelko
