// The settings and status file: the thirteen values of a run, kept between program starts, and
// the status of the last run for a program that calls Zelko unattended.
#pragma once

#include <cstdint>
#include <string>

#include "app/run_values.h"
#include "platform/file_system.h"

namespace zelko {

// The program's own path with its extension replaced by ".Ini".
std::string DefaultSettingsFileName();

// The settings file of the program at `program_path`: the one beside it when it exists there or
// that folder can be written (portable use, and what programs that drive batch mode expect);
// otherwise "zelko.Ini" in the user's own settings folder, which is created. An installed
// program's folder (/usr/bin, Program Files) cannot be written by its users.
std::string SettingsFileLocation(const std::string& program_path, FileSystem& files);

// SettingsFileLocation of the running program.
std::string ProgramSettingsFile();

// One settings file in `files`, opened and released within each operation. Made without a path
// it is none: loading gives the defaults and nothing is written.
class SettingsFile {
 public:
  SettingsFile() = default;
  SettingsFile(std::string path, FileSystem& files) : path_(std::move(path)), files_(&files) {}
  const std::string& Path() const { return path_; }

  // The values stored in the file, each missing key replaced by its default.
  RunValues LoadSettings() const;
  // Stores all thirteen values. A Shift-JIS file that cannot hold a file name becomes UTF-8
  // (true); one whose text would not come through that change whole is refused (ZelkoError).
  // Throws IoError.
  bool SaveSettings(const RunValues& values) const;
  // Stores the values of the other settings keys (the options dialog's) that differ between
  // `before` and `after`, file names as SaveSettings does; a file without a change is not
  // written. Throws IoError.
  void SaveOptions(const RunValues& before, const RunValues& after) const;

  // Run status: "終了状態" = 0 at the start of a run; 1 and "終了エラー" at its end. Throw IoError.
  void WriteRunStarted() const;
  void WriteRunFinished(std::int32_t error_count) const;
  // Batch mode's error, for the program that called it ("終了エラー内容", on one line); "" as a
  // batch run starts empties an earlier run's, so that it is never read as this one's (a file
  // without the key is left without it). Throws IoError.
  void WriteRunError(const std::string& utf8) const;

 private:
  std::string path_;
  FileSystem* files_ = &DiskFiles();
};

}  // namespace zelko
