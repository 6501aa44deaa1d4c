// A position (X, Y in millimetres) as one unsigned number that orders as the tables do: by X,
// then Y.
#pragma once

#include <cstdint>

#include "platform/large_vector.h"

namespace zelko {

// The positions of a sorted point table, element 0 for point 1.
using PositionKeys = LargeVector<std::uint64_t>;

inline std::uint64_t PositionKey(std::int32_t x, std::int32_t y) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x) ^ 0x80000000U) << 32) |
         (static_cast<std::uint32_t>(y) ^ 0x80000000U);
}
inline std::int32_t PositionX(std::uint64_t key) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32) ^ 0x80000000U);
}
inline std::int32_t PositionY(std::uint64_t key) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(key) ^ 0x80000000U);
}

}  // namespace zelko
