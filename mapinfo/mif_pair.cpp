#include "mapinfo/mif_pair.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "mapinfo/mif_text.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/numbers.h"
#include "tables/name_pool.h"

namespace zelko {
namespace {

// Case-insensitive test of an ASCII keyword at the start of an already trimmed line.
bool StartsWithKeyword(std::string_view line, std::string_view upper_keyword) {
  if (line.size() < upper_keyword.size()) return false;
  for (size_t i = 0; i < upper_keyword.size(); ++i) {
    char c = line[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper_keyword[i]) return false;
  }
  return true;
}

// The rest of a "CoordSys" line is a longitude/latitude system: "Earth Projection 1, …".
bool IsLongitudeLatitude(std::string_view rest) {
  std::string text(rest);
  UpperAscii(text);
  std::string_view t = text, token;
  CutToken(t, token);
  if (token != "EARTH") return false;
  CutToken(t, token);
  if (token != "PROJECTION") return false;
  CutToken(t, token);
  return token == "1" || token.starts_with("1,");
}

// The kinds of MapInfo object, each of which has a row in the .mid. Asked of every line between
// objects (a city's Pen, Brush and Symbol lines among them), so it makes no string.
bool IsObjectKeyword(std::string_view line) {
  static constexpr std::string_view kObjects[] = {
      "POINT", "LINE",      "PLINE",   "REGION",     "ARC",        "TEXT",
      "RECT",  "ROUNDRECT", "ELLIPSE", "MULTIPOINT", "COLLECTION", "NONE"};
  size_t n = 0;
  while (n < line.size() && line[n] != ' ' && line[n] != '\t') ++n;
  for (std::string_view k : kObjects) {
    if (k.size() != n) continue;
    size_t i = 0;
    while (i < n && (line[i] & ~0x20) == k[i]) ++i;
    if (i == n) return true;
  }
  return false;
}

// The next field of a MID row as MapInfo writes it: a field that begins with a double quote runs
// to its closing quote, a delimiter inside belongs to it, and a doubled quote inside is one quote
// (the field is then spelled out in `unquoted`). `more` tells whether a delimiter followed.
// False for a quote left open at the end of the row.
bool CutMidField(std::string_view& line, std::string_view& field, std::string& unquoted,
                 char delimiter, bool& more) {
  if (line.empty() || line.front() != '"') {
    const size_t at = line.find(delimiter);
    more = at != std::string_view::npos;
    field = line.substr(0, at);
    line.remove_prefix(more ? at + 1 : line.size());
    return true;
  }
  size_t i = 1;
  bool doubled = false;
  for (;;) {
    const size_t quote = line.find('"', i);
    if (quote == std::string_view::npos) return false;
    if (quote + 1 < line.size() && line[quote + 1] == '"') {
      doubled = true;
      i = quote + 2;
      continue;
    }
    i = quote;
    break;
  }
  field = line.substr(1, i - 1);
  if (doubled) {
    unquoted.clear();
    for (size_t k = 0; k < field.size(); ++k) {
      unquoted += field[k];
      if (field[k] == '"') ++k;  // the second of a pair
    }
    field = unquoted;
  }
  // Anything between the closing quote and the delimiter is no writer's; it is passed over.
  const size_t at = line.find(delimiter, i + 1);
  more = at != std::string_view::npos;
  line.remove_prefix(more ? at + 1 : line.size());
  return true;
}

}  // namespace

std::string MifName(std::string_view name) {
  return ChangeFileExt(name, ".mif");
}
std::string MidName(std::string_view name) {
  return ChangeFileExt(name, ".mid");
}

std::int32_t RecordsFor(std::int64_t bytes, std::int64_t per_record) {
  if (bytes <= 0) return 0;
  return static_cast<std::int32_t>(std::min<std::int64_t>(bytes / per_record, INT32_MAX / 2));
}

ConversionError AtPlace(const ConversionError& e, const std::string& place) {
  return ConversionError(std::string(e.what()) + "（" + place + "）");
}

std::string MifPairReader::MifPlace() const {
  return MifName(name_) + " " + std::to_string(line_count_) + "行";
}

std::string MifPairReader::MidPlace() const {
  return MidName(name_) + " " + std::to_string(row_count_) + "行";
}

std::optional<MifPairInput> OpenMifPair(FileSystem& files, const std::string& name) {
  if (name.empty()) return std::nullopt;
  auto open = [&files](const std::string& file) {
    const std::string path = WithExistingExtensionCase(file);
    std::unique_ptr<ByteSource> source = files.OpenForReading(path);
    if (!source) throw MakeIoError(IoOp::kRead, path, errno);
    return source;
  };
  MifPairInput pair{name, open(MifName(name)), {}};
  pair.mid = open(MidName(name));
  return pair;
}

MifPairReader::MifPairReader(std::string_view keyword, const MifColumns& columns, MifPairInput pair,
                             ErrorLog& log, RunObserver* observer)
    : keyword_(keyword),
      columns_(columns),
      direct_(std::in_place, log, observer),
      messages_(*direct_) {
  Open(std::move(pair));
}

MifPairReader::MifPairReader(std::string_view keyword, const MifColumns& columns, MifPairInput pair,
                             ReaderMessages& messages)
    : keyword_(keyword), columns_(columns), messages_(messages) {
  Open(std::move(pair));
}

void MifPairReader::Open(MifPairInput pair) {
  name_ = std::move(pair.name);
  log_name_ = FileNameToCp932(name_);
  mif_.Open(std::move(pair.mif), MifName(name_));
  mid_.Open(std::move(pair.mid), MidName(name_));
  mif_.LimitLines(kLongestLine);
  mid_.LimitLines(kLongestLine);
}

std::string_view MifPairReader::NextMifLine() {
  if (line_count_ < INT32_MAX) ++line_count_;
  std::string_view line = mif_.NextLine();
  if (mif_.LineCut()) throw ConversionError("行が長すぎます（16 MB まで）（" + MifPlace() + "）");
  return line;
}

bool MifPairReader::NextObject() {
  static constexpr std::string_view kColumns = "COLUMNS";
  static constexpr std::string_view kDelimiter = "DELIMITER";
  static constexpr std::string_view kCharset = "CHARSET";
  static constexpr std::string_view kCoordSys = "COORDSYS";
  while (!mif_.Eof()) {
    std::string_view trimmed = Trim(NextMifLine());
    // The parts of a Collection (a Region, a Pline, a Multipoint) belong to it: no rows of their
    // own, and no object of this reader's either.
    if (collection_parts_ > 0 && IsObjectKeyword(trimmed)) {
      --collection_parts_;
      continue;
    }
    if (StartsWithKeyword(trimmed, keyword_)) {
      ++row_count_;
      object_text_.assign(trimmed.substr(keyword_.size()));
      UpperAscii(object_text_);
      if (++object_count_ == 1) {
        for (int c = 0; c < 3; ++c) {
          if (column_no_[c] != -1) continue;
          messages_.Log(Utf8ToCp932(columns_.missing[c]), log_name_);
          NoticeMissingColumn(columns_.names[c]);
        }
      }
      return true;
    }
    if (IsObjectKeyword(trimmed)) {  // an object this reader does not convert
      ++row_count_;
      NextMidRow();
      if (StartsWithKeyword(trimmed, "COLLECTION"))
        collection_parts_ = std::max(0, ReadInt(trimmed.substr(10)));
      continue;
    }
    if (StartsWithKeyword(trimmed, kColumns))
      ReadColumns(trimmed.substr(kColumns.size()));
    else if (StartsWithKeyword(trimmed, kDelimiter))
      delimiter_ = ParseDelimiter(trimmed.substr(kDelimiter.size()));
    else if (StartsWithKeyword(trimmed, kCharset))
      charset_.Declare(trimmed.substr(kCharset.size()));
    else if (StartsWithKeyword(trimmed, kCoordSys)) {
      longitude_latitude_ = IsLongitudeLatitude(trimmed.substr(kCoordSys.size()));
      coord_sys_.assign(trimmed);
    }
  }
  // Rows left over, or missing: every name and attribute after the first gap would belong to
  // another object.
  std::int64_t rows = mid_rows_;
  while (!mid_.Eof()) {
    mid_.NextLine();
    ++rows;
  }
  mif_.Close();
  mid_.Close();
  Finish();
  if (rows != row_count_)
    throw ConversionError(MidName(name_) + ": " + std::to_string(rows) + " 行 / " + MifName(name_) +
                          ": " + std::to_string(row_count_) + " 図形");
  return false;
}

void MifPairReader::ToSjis(std::string& text, bool mid_row) {
  if (!charset_.ReadsAsUtf8(text)) return;
  if (charset_.FoundUtf8() && !IsValidUtf8(text))
    throw ConversionError("Charset の宣言がなく UTF-8 として読んでいるファイルに、UTF-8 でない文字が"
                          "あります。MIF の Charset 行で文字コードを宣言してください（" +
                          (mid_row ? MidPlace() : MifPlace()) + "）");
  text = Utf8ToCp932Lossy(text, &replaced_);
}

void MifPairReader::NoticeMissingColumn(std::string_view name) {
  std::string has;
  for (const std::string& column : column_names_) has += (has.empty() ? "" : ", ") + column;
  messages_.Notice(
      Cp932ToUtf8(log_name_) + ": 列「" + Cp932ToUtf8(name) + "」がありません（" +
      (has.empty() ? std::string("列の定義がありません") : "このファイルの列: " + has) + "）");
}

void MifPairReader::Finish() {
  const std::string file = Cp932ToUtf8(log_name_);
  if (charset_.FoundUtf8())
    messages_.Notice(file + ": Charset の宣言がありませんが、文字が UTF-8 なので UTF-8 として"
                            "読みました");
  if (replaced_ > 0)
    messages_.Notice(file + ": Shift-JIS にない文字 " + std::to_string(replaced_) +
                     " 個を「?」にしました");
  if (longitude_latitude_ && coordinates_ > 0 && all_within_degrees_)
    messages_.Notice(file +
                     ": 座標が経緯度（度）のようです。SIMA には平面直角座標系の座標が必要です");
}

void MifPairReader::MatchColumn(std::string_view column_name, std::int32_t number) {
  for (int c = 0; c < 3; ++c) {
    if (column_name == columns_.names[c]) {
      column_no_[c] = number;
      return;
    }
  }
  for (int e = 0; e < 2; ++e) {
    if (!columns_.extra[e].empty() && column_name == columns_.extra[e]) {
      column_no_[3 + e] = number;
      return;
    }
  }
}

void MifPairReader::ReadColumns(std::string_view count_text) {
  column_count_ = ReadInt(count_text);
  column_names_.clear();
  for (std::int32_t j = 1; j <= column_count_; ++j) {
    if (mif_.Eof()) {
      // Every line read past the end is empty, and the last match wins: settle the rest at once
      // instead of reading a hostile count of missing lines one by one.
      MatchColumn("", column_count_);
      return;
    }
    std::string column_line(NextMifLine());
    ToSjis(column_line, false);
    std::string_view rest = column_line, name;
    CutToken(rest, name);
    MatchColumn(name, j);
    if (column_names_.size() < 50) column_names_.push_back(Cp932ToUtf8(name));
  }
}

std::string_view MifPairReader::NextMidRow() {
  if (mid_.Eof()) return {};
  ++mid_rows_;
  return mid_.NextLine();
}

int MifPairReader::ReadAttributes(std::array<AttrField, kMaxColumns>& fields) {
  std::string_view line = NextMidRow();
  if (column_count_ < 1) return 0;
  if (charset_.ReadsAsUtf8(line)) {
    mid_line_.assign(line);
    ToSjis(mid_line_, true);
    line = mid_line_;
  }

  // Which field each column takes: a field serves the first column (in setting order) that
  // bears its number, and only numbers within the column count are cut at all.
  struct Want {
    std::int32_t field;
    int column;
  };
  std::array<Want, kMaxColumns> wants;
  int n = 0;
  for (int c = 0; c < kMaxColumns; ++c) {
    std::int32_t f = column_no_[c];
    if (f < 1 || f > column_count_) continue;
    bool taken = false;
    for (int e = 0; e < n; ++e) taken = taken || wants[e].field == f;
    if (!taken) wants[n++] = {f, c};
  }
  for (int a = 1; a < n; ++a)  // at most five: insertion sort by field number
    for (int b = a; b > 0 && wants[b].field < wants[b - 1].field; --b)
      std::swap(wants[b], wants[b - 1]);

  std::string_view field;
  std::int32_t cut = 0;  // the row's fields cut so far
  bool ended = false;    // no further field in the row
  auto next = [&](std::string& unquoted) {
    bool more = false;
    if (!CutMidField(line, field, unquoted, delimiter_, more)) {
      if (mid_.LineCut()) throw ConversionError("行が長すぎます（16 MB まで）（" + MidPlace() + "）");
      throw ConversionError("引用符が閉じていません（" + MidPlace() + "）");
    }
    ++cut;
    ended = !more;
  };
  for (int w = 0; w < n; ++w) {
    // Fields past the end of the row are empty.
    field = {};
    while (cut < wants[w].field && !ended) next(unquoted_[static_cast<size_t>(w)]);
    if (cut < wants[w].field) field = {};
    // A row longer than is kept: a field the run uses must lie whole in what was kept, or be
    // longer than any text the run keeps of it.
    if (mid_.LineCut() && ended && field.size() < NamePool::kMaxName)
      throw ConversionError("行が長すぎます（16 MB まで）（" + MidPlace() + "）");
    fields[w] = {wants[w].column, field};
  }
  // A row with fewer fields than the Columns block has: its missing ones read empty (or carry
  // over, in a parcel file), which the log tells.
  while (cut < column_count_ && !ended) next(unquoted_.back());
  if (cut < column_count_ && !mid_.LineCut())
    messages_.Log({Utf8ToCp932("MID の行の項目が足りません"), Utf8ToCp932(MidPlace()), "", "",
                   "", Utf8ToCp932("項目 " + std::to_string(cut) + " / 列 " +
                                   std::to_string(column_count_))});
  return n;
}

}  // namespace zelko
