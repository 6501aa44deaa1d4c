#include "app/convert.h"

#include <atomic>
#include <cerrno>
#include <new>
#include <optional>
#include <thread>

#include "app/earlier_outputs.h"
#include "app/mif_source.h"
#include "app/sima_source.h"
#include "app/run_convert.h"
#include "app/run_plan.h"
#include "app/sheet_source.h"
#include "app/sheets_report.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/replace_together.h"

namespace zelko {
namespace {

// A run's tables, which hand their point table's walk cursor back to the converter however the
// run ends: the next run's point listing shows it.
class RunTables : public SurveyTables {
 public:
  explicit RunTables(std::int32_t& cursor) : SurveyTables(cursor), cursor_(cursor) {}
  RunTables(const RunTables&) = delete;
  RunTables& operator=(const RunTables&) = delete;
  ~RunTables() { cursor_ = pnt.PntCursor(); }

 private:
  std::int32_t& cursor_;
};

// What one sheet of a zip tells while sheets are converted side by side. The sheet on the
// starting thread reports to the run's observer (its progress as "図葉 k/n"); one on the second
// thread only keeps its notices, as both do, for the summary in the zip's order. Either stops at
// its next report once the run is stopped.
class SheetObserver : public RunObserver {
 public:
  SheetObserver(RunObserver* shown, std::string prefix, const std::atomic<bool>& stopped,
                const std::atomic<bool>& stop)
      : shown_(shown), prefix_(std::move(prefix)), stopped_(stopped), stop_(stop) {}
  void ProcessMessages() override {
    if (stopped_ || stop_) throw RunStopped();
    if (shown_ != nullptr) shown_->ProcessMessages();
  }
  void ShowMessage(const std::string& text) override {
    if (shown_ != nullptr)
      shown_->ShowMessage(text);
    else
      Notice(text);
  }
  void Progress(std::string_view stage, std::int64_t done, std::int64_t total) override {
    if (shown_ != nullptr) shown_->Progress(prefix_ + std::string(stage), done, total);
  }
  void StepEnd(std::string_view step) override {
    if (shown_ != nullptr) shown_->StepEnd(step);
  }

 private:
  RunObserver* shown_;
  std::string prefix_;
  const std::atomic<bool>& stopped_;
  const std::atomic<bool>& stop_;
};

}  // namespace

void Converter::SaveSettings(const RunValues& values) {
  if (settings_.SaveSettings(values))
    observer_.Notice("設定ファイル " + settings_.Path() +
                     " は Shift-JIS で表せない文字のファイル名を保存するため UTF-8 にしました");
}

RunSummary Converter::Run(const RunValues& values, ConvertMode mode) {
  if (mode == ConvertMode::kInteractive) SaveSettings(values);
  // An empty name would create a log named ".err" and then fail with ": : No such file".
  if (values.SimaName.empty()) throw ZelkoError("SIMAファイル名が空です");
  CheckRunNumbers(values);
  CheckSimaName(values.SimaName, files_);
  RunTables tables(point_cursor_);  // before the source, whose reading fills them
  MifSource pairs(values, files_);
  SimaSource sima(values.SimaInName, files_);
  // A SIMA file named is the run's input: the pairs a settings file names beside it are not read.
  const bool from_sima = !values.SimaInName.empty();
  InputSource& source = from_sima ? static_cast<InputSource&>(sima) : pairs;
  RunPlan plan = PlanRun(values, source.Files(), settings_.Path());
  CheckPlanClashes(plan, files_);
  source.Check();
  // A SIMA file written again keeps its title unless the run gives one.
  RunValues run = values;
  if (from_sima && run.Title.empty()) run.Title = sima.Title();
  ErrorLogScope log(log_, files_, values.SimaName);
  if (mode == ConvertMode::kInteractive) settings_.WriteRunStarted();
  RunSummary summary = RunConvert(run, source, plan, {&plan}, files_, tables, log_, observer_);
  log.Close();
  RemoveReplaced(std::move(summary.replaced));
  return summary;
}

RunSummary Converter::RunSheet(const RunValues& values, RunPlan& plan,
                               const std::vector<const RunPlan*>& whole_run,
                               MapSheetFiles& sheets, const MapSheetRef& ref,
                               bool marks_start, RunObserver& observer, ErrorLog& log,
                               std::int32_t& cursor) {
  // The whole sheet is read before anything is written: a damaged one leaves no output behind.
  const MapSheet sheet = sheets.Read(ref, observer);
  observer.StepEnd("read registry map sheet");
  ErrorLogScope log_scope(log, files_, values.SimaName);
  if (marks_start) settings_.WriteRunStarted();
  RunTables tables(cursor);
  SheetSource source(sheet, values.FudeName, FileNameToCp932(ref.display), values.KeepOutside);
  RunSummary summary = RunConvert(values, source, plan, whole_run, files_, tables, log, observer);
  log_scope.Close();
  return summary;
}

void Converter::RunSheets(const std::vector<RunValues>& sheet_values, std::vector<RunPlan>& plans,
                          const std::vector<std::string>& name_problems,
                          const std::vector<const RunPlan*>& whole_run,
                          MapSheetFiles& sheet_files, std::vector<SheetResult>& results) {
  const std::vector<MapSheetRef>& sheets = sheet_files.Sheets();
  results.assign(sheets.size(), {});
  std::vector<std::vector<std::string>> notices(sheets.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> stopped{false};
  // Each thread takes the next sheet not yet taken: `shown` is the run's observer on the
  // starting thread, nullptr on the second.
  auto convert = [&](MapSheetFiles& from, ErrorLog& log, std::int32_t& cursor, RunObserver* shown,
                     const std::atomic<bool>& stop) {
    for (size_t i; !stop && !stopped && (i = next.fetch_add(1)) < sheets.size();) {
      SheetResult& sheet = results[i];
      sheet.name = sheets[i].name;
      sheet.sima_name = sheet_values[i].SimaName;
      SheetObserver observer(shown,
                             "図葉 " + std::to_string(i + 1) + "/" + std::to_string(sheets.size()) +
                                 " ",
                             stopped, stop);
      try {
        if (!name_problems[i].empty())
          throw ZelkoError(sheets[i].display + ": 図葉の名前「" + sheets[i].name +
                           "」は出力ファイルの名前にできません: " + name_problems[i]);
        sheet.summary = RunSheet(sheet_values[i], plans[i], whole_run, from, sheets[i], false,
                                 observer, log, cursor);
        sheet.ok = true;
        sheet.problems = log.ErrCount();
      } catch (const RunStopped&) {
        stopped = true;  // the whole run, not only this sheet
        throw;
      } catch (const std::bad_alloc&) {
        sheet.error = "メモリが不足しています";
      } catch (const std::exception& e) {
        sheet.error = e.what();
      }
      notices[i] = observer.TakeNotices();
    }
  };
  // Sheets side by side where a second thread can read the zip: a municipality's thousands of
  // sheets on both cores. Its log and point cursor are its own.
  std::optional<MapSheetFiles> second_files;
  if (sheets.size() > 1 && std::thread::hardware_concurrency() > 1)
    second_files.emplace(sheet_files.Reopened());
  ErrorLog second_log;
  std::int32_t second_cursor = point_cursor_;
  std::optional<BackgroundTask> second;
  if (second_files)
    second.emplace([&](const std::atomic<bool>& stop) {
      convert(*second_files, second_log, second_cursor, nullptr, stop);
    });
  // However the run ends, the sheets done have their notices told and the files they replaced
  // removed.
  auto finish = [&] {
    std::vector<std::string> replaced;
    for (size_t i = 0; i < sheets.size(); ++i) {
      for (std::string& text : notices[i]) observer_.Notice(std::move(text));
      for (std::string& path : results[i].summary.replaced) replaced.push_back(std::move(path));
    }
    RemoveReplaced(std::move(replaced));
  };
  const std::atomic<bool> never{false};
  try {
    convert(sheet_files, log_, point_cursor_, &observer_, never);
    if (second) second->Wait([&] { observer_.ProcessMessages(); });
  } catch (...) {
    stopped = true;
    second.reset();  // waits for its sheet to stop
    finish();
    throw;
  }
  finish();
}

void Converter::RemoveReplaced(std::vector<std::string> paths) {
  FinishRemoving();
  if (paths.empty()) return;
  removing_.emplace([this, paths = std::move(paths)](const std::atomic<bool>&) {
    for (const std::string& path : paths) files_.Remove(path);
  });
}

void Converter::FinishRemoving() {
  if (!removing_) return;
  removing_->Wait();
  removing_.reset();
}

void Converter::RunMapXml(const RunValues& values, ConvertMode mode, ConvertResult& result) {
  if (mode == ConvertMode::kInteractive) SaveSettings(values);
  if (values.SimaName.empty() && values.SimaDir.empty()) throw ZelkoError("SIMAファイル名が空です");
  CheckRunNumbers(values);
  if (!values.FTenName.empty() || !values.ZTenName.empty())
    observer_.Notice(
        "地図XML "
        "には筆界点と基準点も入っているため、筆界点ファイルと図根点ファイルは読みませんでした");
  MapSheetFiles sheet_files(files_, values.FudeName);
  const std::vector<MapSheetRef>& sheets = sheet_files.Sheets();
  if (sheets.empty()) throw ZelkoError(values.FudeName + ": 地図XML の図葉（.xml）がありません");
  if (sheets.size() == 1 && values.SimaDir.empty()) {
    CheckSimaName(values.SimaName, files_);
    RunPlan plan = PlanRun(values, {values.FudeName}, settings_.Path());
    CheckPlanClashes(plan, files_);
    result.summary = RunSheet(values, plan, {&plan}, sheet_files, sheets.front(),
                              mode == ConvertMode::kInteractive, observer_, log_, point_cursor_);
    RemoveReplaced(std::move(result.summary.replaced));
    result.problems = log_.ErrCount();
    return;
  }
  // One SIMA file per sheet, named after it; an explicitly named problem layer, picture, area
  // table or GeoPackage would be written over by each sheet, so each sheet's goes beside its
  // SIMA file.
  const std::string folder =
      values.SimaDir.empty() ? ExtractFileDir(values.SimaName) : values.SimaDir;
  if (!values.SimaDir.empty() && !files_.Exists(folder) && !files_.MakeFolders(folder))
    throw MakeIoError(IoOp::kMakeFolder, folder, errno);
  // One error for the run, not one for every sheet.
  if (!folder.empty() && !files_.IsFolder(folder))
    throw ZelkoError("SIMAファイルのフォルダ " + folder + " はフォルダではありません（ファイルです）");
  RunValues v = values;
  v.ProblemLayer = !values.ProblemLayerName.empty() || values.ProblemLayer;
  v.ProblemPicture = !values.ProblemPictureName.empty() || values.ProblemPicture;
  v.AreaTable = !values.AreaTableName.empty() || values.AreaTable;
  v.GeoPackage = !values.GeoPackageName.empty() || values.GeoPackage;
  v.GeoPackageName.clear();
  v.ProblemLayerName.clear();
  v.ProblemPictureName.clear();
  v.AreaTableName.clear();
  // Every sheet's outputs are planned, and checked against each other and every input, before
  // the first sheet is read. A sheet whose name cannot name a file (CON, a name too long) is
  // that sheet's error.
  std::vector<RunValues> sheet_values;
  std::vector<RunPlan> plans;
  std::vector<std::string> name_problems;
  sheet_values.reserve(sheets.size());
  plans.reserve(sheets.size());
  for (const MapSheetRef& ref : sheets) {
    v.SimaName = folder.empty() ? ref.name + ".sim" : JoinPath(folder, ref.name + ".sim");
    // One point listing, the last sheet's: sheets converted side by side would leave whichever
    // finished last.
    v.Listing = values.Listing && &ref == &sheets.back();
    sheet_values.push_back(v);
    name_problems.push_back(FileNameProblem(ref.name));
    plans.push_back(name_problems.back().empty() ? PlanRun(v, {values.FudeName}, settings_.Path())
                                                 : RunPlan{});
    plans.back().tells_earlier_files = false;  // the folder's are told once, below
  }
  RunPlan report_plan;  // the run's own output beside the sheets'
  report_plan.outputs.push_back({OutputKind::kSheetsReport, SheetsReportName(folder)});
  std::vector<const RunPlan*> whole_run;
  for (const RunPlan& plan : plans) whole_run.push_back(&plan);
  whole_run.push_back(&report_plan);
  CheckPlanClashes(whole_run, files_);
  RunSheets(sheet_values, plans, name_problems, whole_run, sheet_files, result.sheets);
  bool all_ok = true;
  for (const SheetResult& sheet : result.sheets) {
    if (!sheet.ok) all_ok = false;
    result.problems += sheet.problems;
    RunSummary& total = result.summary;
    total.parcels += sheet.summary.parcels;
    total.points += sheet.summary.points;
    total.controls += sheet.summary.controls;
    total.records += sheet.summary.records;
    total.outside_left_out += sheet.summary.outside_left_out;
    total.parcels_left_out += sheet.summary.parcels_left_out;
    total.left_out_points += sheet.summary.left_out_points;
  }
  // Written whether or not every sheet was: it says which were.
  try {
    WriteSheetsReport(files_, report_plan.outputs.front().path, sheets, result.sheets);
  } catch (const IoError& e) {
    throw ZelkoError(std::string("各図葉の出力は書きましたが、図葉ごとの結果を書けませんでした: ") +
                     e.what());
  }
  result.summary.files = report_plan.outputs;
  // A folder of sheets: its SIMA files that this run did not write (a sheet that failed this
  // time, or that the zip no longer has) would be delivered with the new ones.
  if (!values.SimaDir.empty()) {
    std::vector<std::string> written;
    for (const SheetResult& sheet : result.sheets)
      for (const PlannedOutput& file : sheet.summary.files)
        if (file.kind == OutputKind::kSima || file.kind == OutputKind::kDistrictSima)
          written.push_back(file.path);
    result.summary.earlier = EarlierSheetFiles(files_, folder, written);
    if (values.RemoveEarlier && !result.summary.earlier.empty()) {
      std::vector<std::string> removals;
      for (const std::string& sima : result.summary.earlier) {
        removals.push_back(sima);
        if (files_.Exists(ErrorLogName(sima))) removals.push_back(ErrorLogName(sima));
      }
      ReplaceTogether(files_, {}, removals);
      result.summary.earlier_removed = true;
    }
  }
  if (!all_ok) {
    // Which sheets were written, first: a window's box or a caller's status that named only the
    // failures would read as if nothing had been written.
    size_t converted = 0;
    std::string failed;
    for (const SheetResult& sheet : result.sheets) {
      if (sheet.ok) ++converted;
      else failed += "\n" + sheet.error;
    }
    throw ZelkoError("図葉 " + std::to_string(sheets.size()) + " 枚のうち " +
                     std::to_string(converted) + " 枚を変換し、" +
                     std::to_string(sheets.size() - converted) + " 枚は変換できませんでした（" +
                     report_plan.outputs.front().path + " に図葉ごとの結果）" + failed);
  }
}

void Converter::RefuseRun(const SettingsFile& settings, ConvertMode mode) {
  if (mode != ConvertMode::kInteractive) settings.WriteRunStarted();
}

ConvertResult Converter::Convert(const RunValues& values, ConvertMode mode) {
  ConvertResult result;
  observer_.TakeNotices();  // an earlier run's
  if (values.Title.find(',') != std::string::npos)
    observer_.Notice(
        "タイトルにカンマがあります。SIMA を読むソフトはタイトルをカンマの前で切ります"
        "（タイトルは指定どおりに書きます）");
  try {
    // A caller of batch mode or the command line reads the status: from here on it says "not
    // ended" until this run ends. The window's own run says so once its log is open.
    if (mode != ConvertMode::kInteractive) settings_.WriteRunStarted();
    if (IsMapXmlName(values.FudeName) && values.SimaInName.empty()) {
      RunMapXml(values, mode, result);
    } else {
      result.summary = Run(values, mode);
      result.problems = log_.ErrCount();
    }
    // Only once every output is in place.
    settings_.WriteRunFinished(result.problems);
    FinishRemoving();
    result.ok = true;
    result.notices = observer_.TakeNotices();
    return result;
  } catch (const ZelkoError& e) {
    result.error = e.what();
  } catch (const std::bad_alloc&) {
    result.error = "メモリが不足しています";
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  FinishRemoving();
  result.notices = observer_.TakeNotices();
  return result;
}

}  // namespace zelko
