// The append-only byte pool in which a table keeps its names. A record refers to its name by a
// 1-based start position and a length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/encoding.h"
#include "platform/growable_array.h"

namespace zelko {

class NamePool {
 public:
  static constexpr std::int32_t kStep = 10240;
  static constexpr size_t kMaxName = 255;

  // Appends `name` (at most 255 bytes; callers cut longer texts) and gives where it went.
  void Add(std::string_view name, std::int32_t& pos, std::int16_t& len);
  // Room for `more` further bytes of names before they are added (see RecordTable::ReserveRoom).
  void Reserve(size_t more) { bytes_.Reserve(static_cast<size_t>(num_) + more); }
  [[gnu::always_inline]] void Prefetch(std::int32_t pos) const {
    if (pos >= 1) __builtin_prefetch(bytes_.data() + pos - 1);
  }
  std::string_view Get(std::int32_t pos, std::int32_t len) const {
    if (len == 0) return {};
    return std::string_view(bytes_.data() + pos - 1, static_cast<size_t>(len));
  }

 private:
  GrowableArray<char> bytes_;
  std::int32_t num_ = 0;
  std::int32_t max_ = 0;
};

// The first 255 bytes of a Shift-JIS name, less the first byte of a double-byte character that
// the cut would split: half a character would leave the SIMA file no longer Shift-JIS.
inline std::string_view CutName(std::string_view name) {
  if (name.size() <= NamePool::kMaxName) return name;
  size_t end = 0;
  while (end < NamePool::kMaxName) {
    const size_t width = IsSjisLead(static_cast<unsigned char>(name[end])) ? 2 : 1;
    if (end + width > NamePool::kMaxName) break;
    end += width;
  }
  return name.substr(0, end);
}

}  // namespace zelko
