// A SIMA file per district (地番区域): the run's parcels grouped by 大字コード, or by 大字コード
// and 小字コード, each group a complete SIMA file of its own, as a surveyor delivers them.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "platform/text_writer.h"
#include "sima/write_sima.h"
#include "tables/survey_tables.h"

namespace zelko {

enum class SplitBy { kNone, kOaza, kKoaza };

struct DistrictFile {
  std::string sima_name;  // a native path
  std::int32_t parcels = 0;
};

// "out.sim" → "out_12.sim" (by 大字) or "out_12-3.sim" (by 大字 and 小字).
std::string DistrictFileName(const std::string& sima_name, SplitBy by, std::int32_t oaza,
                             std::int32_t koaza);

// Writes one SIMA file per district beside `SimaName`, in ascending order of the codes: each
// numbered from 1, with the corners of its own parcels (in table order) and every control point.
// Each file goes to a writer appended to `writers`, closed and waiting for the caller to put it
// in place. `total` gets the sums of the files' counts. Throws IoError.
std::vector<DistrictFile> WriteSimaPerDistrict(std::deque<TextWriter>& writers, FileSystem& files,
                                               const std::string& SimaName, std::string_view Title,
                                               bool UseAttrXY, SplitBy by, SurveyTables& tables,
                                               ErrorLog& log, RunObserver& observer,
                                               SimaCounts& total);

}  // namespace zelko
