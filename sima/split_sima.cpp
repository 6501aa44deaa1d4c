/*
 * Splits a run into one SIMA file per district. Grouping sorts parcel indexes into districts by
 * their codes, and the file name is built from the same codes. The writer then copies each
 * district's parcels into a temporary parcel table and passes it to the ordinary SIMA writer,
 * while the point and control tables stay shared by all districts. Counts are added up across the
 * files, except unused points, which can only be judged over the whole run.
 */
#include "sima/split_sima.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "platform/encoding.h"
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

std::string DistrictFileName(const std::string& sima_name, SplitBy by, const District& district) {
  const std::string stem = ChangeFileExt(sima_name, "");
  std::string name = stem + '_';
  AppendInt(name, district.oaza);
  // Either code brings in both, so a zero is written too: 大字 12, 丁目 0, 小字 3, 予備 5 gives
  // "_12-0-3-5". A 小字 split therefore has two codes or four, never three, which could be read in
  // two ways.
  const bool more_codes = district.chome != 0 || district.spare != 0;
  if (more_codes) {
    name += '-';
    AppendInt(name, district.chome);
  }
  if (by == SplitBy::kKoaza) {
    name += '-';
    AppendInt(name, district.koaza);
    if (more_codes) {
      name += '-';
      AppendInt(name, district.spare);
    }
  }
  // A name of a few words; a longer one is cut, the codes keeping the file its own.
  constexpr size_t kLongestDistrictName = 60;
  const std::string shown = FitForFileName(Cp932ToUtf8(district.name), kLongestDistrictName);
  if (!shown.empty()) name += '_' + shown;
  // The extension is put back just as the caller spelled it: for "out.sim" the stem is three
  // characters long, and ".sim" follows the codes and name.
  return name + sima_name.substr(stem.size());
}

std::vector<District> GroupDistricts(const FudeTable& fude, const ParcelDistricts& details,
                                     SplitBy by) {
  using Codes = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
  // The map's key order gives the ascending order of the result. Codes that play no part in the
  // split are set to 0 in the key, so parcels differing only in those fall into one group.
  std::map<Codes, District> groups;
  TFudeRec parcel;
  const bool by_koaza = by == SplitBy::kKoaza;
  for (std::int32_t p = 1; fude.FudeGet(p, parcel); ++p) {
    const DistrictDetails& d = details.Of(p);
    const Codes codes{parcel.FudeOaza, d.chome, by_koaza ? parcel.FudeKoaza : 0,
                      by_koaza ? d.spare : 0};
    auto [it, added] = groups.try_emplace(codes);
    District& district = it->second;
    if (added) {
      district.oaza = parcel.FudeOaza;
      district.chome = d.chome;
      district.koaza = std::get<2>(codes);
      district.spare = std::get<3>(codes);
      district.name = d.oaza_name + d.chome_name + (by_koaza ? d.koaza_name : std::string());
    }
    // Parcels are visited by rising index, so each list keeps the table's order.
    district.parcels.push_back(p);
  }
  std::vector<District> districts;
  districts.reserve(groups.size());
  for (auto& [codes, district] : groups) districts.push_back(std::move(district));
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
  // Every district's file carries the same control points, so their record tails are made once and
  // lent to each write.
  const std::vector<std::string> control_tails = ControlRecordTails(tables.tcp);
  for (size_t d = 0; d < districts.size(); ++d) {
    // The district's parcels in a table of their own, each ring where it was.
    FudeTable own;
    for (std::int32_t p : districts[d].parcels) {
      fude.FudeGet(p, parcel);
      TFudeRec rec;
      const std::int32_t q =
          own.FudeAdd(rec, parcel.FudeOaza, parcel.FudeKoaza, fude.FudeLotNo(parcel));
      // The starts are indexes into the run's vertex table, like v below, and must be in ascending
      // order for the binary search.
      fude.FudeRingStarts(parcel, rings);
      for (std::int32_t v = parcel.FudeVtxFirst; v < parcel.FudeVtxFirst + parcel.FudeVtxCount;
           ++v) {
        // A ring is started before its first vertex is added. For a parcel with vertices 10 to 17
        // and a second ring from 14, this happens only at 14; the parcel's first vertex is passed
        // over even if listed.
        if (v != parcel.FudeVtxFirst && std::binary_search(rings.begin(), rings.end(), v))
          own.FudeStartRing(q);
        TFudeVtx vtx;
        fude.VtxGet(v, vtx);
        std::int32_t added;
        // The vertex goes over with its point index, which still refers to the run's own point
        // table passed to the write below.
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
