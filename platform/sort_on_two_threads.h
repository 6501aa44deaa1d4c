// std::sort of a long range in two halves, one on a second thread, then merged: for the sorts of
// a city's points and corners, which stand between reading and writing.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "platform/background_task.h"

namespace zelko {

// Sorts [first, last) by `less` as std::sort does (equal elements in no particular order).
template <class Iterator, class Less>
void SortOnTwoThreads(Iterator first, Iterator last, Less less) {
  constexpr std::ptrdiff_t kWorthAThread = 1 << 16;  // elements
  if (last - first < kWorthAThread) {
    std::sort(first, last, less);
    return;
  }
  Iterator middle = first + (last - first) / 2;
  BackgroundTask other([&](const std::atomic<bool>&) { std::sort(middle, last, less); });
  std::sort(first, middle, less);
  other.Wait();
  std::inplace_merge(first, middle, last, less);
}

}  // namespace zelko
