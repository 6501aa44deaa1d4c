#include "sima/split_sima.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/file_names.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

// Passes a run's reports on, but for the ends of its steps.
class StepsAsOne : public RunObserver {
 public:
  explicit StepsAsOne(RunObserver& run) : run_(run) {}
  void ProcessMessages() override { run_.ProcessMessages(); }
  void Progress(std::string_view stage, std::int64_t done, std::int64_t total) override {
    run_.Progress(stage, done, total);
  }
  void ShowMessage(const std::string& text) override { run_.ShowMessage(text); }

 private:
  RunObserver& run_;
};

}  // namespace

std::string DistrictFileName(const std::string& sima_name, SplitBy by, std::int32_t oaza,
                             std::int32_t koaza) {
  const std::string stem = ChangeFileExt(sima_name, "");
  std::string name = stem + '_';
  AppendInt(name, oaza);
  if (by == SplitBy::kKoaza) {
    name += '-';
    AppendInt(name, koaza);
  }
  return name + sima_name.substr(stem.size());
}

std::vector<District> GroupDistricts(const FudeTable& fude, SplitBy by) {
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::int32_t>> groups;
  TFudeRec parcel;
  for (std::int32_t p = 1; fude.FudeGet(p, parcel); ++p)
    groups[{parcel.FudeOaza, by == SplitBy::kKoaza ? parcel.FudeKoaza : 0}].push_back(p);
  std::vector<District> districts;
  districts.reserve(groups.size());
  for (auto& [codes, members] : groups)
    districts.push_back({codes.first, codes.second, std::move(members)});
  return districts;
}

SimaCounts WriteSimaPerDistrict(const std::vector<District>& districts,
                                const std::vector<std::string>& names,
                                const std::vector<TextWriter*>& writers, FileSystem& files,
                                std::string_view Title, bool UseAttrXY, SurveyTables& tables,
                                ErrorLog& log, RunObserver& observer) {
  const FudeTable& fude = tables.fude;
  TFudeRec parcel;
  std::vector<std::int32_t> rings;
  SimaCounts total;
  // The districts' writes report to the run as one step: a thousand districts' step timings
  // would bury the rest.
  StepsAsOne district_observer(observer);
  const std::vector<std::string> control_tails = ControlRecordTails(tables.tcp);
  for (size_t d = 0; d < districts.size(); ++d) {
    // The district's parcels in a table of their own, each ring where it was.
    FudeTable own;
    for (std::int32_t p : districts[d].parcels) {
      fude.FudeGet(p, parcel);
      TFudeRec rec;
      const std::int32_t q =
          own.FudeAdd(rec, parcel.FudeOaza, parcel.FudeKoaza, fude.FudeLotNo(parcel));
      fude.FudeRingStarts(parcel, rings);
      for (std::int32_t v = parcel.FudeVtxFirst; v < parcel.FudeVtxFirst + parcel.FudeVtxCount;
           ++v) {
        if (v != parcel.FudeVtxFirst && std::binary_search(rings.begin(), rings.end(), v))
          own.FudeStartRing(q);
        TFudeVtx vtx;
        fude.VtxGet(v, vtx);
        std::int32_t added;
        own.FudeAddVtx(q, vtx, added);
      }
    }
    const SimaCounts counts =
        WriteSima(*writers[d], files, names[d], Title, UseAttrXY,
                  {tables.pnt, own, tables.tcp, false, &control_tails, true}, log,
                  district_observer);
    total.records += counts.records;
    total.corners += counts.corners;
    total.near_positions += counts.near_positions;
    total.missing_positions += counts.missing_positions;
  }
  // A point is unused when no district's corner is joined to it.
  const std::vector<bool> used = fude.FudeUsedPoints(tables.pnt.PntCount());
  CountUnused(used, &tables.left_out_points, total);
  observer.StepEnd("write district files");
  return total;
}

}  // namespace zelko
