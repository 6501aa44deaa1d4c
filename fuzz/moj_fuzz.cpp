// The input is a registry map sheet: XML, or a zip of sheets when it starts as one ("PK"). Every
// sheet is listed, parsed, put into the tables and written as SIMA: whatever the bytes, a run
// ends with its result or a Zelko error, never a crash, a hang or a sanitizer's report.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/scratch.h"
#include "moj/map_source.h"
#include "moj/read_map_sheet.h"
#include "platform/error_log.h"
#include "platform/errors.h"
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
  zelko::fuzz::ScratchFolder();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const char* name = input.starts_with("PK") ? "in.zip" : "in.xml";
  std::ofstream(name, std::ios::binary)
      .write(input.data(), static_cast<std::streamsize>(input.size()));

  QuietObserver observer;
  try {
    for (const zelko::MapSheetRef& ref : zelko::ListMapSheets(name)) {
      zelko::SurveyTables tables(observer);
      zelko::ErrorLog log;
      try {
        const zelko::MapSheet sheet = zelko::ReadMapSheetXml(name, ref, observer);
        log.OpenErrorLog("out.sim");
        zelko::ReadMapSheet(sheet, "in", {}, tables, log, observer);
        zelko::WriteSima("out.sim", "fuzz", true, tables, log, observer);
        log.CloseErrorLog();
      } catch (const zelko::ZelkoError&) {
      }
    }
  } catch (const zelko::ZelkoError&) {
  }
  return 0;
}
