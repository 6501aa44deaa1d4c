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

std::string RunReport(const ConvertResult& result, Language language) {
  if (!result.sheets.empty()) return SheetsReport(result, language);
  const RunSummary& s = result.summary;
  auto n = N;
  const std::string& log = result.log_name;
  std::string text;
  if (language == Language::kJapanese) {
    text += "筆 " + n(s.parcels) + " 件、筆界点 " + n(s.points) + " 点、図根点 " + n(s.controls) +
            " 点を読み、点レコード " + n(s.records) + " 件を書きました\n";
    text += "問題 " + n(result.problems) + " 件を " + log + " に記録しました" +
            (s.listing.empty() ? "" : "。点の一覧は " + s.listing + " です") + "\n";
    for (const std::string& name : s.not_opened) text += "開けなかった入力: " + name + "\n";
  } else {
    text += "read " + n(s.parcels) + " parcels, " + n(s.points) + " boundary points and " +
            n(s.controls) + " control points; wrote " + n(s.records) + " point records\n";
    text += n(result.problems) + (result.problems == 1 ? " problem" : " problems") + " logged in " +
            log + (s.listing.empty() ? "" : "; point listing in " + s.listing) + "\n";
    for (const std::string& name : s.not_opened) text += "input not opened: " + name + "\n";
  }
  text += SheetLines(s, language);
  return text;
}

}  // namespace zelko
