#include "app/run_report.h"

#include "platform/file_names.h"

namespace zelko {

namespace {

std::string N(std::int32_t count) {
  return std::to_string(count);
}

// What only a registry map sheet has to tell: its coordinate system and what was left out.
std::string SheetLines(const RunSummary& s, Language language) {
  std::string text;
  const bool ja = language == Language::kJapanese;
  if (!s.coord_system.empty())
    text += (ja ? "座標系: " : "coordinate system: ") + s.coord_system + "\n";
  if (s.outside_left_out > 0)
    text += ja ? "地区外・別図の筆 " + N(s.outside_left_out) +
                     " 件は出力しませんでした（--keep-outside、設定の 地区外出力=1 で出力します）\n"
               : N(s.outside_left_out) +
                     " parcels outside the district (地区外, 別図) left out (--keep-outside, or "
                     "地区外出力=1 in the settings, keeps them)\n";
  if (s.parcels_left_out > 0)
    text +=
        ja ? "形状を組めない筆 " + N(s.parcels_left_out) + " 件は出力しませんでした（ログを参照）\n"
           : N(s.parcels_left_out) +
                 " parcels whose outline could not be built left out (see the log)\n";
  return text;
}

// A zip of several sheets: a line per sheet, then the totals.
std::string SheetsReport(const ConvertResult& result, Language language) {
  std::string text;
  const bool ja = language == Language::kJapanese;
  for (const SheetResult& sheet : result.sheets) {
    const RunSummary& s = sheet.summary;
    if (!sheet.ok)
      text += sheet.name + (ja ? ": 変換できませんでした\n" : ": not converted\n");
    else if (ja)
      text += sheet.name + ": 筆 " + N(s.parcels) + " 件、点レコード " + N(s.records) +
              " 件、問題 " + N(sheet.problems) + " 件 → " + sheet.sima_name + "\n";
    else
      text += sheet.name + ": " + N(s.parcels) + " parcels, " + N(s.records) + " point records, " +
              N(sheet.problems) + " problems -> " + sheet.sima_name + "\n";
  }
  const RunSummary& t = result.summary;
  if (ja)
    text += "合計: 図葉 " + N(static_cast<std::int32_t>(result.sheets.size())) + " 枚、筆 " +
            N(t.parcels) + " 件、筆界点 " + N(t.points) + " 点、基準点 " + N(t.controls) +
            " 点、点レコード " + N(t.records) + " 件、問題 " + N(result.problems) + " 件\n";
  else
    text += "total: " + N(static_cast<std::int32_t>(result.sheets.size())) + " sheets, " +
            N(t.parcels) + " parcels, " + N(t.points) + " boundary points, " + N(t.controls) +
            " control points, " + N(t.records) + " point records, " + N(result.problems) +
            " problems\n";
  if (t.outside_left_out > 0 || t.parcels_left_out > 0) {
    RunSummary left;
    left.outside_left_out = t.outside_left_out;
    left.parcels_left_out = t.parcels_left_out;
    text += SheetLines(left, language);
  }
  return text;
}

}  // namespace

// The SIMA files of a split run named in the summary; a city's thousand would fill the screen
// (the command line prints every one on standard output).
constexpr size_t kDistrictsShown = 10;

std::string RunReport(const ConvertResult& result, Language language) {
  if (!result.sheets.empty()) return SheetsReport(result, language);
  const RunSummary& s = result.summary;
  const std::int32_t controls_written = s.records - s.corner_records;
  std::string text;
  if (language == Language::kJapanese) {
    text += "筆 " + N(s.parcels) + " 件、筆界点 " + N(s.points) + " 点、図根点 " + N(s.controls) +
            " 点を読みました\n";
    text += "点レコード " + N(s.records) + " 件を書きました（筆界の点 " + N(s.corner_records) +
            " + 図根点 " + N(controls_written) + "）\n";
    text += "問題: 許容距離内で結合した角 " + N(s.near_corners) + " 個（" + N(s.near_positions) +
            " 位置）、筆界点のない角 " + N(s.missing_corners) + " 個（" + N(s.missing_positions) +
            " 位置）、使われなかった筆界点 " + N(s.unused_points) + " 点。ログ " +
            N(result.problems) + " 行\n";
    text += "書いたファイル: SIMA " + s.sima;
    for (size_t i = 0; i < s.districts.size() && i < kDistrictsShown; ++i)
      text += (i > 0 ? "、" : "") + s.districts[i].sima_name + "（筆 " + N(s.districts[i].parcels) +
              " 件）";
    if (s.districts.size() > kDistrictsShown)
      text += " ほか " + N(static_cast<std::int32_t>(s.districts.size() - kDistrictsShown)) +
              " ファイル";
    text += "、ログ " + result.log_name;
    if (!s.listing.empty()) text += "、点の一覧 " + s.listing;
    if (!s.layer.empty()) text += "、問題レイヤー " + s.layer;
    if (!s.picture.empty()) text += "、問題図 " + s.picture;
    if (!s.area_table.empty()) text += "、面積表 " + s.area_table;
    text += "\n";
    if (!s.area_table.empty())
      text += "面積表: OK " + N(s.areas.ok) + "、超過 " + N(s.areas.over) + "、登記なし " +
              N(s.areas.unregistered) + "、区分なし " + N(s.areas.unclassed) + "\n";
  } else {
    text += "read " + N(s.parcels) + " parcels, " + N(s.points) + " boundary points and " +
            N(s.controls) + " control points\n";
    text += "wrote " + N(s.records) + " point records: " + N(s.corner_records) +
            " corner points + " + N(controls_written) + " control points\n";
    text += "problems: " + N(s.near_corners) + " corners joined within the tolerance (at " +
            N(s.near_positions) + " positions), " + N(s.missing_corners) +
            " corners without a point (at " + N(s.missing_positions) + " positions), " +
            N(s.unused_points) + " boundary points unused; " + N(result.problems) + " log lines\n";
    text += "files: SIMA " + s.sima;
    for (size_t i = 0; i < s.districts.size() && i < kDistrictsShown; ++i)
      text += (i > 0 ? ", " : "") + s.districts[i].sima_name + " (" + N(s.districts[i].parcels) +
              " parcels)";
    if (s.districts.size() > kDistrictsShown)
      text +=
          " and " + N(static_cast<std::int32_t>(s.districts.size() - kDistrictsShown)) + " more";
    text += ", log " + result.log_name;
    if (!s.listing.empty()) text += ", point listing " + s.listing;
    if (!s.layer.empty()) text += ", problem layer " + s.layer;
    if (!s.picture.empty()) text += ", picture " + s.picture;
    if (!s.area_table.empty()) text += ", area table " + s.area_table;
    text += "\n";
    if (!s.area_table.empty())
      text += "area table: " + N(s.areas.ok) + " OK, " + N(s.areas.over) +
              " over the tolerance (超過), " + N(s.areas.unregistered) +
              " without a registered area (登記なし), " + N(s.areas.unclassed) +
              " without an accuracy class (区分なし)\n";
  }
  text += SheetLines(s, language);
  return text;
}

}  // namespace zelko
