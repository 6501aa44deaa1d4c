/*
 * Numbers ids in order of first sight, growing the map, slot table and reverse list in step.
 */
#include "moj/map_sheet.h"

namespace zelko {

std::int32_t MapSheet::SlotOf(std::string_view id) {
  if (auto found = ids_.find(id); found != ids_.end()) return found->second;
  auto it = ids_.emplace(std::string(id), static_cast<std::int32_t>(slot_table.size())).first;
  slot_table.emplace_back();
  ids_of_slots_.push_back(&it->first);
  return it->second;
}

}  // namespace zelko
