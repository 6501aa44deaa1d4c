// The input is a registry map sheet: XML, or a zip of sheets when it starts as one ("PK"). Every
// sheet is listed, parsed, put into the tables and written as SIMA: whatever the bytes, a run
// ends with its result or a Zelko error, never a crash, a hang or a sanitizer's report.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/run_convert.h"
#include "app/sheet_source.h"
#include "moj/map_source.h"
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
  const char* name = input.starts_with("PK") ? "in.zip" : "in.xml";
  zelko::MemoryFiles files;  // the run reads and writes nothing on disk
  files.Put(name, std::string(input));

  QuietObserver observer;
  try {
    for (const zelko::MapSheetRef& ref : zelko::ListMapSheets(files, name)) {
      zelko::SurveyTables tables;
      zelko::ErrorLog log;
      try {
        const zelko::MapSheet sheet = zelko::ReadMapSheetXml(files, name, ref, observer);
        log.OpenErrorLog(files, "out.sim");
        zelko::SheetSource source(sheet, name, "in", false);
        zelko::ReadAll(source, files, tables, log, observer, {});
        zelko::WriteSima(files, "out.sim", "fuzz", true, tables, log, observer);
        log.CloseErrorLog();
      } catch (const zelko::ZelkoError&) {
      }
    }
  } catch (const zelko::ZelkoError&) {
  }
  return 0;
}
