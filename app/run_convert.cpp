#include "app/run_convert.h"

#include "app/run_outputs.h"

#include <atomic>
#include <deque>
#include <exception>
#include <optional>

#include "mapinfo/readers.h"
#include "moj/read_map_sheet.h"
#include "platform/background_task.h"
#include "platform/file_names.h"
#include "platform/text_writer.h"
#include "report/problem_layer.h"
#include "report/problem_picture.h"
#include "sima/split_sima.h"
#include "sima/write_sima.h"
#include "tables/point_listing.h"

namespace zelko {

void ReadAll(const RunValues& v, FileSystem& files, SurveyTables& tables, ErrorLog& log,
             RunObserver& observer, TextWriter* listing_out, const std::string& listing_name) {
  // Two cores, two things at a time: the parcel file is read on a second thread while the
  // boundary points are read here, and the point listing is written there while the parcels'
  // vertices are joined here. The log, the messages and the errors come in the order of a run
  // that does one thing after the other, and the listing's error before the parcel file's.
  std::optional<MifPairInput> fude_pair = OpenMifPair(files, v.FudeName);
  const bool parcels_named = fude_pair.has_value();
  ParcelFileRead parcels;
  std::atomic<std::int64_t> parcel_bytes{0}, parcel_size{0};
  BackgroundTask read_ahead([&](const std::atomic<bool>& stop) {
    if (!fude_pair) return;
    parcels = ReadFudeAhead(std::move(*fude_pair), v.OoazaFName, v.KoazaFName, v.KakuFName,
                            tables.fude, &stop, &parcel_bytes, &parcel_size, &tables.extras,
                            v.AreaColumn, v.AccuracyColumn);
  });
  std::optional<MifPairInput> ften_pair = OpenMifPair(files, v.FTenName);
  if (ften_pair)
    ReadFTen(std::move(*ften_pair), v.XFName, v.YFName, v.FTenFName, tables.pnt, log, observer);
  observer.StepEnd("read boundary points");

  const std::string header = tables.pnt.PntDumpHeader();
  std::string listing_failure;
  BackgroundTask listing([&](const std::atomic<bool>&) {
    if (listing_out != nullptr)
      listing_failure = WritePointListing(*listing_out, files, tables.pnt, listing_name, header);
  });
  std::exception_ptr parcels_failed;
  try {
    read_ahead.Wait([&] { observer.Progress("筆界ファイル", parcel_bytes, parcel_size); });
    observer.StepEnd("read parcels (rest)");
    if (parcels_named) {
      // The reader's messages arose before its first parcel or after its last; they take their
      // places among the corners' lines as the join passes them.
      JoinCorners(parcels.corners, tables.pnt, tables.fude, log, observer, &tables.problems,
                  RunJoinRules(v),
                  [&](std::int32_t joined) { parcels.messages.Deliver(joined, log, observer); });
      if (parcels.error) std::rethrow_exception(parcels.error);
      if (tables.problems.wanted) tables.problems.coord_sys = parcels.coord_sys;
    }
    observer.StepEnd("join corners");
  } catch (...) {
    parcels_failed = std::current_exception();
  }
  listing.Wait();
  observer.StepEnd("write point listing (rest)");
  if (!listing_failure.empty()) observer.Notice(PointListingNotice(listing_failure));
  if (parcels_failed) std::rethrow_exception(parcels_failed);
  tables.pnt.PntSort();

  std::optional<MifPairInput> zten_pair = OpenMifPair(files, v.ZTenName);
  if (zten_pair)
    ReadZTen(std::move(*zten_pair), v.XFName, v.YFName, v.ZTenFName, tables.tcp, log, observer);
  observer.StepEnd("read control points");
}

namespace {

// A split run's district files, added to `plan` in the SIMA file's place and checked against the
// whole run's plans before the first of them is written.
std::vector<District> PlanDistrictFiles(const RunValues& v, const FudeTable& fude, RunPlan& plan,
                                        const std::vector<const RunPlan*>& whole_run,
                                        FileSystem& files, size_t& first) {
  std::vector<District> districts = GroupDistricts(fude, v.Split);
  first = plan.outputs.size();
  for (const District& d : districts)
    plan.outputs.push_back({OutputKind::kDistrictSima,
                            DistrictFileName(v.SimaName, v.Split, d.oaza, d.koaza),
                            static_cast<std::int32_t>(d.parcels.size())});
  CheckPlanClashes(whole_run, files);
  return districts;
}

}  // namespace

RunSummary RunConvert(const RunValues& v, RunPlan& plan,
                      const std::vector<const RunPlan*>& whole_run, FileSystem& files,
                      SurveyTables& tables, ErrorLog& log, RunObserver& observer,
                      const MapSheetInput* sheet) {
  observer.ProcessMessages();
  RunOutputs outputs(plan);
  const std::string layer = plan.PathOf(OutputKind::kProblemLayer);
  const std::string picture = plan.PathOf(OutputKind::kProblemPicture);
  const std::string area_table = plan.PathOf(OutputKind::kAreaTable);
  const std::string listing = plan.PathOf(OutputKind::kPointListing);
  TextWriter* listing_out = listing.empty() ? nullptr : &outputs.Writer(OutputKind::kPointListing);
  tables.problems.wanted = !layer.empty() || !picture.empty();
  tables.extras.wanted = !area_table.empty();
  RunSummary summary;
  if (sheet != nullptr) {
    const MapSheetCounts counts =
        ReadMapSheet(sheet->sheet, sheet->log_name,
                     {v.KeepOutside, listing, listing_out, RunJoinRules(v)}, files, tables, log,
                     observer);
    summary.coord_system = sheet->sheet.coord_system;
    summary.outside_left_out = counts.outside_left_out;
    summary.parcels_left_out = counts.parcels_left_out;
  } else {
    ReadAll(v, files, tables, log, observer, listing_out, listing);
  }
  summary.parcels = tables.fude.FudeCount();
  summary.points = tables.pnt.PntCount();
  summary.controls = tables.tcp.TcpCount();
  summary.near_corners = tables.problems.near_corners;
  summary.missing_corners = tables.problems.missing_corners;
  std::vector<District> districts;
  size_t first_district = 0;
  if (v.Split != SplitBy::kNone)
    districts = PlanDistrictFiles(v, tables.fude, plan, whole_run, files, first_district);
  // The area table is made on a second thread while the SIMA file is written: both only read
  // the tables.
  std::optional<BackgroundTask> area_task;
  if (!area_table.empty()) {
    TextWriter& areas = outputs.Writer(OutputKind::kAreaTable);
    area_task.emplace([&](const std::atomic<bool>&) {
      summary.areas =
          WriteAreaTable(areas, files, area_table, tables.fude, tables.extras, v.Accuracy);
    });
  }
  // One SIMA file, or one per district; the files wait, closed, to be put in place together.
  SimaCounts written;
  if (v.Split == SplitBy::kNone) {
    written = WriteSima(outputs.Writer(OutputKind::kSima), files, v.SimaName, v.Title, v.UseAttrXY,
                        tables, log, observer);
  } else {
    std::vector<std::string> names;
    std::vector<TextWriter*> writers;
    for (size_t i = 0; i < districts.size(); ++i) {
      names.push_back(plan.outputs[first_district + i].path);
      writers.push_back(&outputs.Writer(first_district + i));
    }
    written = WriteSimaPerDistrict(districts, names, writers, files, v.Title, v.UseAttrXY, tables,
                                   log, observer);
  }
  summary.records = written.records;
  summary.corner_records = written.corners;
  summary.near_positions = written.near_positions;
  summary.missing_positions = written.missing_positions;
  summary.unused_points = written.unused_points;
  if (tables.problems.wanted) {
    const std::vector<ProblemCorner> corners = CollectProblemCorners(tables);
    if (!layer.empty()) {
      WriteProblemLayer(outputs.Writer(OutputKind::kProblemLayer),
                        outputs.Writer(OutputKind::kProblemLayerData), files, layer,
                        plan.PathOf(OutputKind::kProblemLayerData), corners,
                        tables.problems.coord_sys);
      observer.StepEnd("write problem layer");
    }
    if (!picture.empty()) {
      WriteProblemPicture(outputs.Writer(OutputKind::kProblemPicture), files, picture,
                          tables.fude, corners, RunJoinRules(v).tolerance);
      observer.StepEnd("write problem picture");
    }
  }
  if (area_task) {
    area_task->Wait();
    observer.StepEnd("write area table (rest)");
  }
  // Every file is complete: they replace the earlier ones together.
  summary.files = outputs.CommitAll(log, observer);
  return summary;
}

}  // namespace zelko
