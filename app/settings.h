// The settings and status file: the thirteen values of a run, kept between program starts, and
// the status of the last run for a program that calls Zelko unattended.
#pragma once

#include <cstdint>
#include <string>

namespace zelko {

// The thirteen values of a conversion run, in their fixed order. File names are native paths;
// column names and the title are Shift-JIS bytes.
struct RunValues {
  std::string FudeName;
  std::string FTenName;
  std::string ZTenName;
  std::string SimaName;
  std::string OoazaFName;
  std::string KoazaFName;
  std::string KakuFName;
  std::string FTenFName;
  std::string ZTenFName;
  bool UseAttrXY = true;
  std::string XFName;
  std::string YFName;
  std::string Title;
};

// The program's own path with its extension replaced by ".Ini".
std::string DefaultSettingsFileName();

// The settings file of this process; "" means none: loading gives the defaults and the run
// status is written nowhere.
void SetSettingsFile(std::string path);
const std::string& SettingsFile();

// The values stored in the settings file, each missing key replaced by its default.
RunValues LoadSettings();
// Stores all thirteen values. Throws IoError.
void SaveSettings(const RunValues& values);

// Run status: "終了状態" = 0 at the start of a run; 1 and "終了エラー" at its end.
void WriteRunStarted();
void WriteRunFinished(std::int32_t error_count);

}  // namespace zelko
