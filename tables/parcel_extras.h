// What the area table needs of each parcel beyond the parcel table: its registered area and its
// accuracy class as the source gives them (Shift-JIS), by parcel index. Filled only by a run that
// writes the area table; a parcel never given one reads as empty.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelko {

// Threads: filled by the run's readers, then only read (the area table reads it on a second
// thread).
struct ParcelExtras {
  bool wanted = false;

  // Parcels come in table order; one skipped reads as empty.
  void Set(std::int32_t parcel, std::string_view registered_area, std::string_view accuracy) {
    while (static_cast<std::int32_t>(ends_.size()) < parcel - 1) Append({}, {});
    if (static_cast<std::int32_t>(ends_.size()) == parcel - 1) Append(registered_area, accuracy);
  }
  std::string_view RegisteredArea(std::int32_t parcel) const { return Field(parcel, 0); }
  std::string_view Accuracy(std::int32_t parcel) const { return Field(parcel, 1); }
 private:
  void Append(std::string_view area, std::string_view accuracy) {
    pool_ += area;
    const auto area_end = static_cast<std::uint32_t>(pool_.size());
    pool_ += accuracy;
    ends_.push_back({area_end, static_cast<std::uint32_t>(pool_.size())});
  }
  std::string_view Field(std::int32_t parcel, int which) const {
    const auto i = static_cast<size_t>(parcel - 1);
    if (parcel < 1 || i >= ends_.size()) return {};
    const std::uint32_t begin = which == 0 ? (i == 0 ? 0 : ends_[i - 1][1]) : ends_[i][0];
    return std::string_view(pool_).substr(begin, ends_[i][which] - begin);
  }

  // Every parcel's two texts one after the other, and where each parcel's two end.
  std::string pool_;
  std::vector<std::array<std::uint32_t, 2>> ends_;
};

}  // namespace zelko
