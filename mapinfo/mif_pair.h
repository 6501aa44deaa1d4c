// What the three MapInfo readers share: the MIF/MID pair, the .mif line loop with its COLUMNS
// block, the first-object messages and the cutting of attribute lines.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapinfo/mif_charset.h"
#include "mapinfo/reader_messages.h"
#include "platform/error_log.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/run_observer.h"
#include "platform/text_reader.h"

namespace zelko {

// The .mif and .mid names of a pair: the extension replaced by (or extended with) ".mif"/".mid".
std::string MifName(std::string_view name);
std::string MidName(std::string_view name);

// One reader's three column-name settings (Shift-JIS, compared byte for byte) and the log
// message for each one missing from the header; and two columns a run may want besides (the
// area table's), read where they are named and there, with no message otherwise.
struct MifColumns {
  std::array<std::string_view, 3> names;
  std::array<const char*, 3> missing;  // UTF-8
  std::array<std::string_view, 2> extra{};
};
inline constexpr int kMaxColumns = 5;

// About the fewest bytes a .mif gives a vertex ("12.345 -123.456" and its line end: plane
// coordinates in metres with their millimetres), a point object ("Point" and such a pair and
// the object's other lines) and a region, for tables sized once from a file's size. A file of
// shorter lines makes its table grow as before; longer ones leave room unused, which takes no
// memory.
inline constexpr std::int64_t kVertexLineBytes = 16;
inline constexpr std::int64_t kPointObjectBytes = 24;
// A region: its "Region" and count lines and a ring of three or more vertices.
inline constexpr std::int64_t kRegionObjectBytes = 64;
// The bytes of a table's names: never more than its .mid holds.
inline size_t NameBytesFor(std::int64_t mid_bytes) {
  return mid_bytes > 0 ? static_cast<size_t>(mid_bytes) : 0;
}

// `bytes` / `per_record` records, within what a table can index; none for an unknown size.
std::int32_t RecordsFor(std::int64_t bytes, std::int64_t per_record);

// The longest line of a .mif or .mid kept: a longer one is read past, and refused where the run
// would need what lies beyond (a text of a gigabyte takes no gigabyte of memory).
inline constexpr size_t kLongestLine = 16 << 20;

// The log's messages for a column a file lacks.
inline constexpr const char* kNoFieldPntX = "フィールド筆界点X座標値が未定義";
inline constexpr const char* kNoFieldPntY = "フィールド筆界点Y座標値が未定義";
inline constexpr const char* kNoFieldPntName = "フィールド筆界点名称が未定義";
inline constexpr const char* kNoFieldOaza = "フィールド筆界大字コードが未定義";
inline constexpr const char* kNoFieldKoaza = "フィールド筆界小字コードが未定義";
inline constexpr const char* kNoFieldLot = "フィールド筆界地番が未定義";

// An attribute field delivered to a column: which column (0 to 4, the extra ones after the three)
// and the field's text with its enclosing quotes removed.
struct AttrField {
  int column;
  std::string_view text;
};

// A pair to read: the name as the user gave it (messages and log lines name the files by it)
// and the bytes of its .mif and .mid.
struct MifPairInput {
  std::string name;
  std::unique_ptr<ByteSource> mif;
  std::unique_ptr<ByteSource> mid;
};

// Opens the pair `name` in `files`, each extension in the case the folder has it; nothing for an
// empty name, which names no input. Raises the IoError that names the .mif or .mid and the
// reason, when either cannot be opened.
std::optional<MifPairInput> OpenMifPair(FileSystem& files, const std::string& name);

// `e` with the place of its text added to its message.
ConversionError AtPlace(const ConversionError& e, const std::string& place);

class MifPairReader {
 public:
  // Reads `pair`. `keyword` is upper case ("POINT", "REGION"); the missing-column messages go
  // to `log`, what a person should know of the file (texts that Shift-JIS cannot hold,
  // coordinates in degrees) to `observer`'s notices.
  MifPairReader(std::string_view keyword, const MifColumns& columns, MifPairInput pair,
                ErrorLog& log, RunObserver* observer = nullptr);
  // The same messages to `messages` instead.
  MifPairReader(std::string_view keyword, const MifColumns& columns, MifPairInput pair,
                ReaderMessages& messages);
  MifPairReader(const MifPairReader&) = delete;
  MifPairReader& operator=(const MifPairReader&) = delete;

  // A position read from the file, in millimetres, for the check that the file holds degrees.
  void NoteCoordinate(std::int32_t x, std::int32_t y) {
    ++coordinates_;
    if (x < -180000 || x > 180000 || y < -90000 || y > 90000) all_within_degrees_ = false;
  }

  // Runs the .mif line loop up to the next object line, handling COLUMNS blocks on the way.
  // Every other MapInfo object on the way (None, Line, Text ... what this reader does not
  // convert) takes its attribute line too, so the rows stay with their objects. False at the end
  // of the .mif, where the .mid must hold no further row: a .mid whose row count differs from
  // the .mif's object count raises a ConversionError giving both. The first object writes the
  // missing-column messages.
  bool NextObject();
  // The object line, trimmed and upper-cased, without its keyword.
  std::string_view ObjectText() const { return object_text_; }

  // Reads the object's attribute line (empty once the .mid is exhausted) and returns the fields
  // that go to the reader's columns, in field order; `count` of them are valid. The texts stay
  // valid until the next call.
  int ReadAttributes(std::array<AttrField, kMaxColumns>& fields);

  // A raw .mif line (counted), for the lines that belong to an object; valid until the next
  // line is read.
  std::string_view NextMifLine();
  bool MifEof() { return mif_.Eof(); }

  // Where the value being read stands, for the message of a number text that is not one: the
  // .mif line last read, or the .mid line of the current object ("fude.mif 1234行").
  std::string MifPlace() const;
  std::string MidPlace() const;

  std::int32_t LineCount() const { return line_count_; }
  // The file's CoordSys line as it stands (trimmed), or empty: for a layer laid over this one.
  const std::string& CoordSysLine() const { return coord_sys_; }
  // Objects of the reader's kind read so far.
  std::int32_t ObjectCount() const { return object_count_; }
  // Objects of every kind read so far: the current object's row in the .mid.
  std::int32_t RowCount() const { return row_count_; }
  // The file name as the user gave it, in Shift-JIS for log lines.
  const std::string& LogName() const { return log_name_; }
  std::int64_t BytesRead() const { return mif_.BytesConsumed(); }
  std::int64_t MifSize() const { return mif_.FileSize(); }
  std::int64_t MidSize() const { return mid_.FileSize(); }

 private:
  void ReadColumns(std::string_view count_text);
  // The next .mid row, counted; empty past the end.
  std::string_view NextMidRow();
  void Open(MifPairInput pair);
  // A text of a UTF-8 pair in Shift-JIS; of any other pair, as it stands. Whether it is a MID
  // row or a .mif line says where it stands, for a text that breaks the encoding the pair was
  // found to have.
  void ToSjis(std::string& text, bool mid_row);
  void Finish();
  // Tells the person running the conversion which column was looked for and which the file has.
  void NoticeMissingColumn(std::string_view name);
  void MatchColumn(std::string_view column_name, std::int32_t number);

  std::string keyword_;
  MifColumns columns_;
  std::optional<DirectMessages> direct_;
  ReaderMessages& messages_;
  std::string name_;
  std::string log_name_;
  TextReader mif_;
  TextReader mid_;
  std::string object_text_;
  std::string mid_line_;  // an attribute line converted from UTF-8
  // Quoted fields with doubled quotes, spelled out: one for each wanted column, one for the rest.
  std::array<std::string, kMaxColumns + 1> unquoted_;
  std::int32_t column_count_ = 0;
  std::vector<std::string> column_names_;  // of the last COLUMNS block, UTF-8, for notices
  char delimiter_ = ',';                   // between the fields of an attribute line
  MifCharset charset_;
  size_t replaced_ = 0;                    // characters that Shift-JIS lacks, put in as "?"
  bool longitude_latitude_ = false;        // CoordSys Earth Projection 1
  std::string coord_sys_;                  // the last CoordSys line, trimmed
  std::int64_t coordinates_ = 0;
  bool all_within_degrees_ = true;
  std::array<std::int32_t, kMaxColumns> column_no_ = {-1, -1, -1, -1, -1};
  std::int32_t object_count_ = 0;
  std::int32_t row_count_ = 0;         // objects of every kind, each a .mid row
  std::int32_t mid_rows_ = 0;          // .mid rows read
  std::int32_t collection_parts_ = 0;  // part lines of a Collection still to come
  std::int32_t line_count_ = 0;
};

}  // namespace zelko
