// The input is a MIF file and its MID file, split at the first "\0\0" (without one, the MID is
// empty). The pair is read as the boundary-point, the parcel and the control-point file in turn,
// as a run reads its three inputs, then the SIMA file is written: whatever the bytes, a run ends
// with its result or a Zelko error, never a crash or a sanitizer's report.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/mif_source.h"
#include "app/run_convert.h"
#include "app/settings.h"
#include "platform/error_log.h"
#include "platform/errors.h"
#include "platform/memory_files.h"
#include "platform/run_observer.h"
#include "sima/write_sima.h"
#include "tables/survey_tables.h"

namespace {

class QuietObserver : public zelko::RunObserver {
 public:
  void ShowMessage(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find(std::string_view("\0\0", 2));
  zelko::MemoryFiles files;  // the run reads and writes nothing on disk
  files.Put("in.mif", std::string(input.substr(0, split)));
  files.Put("in.mid", std::string(split == std::string_view::npos ? "" : input.substr(split + 2)));

  QuietObserver observer;
  zelko::SurveyTables tables;
  zelko::ErrorLog log;
  // The run's own sequence with its default column names, the pair standing for every input.
  zelko::RunValues v = zelko::SettingsFile().LoadSettings();
  v.FudeName = v.FTenName = v.ZTenName = "in";
  v.SimaName = "out.sim";
  v.Listing = false;
  try {
    log.OpenErrorLog(files, v.SimaName);
    zelko::MifSource source(v, files);
    zelko::ReadAll(source, files, tables, log, observer, zelko::RunJoinRules(v));
    zelko::WriteSima(files, v.SimaName, "fuzz", v.UseAttrXY, tables, log, observer);
    log.CloseErrorLog();
  } catch (const zelko::ZelkoError&) {
  }
  return 0;
}
