/*
 * Turns the result of a conversion into lines of Japanese or English text. RunReport is the way
 * in: a result with sheets goes whole to SheetsReport, while one without gets its counts and files
 * written there and then the optional lines. The helpers for those lines return an empty string
 * when there is nothing to tell, so callers append them untested, and otherwise end each line
 * themselves. Files are found by kind in the summary's own list, so whether a fit or an area table
 * is mentioned depends on its file being in that list.
 */
#include "app/run_report.h"

#include <cstdio>

#include "app/options_layout.h"
#include "platform/file_names.h"

namespace zelko {

namespace {

// A count as people read it, its thousands apart: "12,345".
std::string N(std::int32_t count) {
  std::string digits = std::to_string(count);
  // A minus sign is no digit to group: starting at 1 gives "-123,456", where counting from 0 would
  // give "-,123,456".
  const size_t first = digits.front() == '-' ? 1 : 0;
  // Works from the right, so an inserted comma leaves the places still to come where they were:
  // "1234567" becomes "1234,567" with `at` 7 and "1,234,567" with `at` 4, then the loop ends.
  for (size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

// An English count and its noun, one or more: "1 parcel", "2 parcels".
std::string E(std::int32_t count, std::string_view noun) {
  // Zero takes the plural, "0 parcels"; the ending is a bare "s", so a noun passed here must form
  // its plural that way.
  return N(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// The SIMA files of a split run named in the summary.
constexpr size_t kDistrictsShown = 10;

// Gives the first file of the kind, or null when the list has none. The pointer leads into the
// caller's vector and must not be kept past a change to it. A kind that occurs many times, as the
// district files do, needs a loop of its own.
const PlannedOutput* Find(const std::vector<PlannedOutput>& files, OutputKind kind) {
  for (const PlannedOutput& file : files)
    if (file.kind == kind) return &file;
  return nullptr;
}

// How the reader turns an option on: the command line's flag and settings key, or the options
// dialog's check box of that name. The Japanese is followed by its particle with no blank.
std::string HowTo(ReportFor reader, Language language, std::string_view flag,
                  std::string_view key, std::string_view box) {
  const bool ja = language == Language::kJapanese;
  if (reader == ReportFor::kWindow) {
    // The caption comes from the dialog's layout table, looked up by the box's name, so a box with
    // a new caption is named by it here too.
    const std::string caption = kOptionsLayout[OptionsLayoutIndex(box)].caption;
    return ja ? "「設定」の「" + caption + "」" : "the box " + caption + " under 設定";
  }
  // The Japanese text carries its own blank after "=1", since the caller puts the particle
  // straight after it; the window's form closes with a bracket and has none.
  return ja ? std::string(flag) + "、設定の " + std::string(key) + "=1 "
            : std::string(flag) + ", or " + std::string(key) + "=1 in the settings";
}

// What only a registry map sheet has to tell: its coordinate system and what was left out.
std::string SheetLines(const RunSummary& s, Language language, ReportFor reader) {
  std::string text;
  const bool ja = language == Language::kJapanese;
  // The datum is told only inside the coordinate system's line: without a system it is not
  // mentioned, even when set.
  if (!s.coord_system.empty())
    text += (ja ? "座標系: " : "coordinate system: ") + s.coord_system +
            (s.datum.empty() ? "" : (ja ? "（測地系判別: " : " (測地系判別: ") + s.datum +
                                        (ja ? "）" : ")")) +
            "\n";
  if (s.outside_left_out > 0) {
    const std::string how =
        HowTo(reader, language, "--keep-outside", "地区外出力", "KeepOutsideBox");
    text += ja ? "地区外・別図の筆 " + N(s.outside_left_out) + " 件は出力しませんでした（" + how +
                     "で出力します）\n"
               : E(s.outside_left_out, "parcel") +
                     " outside the district (地区外, 別図) left out (" + how + ", keeps them)\n";
  }
  if (s.left_out_points > 0)
    text += ja ? "地区外・別図の筆だけが使う筆界点 " + N(s.left_out_points) +
                     " 点（使われなかった筆界点には数えません）\n"
               : E(s.left_out_points, "boundary point") +
                     " used only by the parcels left out (not counted unused)\n";
  if (s.parcels_left_out > 0)
    text +=
        ja ? "形状を組めない筆 " + N(s.parcels_left_out) + " 件は出力しませんでした（ログを参照）\n"
           : E(s.parcels_left_out, "parcel") +
                 " whose outline could not be built left out (see the log)\n";
  return text;
}

// The files of a run as the summary names them: the SIMA file or the first ten district files
// (a city's thousand would fill the screen; the command line prints every one on standard
// output), then the log and the rest, each after its label.
std::string FilesText(const RunSummary& s, Language language, bool with_listing) {
  const bool ja = language == Language::kJapanese;
  const char* const comma = ja ? "、" : ", ";
  std::string text = "SIMA ";
  if (const PlannedOutput* sima = Find(s.files, OutputKind::kSima)) text += sima->path;
  size_t districts = 0;
  for (const PlannedOutput& file : s.files) {
    if (file.kind != OutputKind::kDistrictSima) continue;
    // Counting goes on past the limit, since the remainder is worked out from it: 13 district
    // files give ten names and "and 3 more".
    if (++districts > kDistrictsShown) continue;
    text += (districts > 1 ? comma : "") + file.path +
            (ja ? "（筆 " + N(file.parcels) + " 件）" : " (" + E(file.parcels, "parcel") + ")");
  }
  if (districts > kDistrictsShown) {
    const std::string more = N(static_cast<std::int32_t>(districts - kDistrictsShown));
    text += ja ? " ほか " + more + " ファイル" : " and " + more + " more";
  }
  struct Label {
    OutputKind kind;
    const char* ja;
    const char* en;
  };
  // The order of the rows is the order in the summary. A kind with no file in the list is passed
  // over, and a new kind of output is named only once it has a row here.
  static constexpr Label kLabels[] = {
      {OutputKind::kErrorLog, "ログ", "log"},
      {OutputKind::kPointListing, "点の一覧", "point listing"},
      {OutputKind::kProblemLayer, "問題レイヤー", "problem layer"},
      {OutputKind::kProblemPicture, "問題図", "picture"},
      {OutputKind::kAreaTable, "面積表", "area table"},
      {OutputKind::kFitReport, "共通点の残差", "fit report"},
      {OutputKind::kGeoPackage, "GeoPackage", "GeoPackage"},
      {OutputKind::kMifLayers, "MIF/MID", "MIF/MID"},
  };
  for (const Label& label : kLabels) {
    // SheetsReport passes false and names the listing itself, once after the totals, rather than
    // on the line of each sheet.
    if (label.kind == OutputKind::kPointListing && !with_listing) continue;
    if (const PlannedOutput* file = Find(s.files, label.kind))
      text += comma + std::string(ja ? label.ja : label.en) + " " + file->path;
  }
  return text;
}

// SIMA files an earlier run left where this one wrote, which it did not write again.
std::string EarlierLine(const RunSummary& s, Language language, ReportFor reader) {
  if (s.earlier.empty()) return "";
  std::string names;
  const bool ja = language == Language::kJapanese;
  for (size_t i = 0; i < s.earlier.size() && i < kDistrictsShown; ++i)
    names += (i > 0 ? (ja ? "、" : ", ") : "") + s.earlier[i];
  if (s.earlier.size() > kDistrictsShown) {
    const std::string more = N(static_cast<std::int32_t>(s.earlier.size() - kDistrictsShown));
    names += ja ? " ほか " + more + " ファイル" : " and " + more + " more";
  }
  // Files already removed need no advice; the hint on removing them is built only for those still
  // there.
  if (s.earlier_removed)
    return ja ? "前回の実行が書き、今回は書かなかったファイルを消しました: " + names + "\n"
              : "removed the files an earlier run wrote and this one did not: " + names + "\n";
  const std::string how =
      HowTo(reader, language, "--remove-earlier", "前回のファイル削除", "RemoveEarlierBox");
  return ja ? "前回の実行が書き、今回は書かなかったファイルが残っています: " + names + "（" +
                  how + "で消します）\n"
            : "files an earlier run wrote and this one did not are still there: " + names +
                  " (" + how + ", removes them)\n";
}

// The SIMA files read back and found as written (--verify).
std::string VerifiedLine(std::int32_t verified, Language language) {
  // With no file read back there is no line at all, rather than one that reports zero files.
  if (verified == 0) return "";
  return language == Language::kJapanese
             ? "検証: SIMA ファイル " + N(verified) + " 個を読み返し、どれも書いた表のとおりでした\n"
             : "verified: read back " + E(verified, "SIMA file") +
                   ", every point and corner as the tables say\n";
}

// Placed by common points: how many groups, how well, and where the residuals are.
std::string FitLine(const RunSummary& s, Language language, const char* indent = "") {
  // The report's entry in the file list is the sign that a fit was made; its path is needed in the
  // text as well.
  const PlannedOutput* report = Find(s.files, OutputKind::kFitReport);
  if (report == nullptr) return "";
  char rmse[32];
  // Three decimals of a metre, so 0.01234 reads "0.012"; snprintf cuts a longer text to the buffer
  // and still ends it with a zero byte.
  std::snprintf(rmse, sizeof rmse, "%.3f", s.worst_rmse);
  const std::string unmatched = N(s.fit_unmatched);
  if (language == Language::kJapanese)
    return indent + std::string("共通点で公共座標に合わせました: ") + N(s.fitted_groups) + " 単位、最大 RMSE " + rmse +
           " m（残差は " + report->path + "）" +
           (s.fit_unmatched > 0 ? "。地図に同名の点がない共通点 " + unmatched + " 点" : "") +
           "\n";
  return indent + std::string("placed by common points: ") + E(s.fitted_groups, "group") +
         " (図郭, or the whole), worst RMSE " + rmse + " m (residuals in " + report->path + ")" +
         (s.fit_unmatched > 0
              ? "; " + E(s.fit_unmatched, "common point") + " named no point of the map"
              : "") +
         "\n";
}

std::string AreaLine(const RunSummary& s, Language language) {
  if (Find(s.files, OutputKind::kAreaTable) == nullptr) return "";
  // The count of parcels digitised from a map appears only above zero, while the other four are
  // given even at 0.
  const bool from_map = s.areas.from_map > 0;
  if (language == Language::kJapanese)
    return "面積表: OK " + N(s.areas.ok) + "、超過 " + N(s.areas.over) + "、登記なし " +
           N(s.areas.unregistered) + "、区分なし " + N(s.areas.unclassed) +
           (from_map ? "、図上測量（判定なし） " + N(s.areas.from_map) : "") + "\n";
  return "area table: " + N(s.areas.ok) + " OK, " + N(s.areas.over) +
         " over the tolerance (超過), " + N(s.areas.unregistered) +
         " without a registered area (登記なし), " + N(s.areas.unclassed) +
         " without an accuracy class (区分なし)" +
         (from_map ? ", " + N(s.areas.from_map) + " digitised from a map, not judged (図上測量)"
                   : "") +
         "\n";
}

// A zip of several sheets: a line per sheet with the files it wrote, then the totals. The point
// listing is one file, the last sheet's: it is named once.
std::string SheetsReport(const ConvertResult& result, Language language, ReportFor reader) {
  std::string text;
  const bool ja = language == Language::kJapanese;
  const PlannedOutput* listing = nullptr;
  for (const SheetResult& sheet : result.sheets) {
    const RunSummary& s = sheet.summary;
    // A sheet that failed gets this one line and is passed over, here and in the counts of local
    // sheets and verified files below. It still counts in the total of sheets, which is the size
    // of the whole list.
    if (!sheet.ok) {
      text += sheet.name + (ja ? ": 変換できませんでした\n" : ": not converted\n");
      continue;
    }
    // Each converted sheet with a listing replaces the one before, which leaves the last of them
    // when the loop ends.
    if (const PlannedOutput* l = Find(s.files, OutputKind::kPointListing)) listing = l;
    if (ja)
      text += sheet.name + ": 筆 " + N(s.parcels) + " 件、点レコード " + N(s.records) +
              " 件、問題 " + N(sheet.problems) + " 件 → " + FilesText(s, language, false) + "\n";
    else
      text += sheet.name + ": " + E(s.parcels, "parcel") + ", " + E(s.records, "point record") +
              ", " + E(sheet.problems, "problem") + " -> " + FilesText(s, language, false) + "\n";
    text += FitLine(s, language, "  ");
  }
  const RunSummary& t = result.summary;
  if (ja)
    text += "合計: 図葉 " + N(static_cast<std::int32_t>(result.sheets.size())) + " 枚、筆 " +
            N(t.parcels) + " 件、筆界点 " + N(t.points) + " 点、基準点 " + N(t.controls) +
            " 点、点レコード " + N(t.records) + " 件、問題 " + N(result.problems) + " 件\n";
  else
    text += "total: " + E(static_cast<std::int32_t>(result.sheets.size()), "sheet") + ", " +
            E(t.parcels, "parcel") + ", " + E(t.points, "boundary point") + ", " +
            E(t.controls, "control point") + ", " + E(t.records, "point record") + ", " +
            E(result.problems, "problem") + "\n";
  std::int32_t local = 0;
  for (const SheetResult& sheet : result.sheets)
    if (sheet.ok && sheet.summary.coord_system == "任意座標系") ++local;
  if (local > 0)
    text += ja ? "任意座標系の図葉 " + N(local) + " 枚（座標は公共座標ではありません）\n"
               : E(local, "sheet") + " in 任意座標系 (local coordinates, not the plane system)\n";
  if (listing != nullptr)
    text += (ja ? "点の一覧（zip の最後の図葉のもの） " : "point listing (of the zip's last sheet) ") +
            listing->path + "\n";
  if (const PlannedOutput* report = Find(t.files, OutputKind::kSheetsReport))
    text += (ja ? "図葉ごとの結果 " : "run report ") + report->path + "\n";
  std::int32_t verified = 0;
  for (const SheetResult& sheet : result.sheets) verified += sheet.ok ? sheet.summary.verified : 0;
  text += VerifiedLine(verified, language);
  text += EarlierLine(t, language, reader);
  if (t.outside_left_out > 0 || t.parcels_left_out > 0) {
    // Only the three counts are copied, so SheetLines tells what was left out and prints no
    // coordinate system, which can differ from sheet to sheet.
    RunSummary left;
    left.outside_left_out = t.outside_left_out;
    left.parcels_left_out = t.parcels_left_out;
    left.left_out_points = t.left_out_points;
    text += SheetLines(left, language, reader);
  }
  return text;
}

}  // namespace

std::string RunReport(const ConvertResult& result, Language language, ReportFor reader) {
  if (!result.sheets.empty()) return SheetsReport(result, language, reader);
  const RunSummary& s = result.summary;
  // The records written are split into corner points and the rest, so 120 records with 100 of them
  // corners leave 20 control points. This is the number written, while s.controls is the number
  // read.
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
    // A single run has no later line for the point listing, so FilesText is asked to name it here.
    text += "書いたファイル: " + FilesText(s, language, true) + "\n";
  } else {
    text += "read " + E(s.parcels, "parcel") + ", " + E(s.points, "boundary point") + " and " +
            E(s.controls, "control point") + "\n";
    text += "wrote " + E(s.records, "point record") + ": " + E(s.corner_records, "corner point") +
            " + " + E(controls_written, "control point") + "\n";
    text += "problems: " + E(s.near_corners, "corner") + " joined within the tolerance (at " +
            E(s.near_positions, "position") + "), " + E(s.missing_corners, "corner") +
            " without a point (at " + E(s.missing_positions, "position") + "), " +
            E(s.unused_points, "boundary point") + " unused; " + E(result.problems, "log line") +
            "\n";
    text += "files: " + FilesText(s, language, true) + "\n";
  }
  // The order of these calls is the order of the lines. Each adds whole lines or nothing, so one
  // can be moved without touching the others.
  text += EarlierLine(s, language, reader);
  text += AreaLine(s, language);
  text += FitLine(s, language);
  text += VerifiedLine(s.verified, language);
  text += SheetLines(s, language, reader);
  return text;
}

}  // namespace zelko
