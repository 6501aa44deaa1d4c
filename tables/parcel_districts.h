// A parcel's district (地番区域) beyond the parcel table's 大字コード and 小字コード: a registry
// map sheet adds the 丁目コード and 予備コード, a lot number being unique only within all four,
// and names the parts. A parcel never given any (every parcel of a MIF) has codes 0 and no
// names, and groups as the parcel table's two codes alone say.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace zelko {

struct DistrictDetails {
  std::int32_t chome = 0;  // 丁目コード
  std::int32_t spare = 0;  // 予備コード
  // Shift-JIS; empty where the source names none.
  std::string oaza_name, chome_name, koaza_name;

  auto Key() const { return std::tie(chome, spare, oaza_name, chome_name, koaza_name); }
  bool operator==(const DistrictDetails& other) const { return Key() == other.Key(); }
  bool Empty() const { return *this == DistrictDetails{}; }
};

// Threads: filled by the run's reader, then only read (the area table reads it on a second
// thread).
class ParcelDistricts {
 public:
  // Parcels come in table order; one skipped has none. A parcel's details are kept once for
  // all the parcels that share them.
  void Set(std::int32_t parcel, const DistrictDetails& details) {
    const auto before = static_cast<size_t>(parcel) - 1;
    if (parcel < 1 || of_parcel_.size() > before) return;  // set already
    of_parcel_.resize(before, 0);
    std::int32_t index = 0;
    if (!details.Empty()) {
      auto [it, added] =
          index_of_.try_emplace(details, static_cast<std::int32_t>(details_.size()) + 1);
      if (added) details_.push_back(details);
      index = it->second;
    }
    of_parcel_.push_back(index);
  }
  const DistrictDetails& Of(std::int32_t parcel) const {
    const auto i = static_cast<size_t>(parcel) - 1;
    if (parcel < 1 || i >= of_parcel_.size() || of_parcel_[i] == 0) return none_;
    return details_[static_cast<size_t>(of_parcel_[i]) - 1];
  }
  // Whether any parcel has a 丁目 or 予備 code or a name: the area table then shows them.
  bool Any() const { return !details_.empty(); }

 private:
  struct Less {
    bool operator()(const DistrictDetails& a, const DistrictDetails& b) const {
      return a.Key() < b.Key();
    }
  };
  std::vector<std::int32_t> of_parcel_;  // by parcel − 1: 1 + its details' index; 0: none
  std::vector<DistrictDetails> details_;
  std::map<DistrictDetails, std::int32_t, Less> index_of_;
  DistrictDetails none_;
};

}  // namespace zelko
