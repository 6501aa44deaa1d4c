/*
 * Writes one CSV row per sheet, pairing results and sheets by position, so both lists must be in
 * the same order. The finished file takes its place at `path` with the final Commit.
 */
#include "app/sheets_report.h"

#include "platform/csv_fields.h"
#include "platform/encoding.h"
#include "platform/file_names.h"
#include "platform/numbers.h"
#include "platform/text_writer.h"

namespace zelko {

std::string SheetsReportName(const std::string& folder) {
  const std::string name = "変換結果.csv";
  return folder.empty() ? name : JoinPath(folder, name);
}

void WriteSheetsReport(FileSystem& files, const std::string& path,
                       const std::vector<MapSheetRef>& sheets,
                       const std::vector<SheetResult>& results) {
  TextWriter out;
  out.CreateReplacing(files, path);
  out.WriteLine(Utf8ToCp932(
      "図葉,ファイル,座標系,測地系判別,筆,地区外・別図,問題,SIMAファイル,エラー"));
  std::string line;
  // The shorter list ends the loop: three results for five sheets give three rows.
  for (size_t i = 0; i < results.size() && i < sheets.size(); ++i) {
    const SheetResult& sheet = results[i];
    const RunSummary& s = sheet.summary;
    line.clear();
    AppendCsvField(line, FileNameToCp932(sheet.name));
    line += ',';
    AppendCsvField(line, FileNameToCp932(sheets[i].display));
    // The lossy conversion keeps a character that Shift-JIS lacks from ending the report.
    for (const std::string* text : {&s.coord_system, &s.datum}) {
      line += ',';
      AppendCsvField(line, Utf8ToCp932Lossy(*text));
    }
    for (std::int32_t count : {s.parcels, s.outside_left_out, sheet.problems}) {
      line += ',';
      // A failed sheet leaves its three counts empty, not 0; the commas still keep the later
      // columns in place.
      if (sheet.ok) AppendInt(line, count);
    }
    line += ',';
    // The sheet's SIMA file, or a split sheet's district files.
    std::string sima;
    // Several files share one field, as "a.sim;b.sim".
    for (const PlannedOutput& file : s.files)
      if (file.kind == OutputKind::kSima || file.kind == OutputKind::kDistrictSima)
        sima += (sima.empty() ? "" : ";") + FileNameToCp932(file.path);
    AppendCsvField(line, sima);
    line += ',';
    AppendCsvField(line, Utf8ToCp932Lossy(sheet.error));
    out.WriteLine(line);
  }
  out.Close();
  out.Commit();
}

}  // namespace zelko
