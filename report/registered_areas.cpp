/*
 * Turns a CSV of areas into rows and an index from a text key to a row's place among them. Read
 * and Find build their keys with the same function, from the columns the file turned out to have,
 * so a lot meets its row only if both sides fill the key alike. Find also marks the row it hits,
 * and LogRowsWithoutLot reports the unmarked ones, so it belongs after the last Find. A fault of
 * the whole file throws; a fault of one row is logged and the row skipped.
 */
#include "report/registered_areas.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "platform/csv_fields.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/number_text.h"
#include "platform/text_reader.h"
#include "report/area_table.h"
#include "tables/log_fields.h"

namespace zelko {
namespace {

// Between the parts of a key: no byte of a Shift-JIS text.
constexpr char kApart = '\x1f';

}  // namespace

RegisteredAreas RegisteredAreas::Read(FileSystem& files, const std::string& path, ErrorLog& log) {
  std::unique_ptr<ByteSource> source = files.OpenForReading(path);
  if (!source) throw MakeIoError(IoOp::kRead, path, errno);
  TextReader reader;
  reader.Open(std::move(source), path);
  constexpr size_t kLongestLine = 1 << 16;
  // A line over the limit is not parsed in part: LineCut ends the read with an error below.
  reader.LimitLines(kLongestLine);

  RegisteredAreas areas;
  areas.file_ = FileNameToCp932(path);
  // Exceptions carry UTF-8 and log fields Shift-JIS, so the name is kept in both.
  const std::string place = Cp932ToUtf8(areas.file_);
  UndeclaredEncoding encoding;
  int lot_column = -1, area_column = -1;
  int column_of[kColumns];
  // -1 marks a column the file does not have.
  std::fill(std::begin(column_of), std::end(column_of), -1);
  const std::string cant_read = Utf8ToCp932("登記地積の行を読めません");
  for (std::int32_t line_number = 1; !reader.Eof(); ++line_number) {
    std::string line(reader.NextLine());
    if (reader.LineCut())
      throw ZelkoError(place + " " + std::to_string(line_number) + "行: 行が長すぎます");
    // Left in place, the mark would be part of the first column's name, which would then match
    // none.
    if (line_number == 1 && line.starts_with("\xEF\xBB\xBF")) {  // a BOM: UTF-8
      line.erase(0, 3);
      encoding.Know(UndeclaredEncoding::Found::kUtf8);
    }
    // Converted before the split, so that fields, keys and log texts are Shift-JIS from here on.
    if (encoding.See(line) == UndeclaredEncoding::Found::kUtf8) line = Utf8ToCp932Lossy(line);
    std::vector<std::string> fields = CsvFields(line);
    if (line_number == 1) {
      static const char* const kNames[kColumns] = {"大字コード", "丁目コード", "小字コード", "予備コード",
                                                   "大字名",     "丁目名",     "小字名"};
      // Columns may stand in any order and unknown ones are passed over; of two with the same
      // name, the later counts.
      for (size_t f = 0; f < fields.size(); ++f) {
        const std::string name = Cp932ToUtf8(Trim(fields[f]));
        if (name == "地番") lot_column = static_cast<int>(f);
        if (name == "地積") area_column = static_cast<int>(f);
        for (int c = 0; c < kColumns; ++c)
          if (name == kNames[c]) column_of[c] = static_cast<int>(f);
      }
      if (lot_column < 0 || area_column < 0)
        throw ZelkoError(place + ": 1 行目に列名「地番」と「地積」が要ります（登記地積のファイル）");
      // Key reads these flags, so they must be set before the first data row.
      for (int c = 0; c < kColumns; ++c) areas.has_[c] = column_of[c] >= 0;
      continue;
    }
    // A blank line is skipped but still counted, which keeps the logged line numbers true to the
    // file.
    if (Trim(line).empty()) continue;
    // A short row's missing fields are empty.
    auto field = [&](int column) {
      const auto at = static_cast<size_t>(column);
      return column < 0 || at >= fields.size() ? std::string_view() : Trim(fields[at]);
    };
    const std::string lot(field(lot_column));
    auto refuse = [&](const std::string& why) {
      log.LogError(cant_read, PlaceField(areas.file_, line_number), Utf8ToCp932("地番：") + lot, "",
                   "", why);
    };
    // An empty code stays 0 and so matches a lot whose code is 0.
    std::int32_t codes[4] = {};
    bool readable = true;
    // Stops at the first bad code, so a row is logged once however many of its codes are bad.
    for (int c = kOaza; c <= kSpare && readable; ++c) {
      const std::string_view text = field(column_of[c]);
      if (!text.empty() && !ParseInt(text, codes[c])) {
        refuse(Utf8ToCp932("コード「") + std::string(text) + Utf8ToCp932("」が整数ではありません"));
        readable = false;
      }
    }
    if (!readable) continue;
    const std::string_view area = field(area_column);
    // The number is only tested here; the row keeps the text as written.
    if (!ParseRegisteredArea(area)) {
      refuse(Utf8ToCp932("地積「") + std::string(area) + Utf8ToCp932("」が数値ではありません"));
      continue;
    }
    const std::string names[3] = {std::string(field(column_of[kOazaName])),
                                  std::string(field(column_of[kChomeName])),
                                  std::string(field(column_of[kKoazaName]))};
    const std::string key = areas.Key(codes, {&names[0], &names[1], &names[2]}, lot);
    if (areas.by_key_.contains(key)) {
      log.LogError(Utf8ToCp932("登記地積の行が同じ筆にもう一つあります（先の行を使います）"),
                   PlaceField(areas.file_, line_number), Utf8ToCp932("地番：") + lot, "", "", "");
      continue;
    }
    // The index is taken before the push, when the size is the place the new row will get.
    areas.by_key_.emplace(key, areas.rows_.size());
    areas.rows_.push_back({std::string(area), lot, line_number, false});
  }
  return areas;
}

// A column the file lacks adds nothing but its separator, on both sides alike. With only 大字コード
// present, code 3 and lot 12-1 give "3", seven separators and "12-1". The separators keep codes 1
// and 23 from reading like 12 and 3. A file without district columns is keyed by lot number alone,
// so equal lot numbers of two districts fall on one row.
std::string RegisteredAreas::Key(const std::int32_t (&codes)[4],
                                 const std::string* const (&names)[3],
                                 std::string_view lot) const {
  std::string key;
  for (int c = kOaza; c <= kSpare; ++c) {
    if (has_[c]) AppendInt(key, codes[c]);
    key += kApart;
  }
  for (int n = 0; n < 3; ++n) {
    // Relies on the three name columns following each other in Column in the order of `names`.
    if (has_[kOazaName + n]) key += Trim(*names[n]);
    key += kApart;
  }
  key += Trim(lot);
  return key;
}

const std::string* RegisteredAreas::Find(std::int32_t oaza, std::int32_t koaza,
                                         const DistrictDetails& details, std::string_view lot) {
  // In the order of Column, with chome between oaza and koaza, not in the order of the parameters.
  const std::int32_t codes[4] = {oaza, details.chome, koaza, details.spare};
  const std::string key =
      Key(codes, {&details.oaza_name, &details.chome_name, &details.koaza_name}, lot);
  const auto it = by_key_.find(key);
  if (it == by_key_.end()) return nullptr;
  Row& row = rows_[it->second];
  row.found = true;
  // Rows are added only in Read, so the pointer is not moved by later lookups.
  return &row.area;
}

void RegisteredAreas::LogRowsWithoutLot(ErrorLog& log) const {
  for (const Row& row : rows_)
    if (!row.found)
      log.LogError(Utf8ToCp932("登記地積の行に合う筆がありません"), PlaceField(file_, row.line),
                   Utf8ToCp932("地番：") + row.lot, "", "", "");
}

}  // namespace zelko
