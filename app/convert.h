// The one way every front end converts: the sequence around a run (settings, run status, error
// log) for each kind of caller, and every error turned into a result to show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/run_convert.h"
#include "app/run_values.h"
#include "app/settings.h"
#include "moj/map_source.h"
#include "platform/background_task.h"
#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "tables/survey_tables.h"

namespace zelko {

enum class ConvertMode {
  // Every mode: each input that is named must open before anything is written (an empty one is
  // left out: a district without control points).
  // The window's convert command: the values are saved to the settings file first, and the run
  // status is touched only once the log is open and the run has started.
  kInteractive,
  // Batch mode: "終了状態" = 0 is written before anything else, so that a run that cannot even
  // open its log leaves no earlier run's 1 behind for the caller.
  kBatch,
  // The command line: as batch mode.
  kCommandLine,
};

// One sheet of a registry map zip converted into a SIMA file of its own.
struct SheetResult {
  std::string name;       // the sheet (UTF-8)
  std::string sima_name;  // its SIMA file, or where a split run's district files go by
  bool ok = false;
  std::string error;  // when not ok
  std::int32_t problems = 0;
  RunSummary summary;
};

struct ConvertResult {
  bool ok = false;
  std::string error;          // UTF-8, for a person; empty when ok
  std::int32_t problems = 0;  // lines in the error log when ok
  RunSummary summary;         // what was read and written, when ok
  // What the person who ran it should know of the data (UTF-8): texts that Shift-JIS cannot
  // hold, coordinates that look like degrees.
  std::vector<std::string> notices;
  // A registry map source of several sheets (or given a folder for them): each sheet's run,
  // in order. `ok` then means every sheet converted; `summary` and `problems` are their sums.
  std::vector<SheetResult> sheets;
};

// What a front end keeps from one run to the next: the settings file, the error log and the
// point table's walk cursor (the point listing shows it). Each run makes its own tables, and
// reads and writes its files in `files`.
class Converter {
 public:
  Converter(SettingsFile settings, RunObserver& observer, FileSystem& files)
      : settings_(std::move(settings)), observer_(observer), files_(files) {}

  const SettingsFile& Settings() const { return settings_; }

  // One run. On every way out the log is closed and the tables are released; an error of any
  // kind becomes the result's text. The run's status in the settings
  // file ("終了状態", "終了エラー") is written here and nowhere else in a run.
  ConvertResult Convert(const RunValues& values, ConvertMode mode);

  // A run that a front end could not start (a value it could not take): a batch or command-line
  // caller must not read an earlier run's "終了状態" = 1 as this one's. Throws IoError.
  static void RefuseRun(const SettingsFile& settings, ConvertMode mode);

 private:
  RunSummary Run(const RunValues& values, ConvertMode mode);
  // The window's values, kept for its next start; a notice where the file became UTF-8.
  void SaveSettings(const RunValues& values);
  // Registry map XML: one sheet into values.SimaName, or several, each beside it (or into
  // values.SimaDir).
  void RunMapXml(const RunValues& values, ConvertMode mode, ConvertResult& result);
  // One sheet of `sheets` into `log`, its point table's walk starting at `cursor` and leaving
  // it there. `marks_start`: the run's status is written once the sheet's log is open (the
  // window's run of a single sheet). `plan` is the sheet's, checked with the others of
  // `whole_run`. The files its outputs replaced are left to the caller to remove.
  RunSummary RunSheet(const RunValues& values, RunPlan& plan,
                      const std::vector<const RunPlan*>& whole_run, MapSheetFiles& sheets,
                      const MapSheetRef& ref, bool marks_start, RunObserver& observer,
                      ErrorLog& log, std::int32_t& cursor);
  // The sheets of a zip, two at a time where two can be: each sheet's result and notices in
  // the zip's order. Raises RunStopped when the run is stopped.
  void RunSheets(const std::vector<RunValues>& sheet_values, std::vector<RunPlan>& plans,
                 const std::vector<std::string>& name_problems,
                 const std::vector<const RunPlan*>& whole_run, MapSheetFiles& sheet_files,
                 std::vector<SheetResult>& results);

  // Removes the files a run's outputs replaced on a second thread, while the run frees its tables
  // and writes its status: freeing a city's files takes tens of milliseconds. Waits for the
  // removal of an earlier run first.
  void RemoveReplaced(std::vector<std::string> paths);
  // Waits until every file to remove is gone.
  void FinishRemoving();

  SettingsFile settings_;
  RunObserver& observer_;
  FileSystem& files_;
  std::optional<BackgroundTask> removing_;
  ErrorLog log_;
  std::int32_t point_cursor_ = 0;  // where the last run's point table left its walk
};

}  // namespace zelko
