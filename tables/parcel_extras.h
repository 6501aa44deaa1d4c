// What the area table needs of each parcel beyond the parcel table: its registered area and its
// accuracy class as the source gives them (Shift-JIS), by parcel index. Filled only by a run that
// writes the area table; a parcel never given one reads as empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelko {

struct ParcelExtras {
  bool wanted = false;

  void Set(std::int32_t parcel, std::string_view registered_area, std::string_view accuracy) {
    const auto i = static_cast<size_t>(parcel - 1);
    if (area_.size() <= i) {
      area_.resize(i + 1);
      accuracy_.resize(i + 1);
    }
    area_[i] = registered_area;
    accuracy_[i] = accuracy;
  }
  std::string_view RegisteredArea(std::int32_t parcel) const { return At(area_, parcel); }
  std::string_view Accuracy(std::int32_t parcel) const { return At(accuracy_, parcel); }
  void Clear() {
    area_ = {};
    accuracy_ = {};
  }

 private:
  static std::string_view At(const std::vector<std::string>& v, std::int32_t parcel) {
    const auto i = static_cast<size_t>(parcel - 1);
    return parcel >= 1 && i < v.size() ? std::string_view(v[i]) : std::string_view();
  }
  std::vector<std::string> area_, accuracy_;
};

}  // namespace zelko
