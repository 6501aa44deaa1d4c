#include "sima/read_sima.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/number_text.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// Fields `first` to `last` (inclusive) joined again by their commas: a name or lot that has them.
std::string Joined(const std::vector<std::string_view>& fields, size_t first, size_t last) {
  std::string text;
  for (size_t i = first; i <= last && i < fields.size(); ++i) {
    if (i > first) text += ',';
    text += fields[i];
  }
  return text;
}

class SimaParser {
 public:
  explicit SimaParser(std::string display) : display_(std::move(display)) {}

  void Line(std::string_view line, std::int32_t number) {
    line_ = number;
    if (line.size() < 3) return;  // an empty line
    const std::string tag(line.substr(0, 3));
    const std::vector<std::string_view> fields = Fields(line);
    if (tag == "A01") return Point(fields);
    if (tag == "D00") return OpenParcel(fields);
    if (tag == "B01") return Corner(fields);
    if (tag == "D99") return CloseParcel();
    if (tag == "Z00") return Comment(line);
    if (tag == "G00") {
      if (file_.title.empty() && fields.size() > 2) file_.title = Joined(fields, 2, fields.size() - 1);
      return;
    }
    if (tag == "A00" || tag == "A99") return;
    ++file_.skipped[tag];
  }

  SimaFile Finish() {
    if (open_) Fail("区画が D99 で閉じていません（" + Where(file_.parcels.back().line) + " の D00）");
    // Every corner names a point that has its A01, wherever in the file that A01 stands.
    for (const SimaParcel& parcel : file_.parcels)
      for (const SimaCorner& corner : parcel.corners)
        if (numbers_.count(corner.number) == 0)
          Fail("区画の角が点番号 " + std::to_string(corner.number) + " の点を指していますが、" +
               "その A01 がありません（" + Where(parcel.line) + " の区画）");
    return std::move(file_);
  }

 private:
  std::string Where(std::int32_t line) const {
    return display_ + " " + std::to_string(line) + "行";
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw ZelkoError("SIMA ファイルを読めません: " + what);
  }
  std::int32_t Number(std::string_view text, const char* what) const {
    const std::optional<std::int64_t> n = ParseWholeNumber(text);
    if (!n || *n < 0 || *n > 2'000'000'000)
      Fail(std::string(what) + "「" + Cp932ToUtf8(Trim(text)) + "」が整数ではありません（" +
           Where(line_) + "）");
    return static_cast<std::int32_t>(*n);
  }
  bool Metres(std::string_view text, std::int32_t& mm) const {
    text = Trim(text);
    if (ParseMm(text, mm)) return true;
    long double metres;
    if (!ParseReal(text, metres)) return false;
    try {
      mm = MetresToMm(metres, text);
    } catch (const ConversionError&) {
      return false;
    }
    return true;
  }

  // A01,<number>,<name>,<first>,<second>[,<elevation>…]. Zelko writes names as they are, commas
  // included, and exactly two empty fields after the coordinates: in its files the coordinates
  // are found from the end.
  void Point(const std::vector<std::string_view>& f) {
    if (f.size() < 5) Fail("A01 の項目が足りません（" + Where(line_) + "）");
    SimaPoint p;
    p.number = Number(f[1], "点番号");
    p.line = line_;
    const size_t n = f.size();
    const size_t first = zelko_ && n >= 7 && f[n - 1].empty() && f[n - 2].empty() ? n - 4 : 3;
    if (!Metres(f[first], p.y) || !Metres(f[first + 1], p.x))
      Fail("A01 の座標「" + Cp932ToUtf8(f[first]) + "」「" + Cp932ToUtf8(f[first + 1]) +
           "」が数値ではありません（" + Where(line_) + "）");
    p.name = Joined(f, 2, first - 1);
    if (!numbers_.insert(p.number).second)
      Fail("点番号 " + std::to_string(p.number) + " の A01 が二つあります（" + Where(line_) + "）");
    file_.points.push_back(std::move(p));
  }

  // D00,<number>,<lot>,<kind>, — a lot may hold commas.
  void OpenParcel(const std::vector<std::string_view>& f) {
    if (open_) Fail("D99 の前に次の D00 があります（" + Where(line_) + "）");
    if (f.size() < 3) Fail("D00 の項目が足りません（" + Where(line_) + "）");
    SimaParcel parcel;
    parcel.number = Number(f[1], "区画番号");
    parcel.line = line_;
    // Zelko writes "<lot>,1," after the number; others may end after the lot.
    const size_t n = f.size();
    const size_t last = n >= 5 && f[n - 1].empty() ? n - 3 : n >= 4 ? n - 2 : n - 1;
    parcel.lot = Joined(f, 2, last < 2 ? 2 : last);
    file_.parcels.push_back(std::move(parcel));
    open_ = true;
  }

  // B01,<number>,<name>,
  void Corner(const std::vector<std::string_view>& f) {
    if (!open_) Fail("D00 の外に B01 があります（" + Where(line_) + "）");
    if (f.size() < 2) Fail("B01 の項目が足りません（" + Where(line_) + "）");
    SimaCorner corner;
    corner.number = Number(f[1], "点番号");
    const size_t n = f.size();
    corner.name = n > 2 ? Joined(f, 2, f[n - 1].empty() && n > 3 ? n - 2 : n - 1) : std::string();
    file_.parcels.back().corners.push_back(std::move(corner));
  }

  void CloseParcel() {
    if (!open_) Fail("D00 のない D99 があります（" + Where(line_) + "）");
    open_ = false;
  }

  // Z00 lines are comments, but Zelko's format line tells its files, and the one after D00 gives
  // the parcel's district: " Oaza=1/Koaza=2,".
  void Comment(std::string_view line) {
    if (line == format_line_ && file_.points.empty()) zelko_ = true;
    if (!open_ || !file_.parcels.back().corners.empty()) return;
    const size_t oaza = line.find("Oaza="), koaza = line.find("/Koaza=");
    if (oaza == std::string_view::npos || koaza == std::string_view::npos || koaza < oaza) return;
    SimaParcel& parcel = file_.parcels.back();
    parcel.oaza = Number(line.substr(oaza + 5, koaza - oaza - 5), "大字コード");
    std::string_view rest = line.substr(koaza + 7);
    parcel.koaza = Number(rest.substr(0, rest.find(',')), "小字コード");
  }

  std::string display_;
  SimaFile file_;
  std::unordered_set<std::int32_t> numbers_;
  bool open_ = false;
  bool zelko_ = false;  // the file is Zelko's: its names may hold commas
  const std::string format_line_ = Utf8ToCp932("Z00,/SIMA共通フォーマットデータ/,");
  std::int32_t line_ = 0;
};

}  // namespace

SimaFile ReadSimaText(std::string_view bytes, const std::string& display) {
  SimaParser parser(display);
  std::int32_t number = 0;
  while (!bytes.empty()) {
    size_t end = bytes.find_first_of("\r\n");
    std::string_view line = bytes.substr(0, end);
    parser.Line(line, ++number);
    if (end == std::string_view::npos) break;
    end += bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    bytes.remove_prefix(end);
  }
  return parser.Finish();
}

SimaFile ReadSimaFile(FileSystem& files, const std::string& path) {
  std::unique_ptr<ByteSource> source = files.OpenForReading(path);
  if (!source) throw MakeIoError(IoOp::kRead, path, errno);
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const std::int64_t n = source->Read(chunk, sizeof chunk);
    if (n < 0) throw MakeIoError(IoOp::kRead, path, errno);
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  // Errors name the file as the log does, without its folder.
  return ReadSimaText(bytes, path.substr(path.find_last_of("/\\") + 1));
}

}  // namespace zelko
