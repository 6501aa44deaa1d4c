/*
 * Writes each problem corner as a point in the MIF file and an attribute row in the MID file. The
 * two are tied by order alone: the n-th object takes the n-th row, so code that adds an object
 * must add a row too. Attributes builds a corner's row once, its fields in the order of the
 * header's eight columns.
 */
#include "report/problem_layer.h"

#include "platform/csv_fields.h"
#include "platform/encoding.h"
#include "platform/file_names.h"
#include "platform/numbers.h"
#include "platform/text_writer.h"

namespace zelko {
namespace {

constexpr size_t kLotsShown = 3;

std::string Sj(const char* utf8) {
  return Utf8ToCp932(utf8);
}

std::string Position(std::int32_t x, std::int32_t y) {
  std::string s;
  AppendMetres(s, x);
  s += ' ';
  AppendMetres(s, y);
  return s;
}

// The layer's fixed texts, converted once.
struct Texts {
  std::string near = Sj("近傍"), none = Sj("なし"), unused = Sj("未使用");
  std::string comma = Sj("、"), more = Sj("…");
};
// Converted on the first call and kept to the program's end, so KindText can return references
// into it.
const Texts& Fixed() {
  static const Texts texts;
  return texts;
}

const std::string& KindText(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::kNear:
      return Fixed().near;
    case ProblemKind::kNone:
      return Fixed().none;
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case ProblemKind::kUnused:
      break;
  }
  return Fixed().unused;
}

std::string Attributes(const ProblemCorner& c) {
  std::string lots;
  for (size_t i = 0; i < c.lots.size() && i < kLotsShown; ++i) {
    if (i > 0) lots += Fixed().comma;
    lots += c.lots[i];
  }
  // Lots 1 to 5 read as 1、2、3… here, while the count column still says 5.
  if (c.lots.size() > kLotsShown) lots += Fixed().more;
  std::string row;
  AppendQuotedField(row, KindText(c.kind));
  row += ',';
  AppendInt(row, c.distance);
  row += ',';
  AppendQuotedField(row, c.point_name);
  row += ',';
  AppendInt(row, c.oaza);
  row += ',';
  AppendInt(row, c.koaza);
  row += ',';
  AppendInt(row, static_cast<std::int64_t>(c.lots.size()));
  row += ',';
  AppendQuotedField(row, lots);
  row += ',';
  AppendInt(row, c.line);
  return row;
}

}  // namespace

void WriteProblemLayer(TextWriter& mif, TextWriter& mid, FileSystem& files,
                       const std::string& mif_name, const std::string& mid_name,
                       const std::vector<ProblemCorner>& corners, const std::string& coord_sys) {
  mif.CreateReplacing(files, mif_name);
  mid.CreateReplacing(files, mid_name);
  mif.WriteLine("Version 300");
  mif.WriteLine("Charset \"WindowsJapanese\"");
  mif.WriteLine("Delimiter \",\"");
  // CoordSys stands before Columns in a MIF header; an empty one leaves no blank line.
  if (!coord_sys.empty()) mif.WriteLine(coord_sys);
  mif.WriteLine("Columns 8");
  for (const char* column :
       {"  種別 Char(8)", "  距離 Integer", "  筆界点名 Char(64)", "  大字 Integer",
        "  小字 Integer", "  筆数 Integer", "  地番 Char(254)", "  行 Integer"})
    mif.WriteLine(Sj(column));
  mif.WriteLine("Data");
  mif.WriteLine("");
  for (const ProblemCorner& c : corners) {
    const std::string row = Attributes(c);
    mif.WriteLine("Point " + Position(c.x, c.y));
    mid.WriteLine(row);
    if (c.kind == ProblemKind::kNear) {  // the offset, visible at any zoom
      mif.WriteLine("Pline 2");
      mif.WriteLine(Position(c.x, c.y));
      mif.WriteLine(Position(c.point_x, c.point_y));
      // The line is an object of its own: without this second row, the objects after it would take
      // the rows of later corners.
      mid.WriteLine(row);
    }
  }
  mif.Close();
  mid.Close();
}

}  // namespace zelko
