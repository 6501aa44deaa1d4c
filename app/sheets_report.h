// The run report of a zip of sheets, beside their SIMA files: one CSV row per sheet saying what
// became of it, for the person who checks a municipality's hundreds of sheets, and for a program
// that reads which were written and which failed.
#pragma once

#include <string>
#include <vector>

#include "app/convert.h"
#include "moj/map_source.h"
#include "platform/file_system.h"

namespace zelko {

// "<folder>/変換結果.csv" (or in the working folder for an empty `folder`).
std::string SheetsReportName(const std::string& folder);

// Writes the report of `results` (of `sheets`, in the same order) to `path`, in Shift-JIS with
// CR LF, and puts it in place. Throws IoError.
void WriteSheetsReport(FileSystem& files, const std::string& path,
                       const std::vector<MapSheetRef>& sheets,
                       const std::vector<SheetResult>& results);

}  // namespace zelko
