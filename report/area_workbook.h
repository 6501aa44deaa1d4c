// The area table as a workbook (.xlsx), for the users who open it in a spreadsheet: Excel turns
// a CSV's 地番 "5-1" into a date. Here 地番 and the codes are text, the areas numbers shown to
// four decimals, a 超過 verdict stands out, and the header stays in view.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_writer.h"
#include "report/area_table.h"

namespace zelko {

// As WriteAreaTable, into a workbook. libxlsxwriter makes it in a scratch file of the system's
// temporary folder, which is then written through `out`, so that the workbook is put in place
// with the run's other outputs or not at all. Throws IoError.
AreaCounts WriteAreaWorkbook(TextWriter& out, FileSystem& files, const std::string& path,
                             const FudeTable& fude, CornerPlaces places,
                             const ParcelExtras& extras, const ParcelDistricts& districts,
                             std::string_view accuracy_for_all, RegisteredAreas* registered_areas);

}  // namespace zelko
