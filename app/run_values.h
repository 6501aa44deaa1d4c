// The thirteen values of a conversion run, in their fixed order, and what else a run may write.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "sima/split_sima.h"
#include "tables/join_problems.h"

namespace zelko {

// File names are native paths; column names and the title are Shift-JIS bytes.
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

  // A SIMA file as the run's input instead of the pairs or a registry map, which are then not
  // read (empty: none).
  std::string SimaInName;

  // Registry map XML (FudeName a .xml or .zip): keep the parcels outside the sheet's district
  // (地区外, 別図), which are left out otherwise.
  bool KeepOutside = false;
  // Where a zip of several sheets writes one SIMA file per sheet (empty: beside SimaName).
  std::string SimaDir;

  // The point listing, a diagnostic: written where ListingName says, else where
  // PointListingName says; not at all without Listing (the settings key 点一覧=0).
  bool Listing = true;
  std::string ListingName;

  // The problem layer: written where ProblemLayerName says, else (with ProblemLayer, the
  // settings key) beside the SIMA file as "<its name>_problems.mif/.mid"; else not at all.
  bool ProblemLayer = false;
  std::string ProblemLayerName;
  // The picture of the district's problems, likewise: "<SIMA name>_problems.svg".
  bool ProblemPicture = false;
  std::string ProblemPictureName;

  // The join's rules (settings keys 許容距離 and 最大頂点数). A value out of range, or
  // kNotANumber for a settings text that is no whole number, ends the run before anything is
  // written (CheckRunNumbers).
  static constexpr std::int64_t kNotANumber = std::numeric_limits<std::int64_t>::min();
  std::int64_t Tolerance = JoinRules::kDefaultTolerance;  // millimetres
  std::int64_t MaxCorners = 0;                            // 0: no limit

  // The area table: written where AreaTableName says, else (with AreaTable, the settings key
  // 面積表) beside the SIMA file as "<its name>_面積.csv"; else not at all. The registered area
  // and the accuracy class come from the parcel file's columns AreaColumn and AccuracyColumn
  // (Shift-JIS; empty: not read); Accuracy is the class of the parcels without one.
  bool AreaTable = false;
  // The table beside the SIMA file as a workbook, "<its name>_面積.xlsx" (the settings key
  // 面積表Excel); AreaTableName chooses by its own extension.
  bool AreaWorkbook = false;
  std::string AreaTableName;
  std::string AreaColumn;
  std::string AccuracyColumn;
  std::string Accuracy;
  // A CSV of registered areas by 地番区域 and 地番 (see RegisteredAreas), which the area table
  // takes before the parcel file's column; empty: none.
  std::string RegisteredAreasName;

  // A local map (任意座標系) placed in the plane rectangular system by common points: those of
  // FitName (a SIMA file or a CSV; empty: no fit), surveyed in zone FitZone (1 to 19); by the
  // model FitModel ("helmert" or "affine"), each 図郭 of a sheet on its own or the sheet as one
  // (FitPer "frame" or "sheet", or 図郭 or 図葉); a residual past FitMaxResidual millimetres
  // (0: none) ends the sheet. CheckRunNumbers refuses values it cannot use.
  std::string FitName;
  std::int64_t FitZone = 0;
  std::string FitModel;
  std::string FitPer;
  std::int64_t FitMaxResidual = 0;

  // One SIMA file per 大字 (or 大字 and 小字) beside SimaName instead of SimaName itself (the
  // settings key 分割=大字|小字). SplitRefused holds a settings text that is neither.
  SplitBy Split = SplitBy::kNone;
  std::string SplitRefused;

  // Remove the SIMA files an earlier split or sheet-folder run wrote that this run does not
  // write again (the settings key 前回のファイル削除); they are named either way.
  bool RemoveEarlier = false;

  // Read every SIMA file back before it is put in place and compare it with the tables it was
  // written from (the settings key 検証); a difference ends the run.
  bool Verify = false;

  // The run as a GeoPackage for a GIS: written where GeoPackageName says, else (with GeoPackage,
  // the settings key) beside the SIMA file as "<its name>.gpkg"; else not at all.
  bool GeoPackage = false;
  std::string GeoPackageName;
  // The tables as the three MIF/MID pairs Zelko reads: the parcels in MifName (a .mif), the
  // points beside it (MifLayerNames); empty: none.
  std::string MifName;

  bool operator==(const RunValues&) const = default;
};

// Throws ZelkoError, saying what is wrong, for a number the run cannot use.
void CheckRunNumbers(const RunValues& v);
// The join's rules of a run whose numbers passed CheckRunNumbers.
JoinRules RunJoinRules(const RunValues& v);

// The point listing's file name, or empty when none is to be written.
std::string ListingFile(const RunValues& v);
// The problem layer's file name (its .mif), or empty when none is asked for.
std::string ProblemLayerFile(const RunValues& v);
// The area table's file name, or empty when none is asked for.
std::string AreaTableFile(const RunValues& v);
// The fit report's file name ("<SIMA name>_fit.csv"), or empty without a fit.
std::string FitReportFile(const RunValues& v);
// Whether each 図郭 is fitted on its own (FitPer), once CheckRunNumbers has passed.
bool FitPerFrame(const RunValues& v);
// The GeoPackage's file name, or empty when none is asked for.
std::string GeoPackageFile(const RunValues& v);
// The picture's file name, or empty when none is asked for.
std::string ProblemPictureFile(const RunValues& v);

}  // namespace zelko
