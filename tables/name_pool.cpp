/*
 * Appends names to one block and hands out 1-based positions rather than pointers, which growth
 * could leave dangling.
 */
#include "tables/name_pool.h"

#include <cstring>

namespace zelko {

void NamePool::Add(std::string_view name, std::int32_t& pos, std::int16_t& len) {
  len = static_cast<std::int16_t>(name.size());
  pos = num_ + 1;
  num_ += len;
  // One step is enough, as a name has at most 255 bytes.
  if (num_ > max_) {
    max_ += kStep;
    bytes_.Reserve(static_cast<size_t>(max_));
  }
  if (!name.empty()) std::memcpy(bytes_.data() + pos - 1, name.data(), name.size());
}

}  // namespace zelko
