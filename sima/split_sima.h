// A SIMA file per district (地番区域): the run's parcels grouped by 大字コード, or by 大字コード
// and 小字コード, each group a complete SIMA file of its own, as a surveyor delivers them.
#pragma once

#include <cstdint>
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

struct District {
  std::int32_t oaza = 0;
  std::int32_t koaza = 0;  // 0 when split by 大字 alone
  std::vector<std::int32_t> parcels;  // their indexes in the run's parcel table, in its order
  std::int32_t chome = 0;  // a registry map's 丁目コード
  std::int32_t spare = 0;  // and 予備コード (0 when split by 大字 alone)
  // The district's name where the source gives one (Shift-JIS): its first parcel's 大字名 and
  // 丁目名, and 小字名 when split by 小字.
  std::string name;
};

// The run's parcels by district, in ascending order of the codes: by 大字 and 丁目, or by the
// whole 地番区域 (大字, 丁目, 小字, 予備). `details` gives what the parcel table lacks.
std::vector<District> GroupDistricts(const FudeTable& fude, const ParcelDistricts& details,
                                     SplitBy by);

// The district's file beside `sima_name`: "out.sim" → "out_12.sim" (by 大字) or "out_12-3.sim"
// (by 大字 and 小字); a district with a 丁目 or 予備 code has them among its codes
// ("out_12-2.sim" by 大字 and 丁目, "out_12-2-3-0.sim" by the whole 地番区域); and a named one
// has its name after them, made fit for a file name on Windows ("out_12-2_甲町二丁目.sim").
// The codes alone tell every district of a run apart.
std::string DistrictFileName(const std::string& sima_name, SplitBy by, const District& district);

// Writes one SIMA file per district of `districts`, district i's for names[i] into *writers[i],
// closed and waiting for the caller to put it in place: each numbered from 1, with the corners
// of its own parcels (in table order) and every control point. Returns the sums of the files'
// counts. Throws IoError.
SimaCounts WriteSimaPerDistrict(const std::vector<District>& districts,
                                const std::vector<std::string>& names,
                                const std::vector<TextWriter*>& writers, FileSystem& files,
                                std::string_view Title, bool UseAttrXY, SurveyTables& tables,
                                ErrorLog& log, RunObserver& observer);

}  // namespace zelko
