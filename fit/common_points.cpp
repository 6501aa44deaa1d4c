/*
 * Reads the common points from a SIMA file or a CSV, chosen by the ending of the file name, into
 * one list of CommonPoint. A CSV line is brought to Shift-JIS before it is split, and its fields
 * decide whether it is a pair of positions, a named point or a header. Points keep the order of
 * their file, and both ways end in the same refusal of an empty list.
 */
#include "fit/common_points.h"

#include <cerrno>
#include <memory>

#include "platform/csv_fields.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/number_text.h"
#include "platform/numbers.h"
#include "platform/text_reader.h"
#include "sima/read_sima.h"

namespace zelko {
namespace {

bool EndsWithSim(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  // ASCII letters alone are folded, so the result does not depend on the locale: MAP.SIM and
  // map.Sim both match.
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return end == ".sim";
}

std::vector<CommonPoint> FromCsv(FileSystem& files, const std::string& path) {
  std::unique_ptr<ByteSource> source = files.OpenForReading(path);
  if (!source) throw MakeIoError(IoOp::kRead, path, errno);
  TextReader reader;
  reader.Open(std::move(source), path);
  reader.LimitLines(1 << 16);
  const std::string place = Cp932ToUtf8(FileNameToCp932(path));
  UndeclaredEncoding encoding;
  std::vector<CommonPoint> points;
  for (std::int32_t line_number = 1; !reader.Eof(); ++line_number) {
    std::string line(reader.NextLine());
    const auto fail = [&](const std::string& what) {
      throw ZelkoError("共通点のファイル " + place + " " + std::to_string(line_number) + "行: " +
                       what);
    };
    if (reader.LineCut()) fail("行が長すぎます");
    if (line_number == 1 && line.starts_with("\xEF\xBB\xBF")) {  // a BOM: UTF-8
      line.erase(0, 3);
      encoding.Know(UndeclaredEncoding::Found::kUtf8);
    }
    // The line is Shift-JIS from here on, as the names it yields are later compared byte for byte
    // with those of the map.
    if (encoding.See(line) == UndeclaredEncoding::Found::kUtf8) line = Utf8ToCp932Lossy(line);
    if (Trim(line).empty()) continue;
    const std::vector<std::string> f = CsvFields(line);
    CommonPoint p;
    p.line = line_number;
    std::int32_t v[4];
    // Exactly four numbers make a pair, and this test must come first: 1,2,3,4 would also pass as
    // point 1 at 2,3. In P1,2,3,note the first field is no number, so the row is read as a named
    // point and the fourth field is ignored.
    bool numbers = f.size() == 4;
    for (size_t i = 0; numbers && i < 4; ++i) numbers = ParseMetres(f[i], v[i]);
    if (numbers) {  // x,y,X,Y: the map's northing and easting, then the surveyed ones
      p.by_position = true;
      p.local_y = v[0], p.local_x = v[1], p.y = v[2], p.x = v[3];
    } else if (f.size() >= 3 && ParseMetres(f[1], v[0]) && ParseMetres(f[2], v[1])) {
      p.name = std::string(Trim(f[0]));
      if (p.name.empty()) fail("点名が空です");
      p.y = v[0], p.x = v[1];
    } else if (line_number == 1) {
      continue;  // a header
    } else {
      fail("「点名,X,Y」か「x,y,X,Y」の行ではありません");
    }
    points.push_back(std::move(p));
  }
  return points;
}

}  // namespace

std::vector<CommonPoint> ReadCommonPoints(FileSystem& files, const std::string& path) {
  std::vector<CommonPoint> points;
  if (EndsWithSim(path)) {
    const SimaFile sima = ReadSimaFile(files, path);
    for (const SimaPoint& s : sima.points) {
      CommonPoint p;
      p.name = s.name;
      p.x = s.x;
      p.y = s.y;
      p.line = s.line;
      points.push_back(std::move(p));
    }
  } else {
    points = FromCsv(files, path);
  }
  if (points.empty())
    throw ZelkoError("共通点のファイル " + Cp932ToUtf8(FileNameToCp932(path)) +
                     " に共通点がありません");
  return points;
}

}  // namespace zelko
