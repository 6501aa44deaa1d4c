#include "app/run_convert.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>

#include "app/earlier_outputs.h"
#include "app/run_outputs.h"
#include "fit/common_points.h"
#include "moj/plane_zones.h"
#include "sima/verify_sima.h"
#include "platform/background_task.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/numbers.h"
#include "platform/text_writer.h"
#include "report/geopackage.h"
#include "report/mif_layers.h"
#include "report/point_listing.h"
#include "report/problem_layer.h"
#include "report/problem_picture.h"
#include "sima/split_sima.h"
#include "sima/write_sima.h"
#include "tables/log_fields.h"
#include "tables/plane_zone.h"

namespace zelko {

void ReadAll(InputSource& source, FileSystem& files, SurveyTables& tables, ErrorLog& log,
             RunObserver& observer, const JoinRules& rules, TextWriter* listing_out,
             const std::string& listing_name) {
  // However the reading ends, nothing reads on into the tables after it.
  struct StopOnExit {
    InputSource& source;
    ~StopOnExit() { source.StopReading(); }
  } stop_on_exit{source};
  source.ReadPoints(tables, log, observer);
  // The point listing is written on a second thread while the parcels are read and their
  // corners joined here. The log, the messages and the errors come in the order of a run that
  // does one thing after the other, and the listing's error before the parcels'.
  const std::string header = tables.pnt.PntDumpHeader();
  std::string listing_failure;
  BackgroundTask listing([&](const std::atomic<bool>&) {
    if (listing_out != nullptr)
      listing_failure = WritePointListing(*listing_out, files, tables.pnt, listing_name, header);
  });
  std::exception_ptr parcels_failed;
  try {
    if (CornerSource* corners = source.ReadParcels(tables, log, observer)) {
      JoinCorners(*corners, tables.pnt, tables.fude, log, observer, &tables.problems, rules,
                  [&](std::int32_t joined) { source.Joined(joined, log, observer); });
      source.FinishParcels();
    }
    observer.StepEnd("join corners");
  } catch (...) {
    parcels_failed = std::current_exception();
  }
  listing.Wait();
  observer.StepEnd("write point listing (rest)");
  if (!listing_failure.empty()) observer.Notice(PointListingNotice(listing_failure));
  if (parcels_failed) std::rethrow_exception(parcels_failed);
  source.ReadControls(tables, log, observer);
}

namespace {

// A split run's district files, added to `plan` in the SIMA file's place and checked against the
// whole run's plans before the first of them is written.
std::vector<District> PlanDistrictFiles(const RunValues& v, const FudeTable& fude,
                                        const ParcelDistricts& parcel_districts, RunPlan& plan,
                                        const std::vector<const RunPlan*>& whole_run,
                                        FileSystem& files, size_t& first) {
  std::vector<District> districts = GroupDistricts(fude, parcel_districts, v.Split);
  // The sheets of a zip are converted side by side: one adds its files while another checks.
  static std::mutex plans_changing;
  const std::lock_guard<std::mutex> lock(plans_changing);
  first = plan.outputs.size();
  for (const District& d : districts)
    plan.outputs.push_back({OutputKind::kDistrictSima,
                            DistrictFileName(v.SimaName, v.Split, d),
                            static_cast<std::int32_t>(d.parcels.size())});
  CheckPlanClashes(whole_run, files);
  return districts;
}

// An outline that crosses itself has an area that is no parcel's: the log says so.
void LogCrossings(const AreaCounts& areas, const FudeTable& fude, ErrorLog& log) {
  for (const AreaCounts::Crossing& c : areas.crossings) {
    TFudeRec rec;
    fude.FudeGet(c.parcel, rec);
    std::string at;
    AppendMetresPair(at, c.x, c.y);
    log.LogError(Utf8ToCp932("筆の外周が自分と交差しています（面積は正しくありません）"), "",
                 ParcelField(rec.FudeOaza, rec.FudeKoaza, fude.FudeLotNo(rec)), "", at, "");
  }
}

// A split run's district files of districts this run has not, beside its own (from the plan's
// output `first_district` on): named in the log, to be removed where the run was asked to.
std::vector<std::string> TellEarlierDistrictFiles(const RunValues& v, const RunPlan& plan,
                                                  size_t first_district, FileSystem& files,
                                                  ErrorLog& log) {
  std::vector<std::string> written;
  for (size_t i = first_district; i < plan.outputs.size(); ++i)
    written.push_back(plan.outputs[i].path);
  std::vector<std::string> earlier = EarlierDistrictFiles(files, v.SimaName, written);
  const std::string message =
      Utf8ToCp932(v.RemoveEarlier ? "前回の実行のファイルを消しました（今回は書いていません）"
                                  : "前回の実行のファイルが残っています（今回は書いていません）");
  for (const std::string& path : earlier)
    log.LogError(message, FileNameToCp932(path), "", "", "", "");
  return earlier;
}

}  // namespace

RunSummary RunConvert(const RunValues& v, InputSource& source, RunPlan& plan,
                      const std::vector<const RunPlan*>& whole_run, FileSystem& files,
                      SurveyTables& tables, ErrorLog& log, RunObserver& observer) {
  observer.ProcessMessages();
  RunOutputs outputs(plan, files);
  const std::string layer = plan.PathOf(OutputKind::kProblemLayer);
  const std::string picture = plan.PathOf(OutputKind::kProblemPicture);
  const std::string area_table = plan.PathOf(OutputKind::kAreaTable);
  const std::string listing = plan.PathOf(OutputKind::kPointListing);
  const std::string gpkg = plan.PathOf(OutputKind::kGeoPackage);
  TextWriter* listing_out = listing.empty() ? nullptr : &outputs.Writer(OutputKind::kPointListing);
  tables.problems.wanted = !layer.empty() || !picture.empty() || !gpkg.empty();
  tables.extras.wanted = !area_table.empty();
  std::optional<RegisteredAreas> registered_areas;
  if (!v.RegisteredAreasName.empty()) {
    if (area_table.empty())
      throw ZelkoError("登記地積のファイルは面積表に使います。面積表も指定してください"
                       "（--area-table、設定の 面積表=1）");
    registered_areas = RegisteredAreas::Read(files, v.RegisteredAreasName, log);
  }
  ReadAll(source, files, tables, log, observer, RunJoinRules(v), listing_out, listing);
  RunSummary summary;
  const SourceFacts facts = source.Facts();
  std::string coord_sys = source.CoordSys();
  if (!v.FitName.empty()) {
    const std::vector<std::string> read = source.Files();
    FitOptions options;
    options.model = v.FitModel == "affine" ? FitModel::kAffine : FitModel::kHelmert;
    options.max_residual = static_cast<std::int32_t>(v.FitMaxResidual);
    options.tolerance = RunJoinRules(v).tolerance;
    options.use_attr_xy = v.UseAttrXY;
    options.sheet = Cp932ToUtf8(ExtractFileNameSjis(FileNameToCp932(read.empty() ? v.SimaName
                                                                                : read.front())));
    if (DeclaredZone(facts.coord_system) != 0)
      observer.Notice(options.sheet + ": 座標系は" + facts.coord_system +
                      "と宣言されていますが、共通点で合わせ直します");
    const FitReport fit =
        FitTables(tables, source.FitGroups(FitPerFrame(v)), ReadCommonPoints(files, v.FitName),
                  options, log);
    WriteFitReport(outputs.Writer(OutputKind::kFitReport), files,
                   plan.PathOf(OutputKind::kFitReport), fit);
    summary.fitted_groups = static_cast<std::int32_t>(fit.groups.size());
    summary.worst_rmse = fit.worst_rmse;
    summary.fit_unmatched = fit.unmatched;
    coord_sys = PlaneZoneCoordSys(static_cast<std::int32_t>(v.FitZone));
    observer.StepEnd("fit to common points");
  }
  if (tables.problems.wanted) tables.problems.coord_sys = coord_sys;
  // A code that reads 0 would put its parcels in another district's file and sum their lots
  // with another district's.
  if (!facts.unreadable_code.empty() && (v.Split != SplitBy::kNone || !area_table.empty()))
    throw ZelkoError("地番区域のコードが整数でない筆があるため、地番区域ごとの分割と面積表は"
                     "作れません（" + facts.unreadable_code + "）。コードを直してください");
  summary.coord_system = facts.coord_system;
  summary.datum = facts.datum;
  summary.outside_left_out = facts.outside_left_out;
  summary.parcels_left_out = facts.parcels_left_out;
  summary.parcels = tables.fude.FudeCount();
  summary.points = tables.pnt.PntCount();
  summary.controls = tables.tcp.TcpCount();
  summary.near_corners = tables.problems.near_corners;
  summary.missing_corners = tables.problems.missing_corners;
  std::vector<District> districts;
  size_t first_district = 0;
  if (v.Split != SplitBy::kNone)
    districts = PlanDistrictFiles(v, tables.fude, tables.districts, plan, whole_run, files,
                                  first_district);
  // The area table is made on a second thread while the SIMA file is written: both only read
  // the tables.
  std::optional<BackgroundTask> area_task;
  if (!area_table.empty()) {
    TextWriter& areas = outputs.Writer(OutputKind::kAreaTable);
    area_task.emplace([&](const std::atomic<bool>&) {
      summary.areas =
          WriteAreaTable(areas, files, area_table, tables.fude,
                                     {&tables.pnt, v.UseAttrXY}, tables.extras, tables.districts,
                                     v.Accuracy, registered_areas ? &*registered_areas : nullptr);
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
  if (v.Verify) {
    // Each file as it waits to be put in place: a difference leaves every earlier file as it was.
    const SurveyTables& read = tables;
    auto verify = [&](TextWriter& out, const std::string& name,
                      const std::vector<std::int32_t>* parcels) {
      VerifySima(files, out.TempPath(), name,
                 {read.fude, read.pnt, tables.tcp, v.UseAttrXY, v.Title, parcels, &observer});
      ++summary.verified;
    };
    if (v.Split == SplitBy::kNone) {
      verify(outputs.Writer(OutputKind::kSima), v.SimaName, nullptr);
    } else {
      for (size_t i = 0; i < districts.size(); ++i)
        verify(outputs.Writer(first_district + i), plan.outputs[first_district + i].path,
               &districts[i].parcels);
    }
    observer.StepEnd("verify SIMA files");
  }
  summary.records = written.records;
  summary.corner_records = written.corners;
  summary.near_positions = written.near_positions;
  summary.missing_positions = written.missing_positions;
  summary.unused_points = written.unused_points;
  summary.left_out_points = written.left_out_points;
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
    if (!gpkg.empty()) {
      const std::int32_t zone = ZoneOfCoordSys(coord_sys);
      if (zone == 0)
        observer.Notice("GeoPackage " + gpkg +
                        ": 入力の座標系が平面直角座標系のどの系か分からないため、座標系を未定義"
                        "として書きました");
      WriteGeoPackage(outputs.Writer(OutputKind::kGeoPackage), files, gpkg,
                      {tables, v.UseAttrXY, corners, zone}, observer);
      observer.StepEnd("write GeoPackage");
    }
  }
  if (area_task) {
    area_task->Wait();
    observer.StepEnd("write area table (rest)");
    LogCrossings(summary.areas, tables.fude, log);
    if (registered_areas) registered_areas->LogRowsWithoutLot(log);
  }
  if (const PlannedOutput* mif = plan.Find(OutputKind::kMifLayers)) {
    MifLayerFiles pairs;
    const size_t first = static_cast<size_t>(mif - plan.outputs.data());
    for (size_t i = 0; i < pairs.writers.size(); ++i) {
      pairs.writers[i] = &outputs.Writer(first + i);
      pairs.paths[i] = plan.outputs[first + i].path;
    }
    WriteMifLayers(pairs, files, tables, v.UseAttrXY, coord_sys);
    observer.StepEnd("write MIF/MID pairs");
  }
  std::vector<std::string> earlier;
  if (v.Split != SplitBy::kNone && plan.tells_earlier_files)
    earlier = TellEarlierDistrictFiles(v, plan, first_district, files, log);
  // Every file is complete: they replace the earlier ones together.
  summary.files = outputs.CommitAll(
      log, observer, v.RemoveEarlier ? earlier : std::vector<std::string>{}, summary.replaced);
  summary.earlier_removed = v.RemoveEarlier && !earlier.empty();
  summary.earlier = std::move(earlier);
  return summary;
}

}  // namespace zelko
