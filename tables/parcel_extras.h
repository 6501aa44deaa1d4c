// What the area table needs of each parcel beyond the parcel table: its registered area, its
// accuracy class and how its coordinates were made (a registry map's 座標値種別) as the source
// gives them (Shift-JIS), by parcel index. Filled only by a run that writes the area table; a
// parcel never given one reads as empty.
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
  void Set(std::int32_t parcel, std::string_view registered_area, std::string_view accuracy,
           std::string_view coordinate_kind = {}) {
    while (static_cast<std::int32_t>(ends_.size()) < parcel - 1) Append({}, {}, {});
    if (static_cast<std::int32_t>(ends_.size()) == parcel - 1)
      Append(registered_area, accuracy, coordinate_kind);
    any_kind_ = any_kind_ || !coordinate_kind.empty();
  }
  std::string_view RegisteredArea(std::int32_t parcel) const { return Field(parcel, 0); }
  std::string_view Accuracy(std::int32_t parcel) const { return Field(parcel, 1); }
  // 座標値種別: "測量成果", "図上測量" (Shift-JIS), or empty where the source says nothing.
  std::string_view CoordinateKind(std::int32_t parcel) const { return Field(parcel, 2); }
  bool AnyCoordinateKind() const { return any_kind_; }

 private:
  static constexpr int kFields = 3;
  void Append(std::string_view area, std::string_view accuracy, std::string_view kind) {
    std::array<std::uint32_t, kFields> ends;
    size_t f = 0;
    for (std::string_view text : {area, accuracy, kind}) {
      pool_ += text;
      ends[f++] = static_cast<std::uint32_t>(pool_.size());
    }
    ends_.push_back(ends);
  }
  std::string_view Field(std::int32_t parcel, int which) const {
    const auto i = static_cast<size_t>(parcel - 1);
    if (parcel < 1 || i >= ends_.size()) return {};
    const std::uint32_t begin =
        which == 0 ? (i == 0 ? 0 : ends_[i - 1][kFields - 1]) : ends_[i][which - 1];
    return std::string_view(pool_).substr(begin, ends_[i][which] - begin);
  }

  // Every parcel's texts one after the other, and where each of a parcel's texts ends.
  std::string pool_;
  std::vector<std::array<std::uint32_t, kFields>> ends_;
  bool any_kind_ = false;
};

}  // namespace zelko
