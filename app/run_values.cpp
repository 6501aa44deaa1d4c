/*
 * Works out the names of the files a run may write beside its SIMA file, and checks the run's
 * numbers. An empty name means that the file is not written. Where a file can be named outright,
 * that name goes before one built from SimaName, and nothing can be built while SimaName is empty.
 * CheckRunNumbers throws at the first value it refuses and has to come before RunJoinRules, which
 * narrows the numbers without looking at them.
 */
#include "app/run_values.h"

#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_names.h"

namespace zelko {

std::string ListingFile(const RunValues& v) {
  // Listing switched off wins even over a name given in ListingName.
  if (!v.Listing) return "";
  return v.ListingName.empty() ? PointListingName() : v.ListingName;
}

std::string ProblemLayerFile(const RunValues& v) {
  if (!v.ProblemLayerName.empty()) return ChangeFileExt(v.ProblemLayerName, ".mif");
  if (!v.ProblemLayer || v.SimaName.empty()) return "";
  // The extension goes before the suffix is added: "out.sim" gives "out_problems.mif".
  return ChangeFileExt(v.SimaName, "") + "_problems.mif";
}

std::string AreaTableFile(const RunValues& v) {
  if (!v.AreaTableName.empty()) return v.AreaTableName;
  if (!v.AreaTable || v.SimaName.empty()) return "";
  return ChangeFileExt(v.SimaName, "") + (v.AreaWorkbook ? "_面積.xlsx" : "_面積.csv");
}

std::string FitReportFile(const RunValues& v) {
  if (v.FitName.empty() || v.SimaName.empty()) return "";
  return ChangeFileExt(v.SimaName, "") + "_fit.csv";
}

bool FitPerFrame(const RunValues& v) {
  // Empty means per frame. The Japanese word is compared as Shift-JIS, the encoding FitPer is held
  // in.
  return v.FitPer.empty() || v.FitPer == "frame" || v.FitPer == Utf8ToCp932("図郭");
}

std::string GeoPackageFile(const RunValues& v) {
  if (!v.GeoPackageName.empty()) return v.GeoPackageName;
  if (!v.GeoPackage || v.SimaName.empty()) return "";
  return ChangeFileExt(v.SimaName, ".gpkg");
}

std::string ProblemPictureFile(const RunValues& v) {
  if (!v.ProblemPictureName.empty()) {
    // As the save dialogs add ".sim": a picture named without an extension is an .svg.
    const std::string& name = v.ProblemPictureName;
    const size_t dot = name.rfind('.');
    // A dot inside the folder's part is no extension: in "maps.v2/picture" the last dot is at 4,
    // within the folder's 7 characters, so ".svg" is added.
    return dot == std::string::npos || dot < ExtractFileDir(name).size() ? name + ".svg" : name;
  }
  if (!v.ProblemPicture || v.SimaName.empty()) return "";
  return ChangeFileExt(v.SimaName, "") + "_problems.svg";
}

void CheckRunNumbers(const RunValues& v) {
  // Tested before the range, which kNotANumber would fail too, but with a message quoting that
  // huge negative number.
  if (v.Tolerance == RunValues::kNotANumber)
    throw ZelkoError("許容距離が整数ではありません（設定ファイル）");
  if (v.Tolerance < 1 || v.Tolerance > 10000)
    throw ZelkoError("許容距離は 1 から 10000 mm までです（指定: " + std::to_string(v.Tolerance) +
                     "）");
  if (!v.SplitRefused.empty())
    throw ZelkoError("分割は 大字 か 小字 です（指定: " + v.SplitRefused + "）");
  if (!v.FitName.empty()) {
    if (v.FitZone == RunValues::kNotANumber || v.FitZone < 1 || v.FitZone > 19)
      throw ZelkoError("共通点の座標系の系は 1 から 19 までです。--fit-zone（設定の 共通点の系）で"
                       "指定してください");
    if (!v.FitModel.empty() && v.FitModel != "helmert" && v.FitModel != "affine")
      throw ZelkoError("変換モデルは helmert か affine です（指定: " + Cp932ToUtf8(v.FitModel) +
                       "）");
    if (!v.FitPer.empty() && !FitPerFrame(v) && v.FitPer != "sheet" &&
        v.FitPer != Utf8ToCp932("図葉"))
      throw ZelkoError("変換の単位は frame（図郭）か sheet（図葉）です（指定: " +
                       Cp932ToUtf8(v.FitPer) + "）");
    if (v.FitMaxResidual == RunValues::kNotANumber || v.FitMaxResidual < 0 ||
        v.FitMaxResidual > 1000000)
      throw ZelkoError("残差の上限は 0（なし）から 1000000 mm までです");
  }
  if (v.MaxCorners == RunValues::kNotANumber)
    throw ZelkoError("最大頂点数が整数ではありません（設定ファイル）");
  if (v.MaxCorners < 0 || v.MaxCorners > 1000000)
    throw ZelkoError("最大頂点数は 0（上限なし）から 1000000 までです（指定: " +
                     std::to_string(v.MaxCorners) + "）");
}

JoinRules RunJoinRules(const RunValues& v) {
  JoinRules rules;
  // The limits of 10000 here and 1000000 below fit 32 bits, so a checked value comes through
  // whole.
  rules.tolerance = static_cast<std::int32_t>(v.Tolerance);
  rules.max_corners = static_cast<std::int32_t>(v.MaxCorners);
  return rules;
}

}  // namespace zelko
