/*
 * Groups parcels by the sheet's frames: each parcel read is mapped from its id to its table index,
 * then the ids a frame lists are looked up. ReadParcels must come first, as it sets read_; until
 * then the base class's grouping is returned.
 */
#include "app/sheet_source.h"

#include <unordered_map>

namespace zelko {

std::vector<FitGroup> SheetSource::FitGroups(bool per_frame) const {
  if (!per_frame || sheet_.frames.empty() || read_ == nullptr)
    return InputSource::FitGroups(per_frame);
  // The table index of each 筆 read, by its id.
  std::unordered_map<std::string_view, std::int32_t> index_of;
  for (size_t i = 0; i < read_->object_numbers.size(); ++i) {
    // Object numbers count from 1: number 3 is parcels[2].
    const MapSheet::Parcel& parcel =
        sheet_.parcels[static_cast<size_t>(read_->object_numbers[i]) - 1];
    // An id met twice keeps its first index, since emplace does not overwrite.
    index_of.emplace(parcel.id, read_->first_parcel + static_cast<std::int32_t>(i));
  }
  std::vector<FitGroup> groups;
  for (const MapSheet::Frame& frame : sheet_.frames) {
    FitGroup group;
    group.name = frame.number;
    group.has_extent = frame.has_extent;
    group.min_x = frame.min_x, group.min_y = frame.min_y;
    group.max_x = frame.max_x, group.max_y = frame.max_y;
    for (const std::string& id : frame.parcels)
      if (const auto it = index_of.find(id); it != index_of.end())
        group.parcels.push_back(it->second);
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace zelko
