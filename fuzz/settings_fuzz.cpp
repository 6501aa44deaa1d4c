// The input is a settings file. Its values are read, the status is written, and the values read
// again must be the same: a status write changes nothing else a run takes from the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/settings.h"
#include "platform/errors.h"
#include "platform/memory_files.h"

namespace {

bool Same(const zelko::RunValues& a, const zelko::RunValues& b) {
  return a.FudeName == b.FudeName && a.FTenName == b.FTenName && a.ZTenName == b.ZTenName &&
         a.OoazaFName == b.OoazaFName && a.KoazaFName == b.KoazaFName &&
         a.KakuFName == b.KakuFName && a.FTenFName == b.FTenFName && a.ZTenFName == b.ZTenFName &&
         a.UseAttrXY == b.UseAttrXY && a.XFName == b.XFName && a.YFName == b.YFName &&
         a.SimaName == b.SimaName && a.Title == b.Title;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  zelko::MemoryFiles files;
  files.Put("s.Ini", std::string(reinterpret_cast<const char*>(data), size));
  zelko::SettingsFile settings("s.Ini", files);
  zelko::RunValues before = settings.LoadSettings();
  try {
    settings.WriteRunStarted();
    settings.WriteRunFinished(7);
  } catch (const zelko::ZelkoError&) {
    return 0;
  }
  if (!Same(before, settings.LoadSettings())) std::abort();
  return 0;
}
