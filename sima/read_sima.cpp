#include "sima/read_sima.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <optional>

#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/memory_files.h"
#include "platform/number_text.h"
#include "platform/numbers.h"
#include "platform/text_reader.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zelko {
namespace {

// No SIMA line is longer; a longer one is no SIMA, and must not take memory without end.
constexpr size_t kLongestLine = 1 << 20;

// SIMA's fields are a few bytes each, shorter than a search call costs: the commas are found
// sixteen bytes at a time where the machine can (every x86-64 one), the rest byte by byte.
void Fields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  size_t start = 0, i = 0;
  auto cut = [&](size_t comma) {
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  };
#ifdef __SSE2__
  const __m128i comma = _mm_set1_epi8(',');
  for (; i + 16 <= line.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    for (auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)));
         found != 0; found &= found - 1)
      cut(i + static_cast<size_t>(std::countr_zero(found)));
  }
#endif
  for (; i < line.size(); ++i)
    if (line[i] == ',') cut(i);
  fields.push_back(line.substr(start));
}

// Fields `first` to `last` (inclusive) as the line has them, commas between: a name or lot that
// holds commas. A view of the line itself.
std::string_view Joined(std::string_view line, const std::vector<std::string_view>& fields,
                        size_t first, size_t last) {
  if (first >= fields.size()) return {};
  last = std::min(last, fields.size() - 1);
  if (last < first) return {};
  const char* begin = fields[first].data();
  const char* end = fields[last].data() + fields[last].size();
  return line.substr(static_cast<size_t>(begin - line.data()), static_cast<size_t>(end - begin));
}

class SimaParser {
 public:
  // A part of a file (`part`) is read without the checks of point numbers, which need the
  // whole file; `zelko_file` says what the lines before it told of the file.
  SimaParser(std::string display, SimaRecords& records, bool part = false,
             bool zelko_file = false)
      : display_(std::move(display)), records_(records), part_(part), zelko_(zelko_file) {}

  bool ZelkoFile() const { return zelko_; }

  void Line(std::string_view line, std::int32_t number) {
    line_ = number;
    if (line.size() < 3) return;  // an empty line
    const std::string_view tag = line.substr(0, 3);
    Fields(line, fields_);
    if (tag == "A01") return Point(line);
    if (tag == "B01") return Corner(line);
    if (tag == "D00") return OpenParcel(line);
    if (tag == "D99") return CloseParcel();
    if (tag == "Z00") return Comment(line);
    if (tag == "G00") {
      // Other writers end the record with a comma, as every record: that is no part of it.
      size_t last = fields_.size();
      if (last > 3 && fields_.back().empty()) --last;
      if (!titled_ && fields_.size() > 2) records_.Title(Joined(line, fields_, 2, last - 1));
      titled_ = true;
      return;
    }
    if (tag == "A00" || tag == "A99") return;
    records_.Skipped(tag);
  }

  void Finish() {
    if (open_) Fail("区画が D99 で閉じていません（" + Where(parcel_line_) + " の D00）");
    if (part_) return;
    // Every A01 number once; every corner names one of them, wherever its A01 stands. Numbers
    // about as many as the points (every file Zelko writes numbers them 1 to n) are looked up in
    // a table by number, others in their sorted list.
    auto twice = [this](std::int32_t number, std::int32_t line) {
      Fail("点番号 " + std::to_string(number) + " の A01 が二つあります（" + Where(line) + "）");
    };
    auto missing = [this](std::int32_t number, std::int32_t parcel_line) {
      Fail("区画の角が点番号 " + std::to_string(number) + " の点を指していますが、" +
           "その A01 がありません（" + Where(parcel_line) + " の区画）");
    };
    if (static_cast<std::int64_t>(highest_) <= 4 * static_cast<std::int64_t>(numbers_.size()) + 1024) {
      std::vector<bool> seen(static_cast<size_t>(highest_) + 1, false);
      for (const auto& [number, line] : numbers_) {
        if (seen[static_cast<size_t>(number)]) twice(number, line);
        seen[static_cast<size_t>(number)] = true;
      }
      for (const auto& [number, parcel_line] : corners_)
        if (number > highest_ || !seen[static_cast<size_t>(number)]) missing(number, parcel_line);
      return;
    }
    std::sort(numbers_.begin(), numbers_.end());
    for (size_t i = 1; i < numbers_.size(); ++i)
      if (numbers_[i].first == numbers_[i - 1].first)
        twice(numbers_[i].first, std::max(numbers_[i].second, numbers_[i - 1].second));
    for (const auto& [number, parcel_line] : corners_) {
      const auto it = std::lower_bound(numbers_.begin(), numbers_.end(),
                                       std::pair<std::int32_t, std::int32_t>{number, 0});
      if (it == numbers_.end() || it->first != number) missing(number, parcel_line);
    }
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
  // A01,<number>,<name>,<first>,<second>[,<elevation>…]. Zelko writes names as they are, commas
  // included, and exactly two empty fields after the coordinates: in its files the coordinates
  // are found from the end.
  void Point(std::string_view line) {
    const std::vector<std::string_view>& f = fields_;
    if (f.size() < 5) Fail("A01 の項目が足りません（" + Where(line_) + "）");
    SimaPointRecord p;
    p.number = Number(f[1], "点番号");
    p.line = line_;
    const size_t n = f.size();
    const size_t first = zelko_ && n >= 7 && f[n - 1].empty() && f[n - 2].empty() ? n - 4 : 3;
    if (!ParseMetres(f[first], p.y) || !ParseMetres(f[first + 1], p.x))
      Fail("A01 の座標「" + Cp932ToUtf8(f[first]) + "」「" + Cp932ToUtf8(f[first + 1]) +
           "」が数値ではありません（" + Where(line_) + "）");
    p.name = Joined(line, f, 2, first - 1);
    if (!part_) numbers_.emplace_back(p.number, line_);
    highest_ = std::max(highest_, p.number);
    pointed_ = true;
    records_.Point(p);
  }

  // D00,<number>,<lot>,<kind>, — a lot may hold commas. It is handed on with its codes, which
  // the Z00 line after it gives.
  void OpenParcel(std::string_view line) {
    const std::vector<std::string_view>& f = fields_;
    if (open_) Fail("D99 の前に次の D00 があります（" + Where(line_) + "）");
    if (f.size() < 3) Fail("D00 の項目が足りません（" + Where(line_) + "）");
    parcel_ = SimaParcelRecord{};
    parcel_.number = Number(f[1], "区画番号");
    parcel_.line = parcel_line_ = line_;
    // Zelko writes "<lot>,1," after the number; others may end after the lot.
    const size_t n = f.size();
    const size_t last = n >= 5 && f[n - 1].empty() ? n - 3 : n >= 4 ? n - 2 : n - 1;
    lot_.assign(Joined(line, f, 2, std::max<size_t>(last, 2)));
    open_ = true;
    told_ = false;
  }

  void TellParcel() {
    if (told_) return;
    parcel_.lot = lot_;
    records_.Parcel(parcel_);
    told_ = true;
  }

  // B01,<number>,<name>,
  void Corner(std::string_view line) {
    const std::vector<std::string_view>& f = fields_;
    if (!open_) Fail("D00 の外に B01 があります（" + Where(line_) + "）");
    if (f.size() < 2) Fail("B01 の項目が足りません（" + Where(line_) + "）");
    TellParcel();
    SimaCornerRecord corner;
    corner.number = Number(f[1], "点番号");
    corner.line = line_;
    const size_t n = f.size();
    if (n > 2) corner.name = Joined(line, f, 2, f[n - 1].empty() && n > 3 ? n - 2 : n - 1);
    if (!part_) corners_.emplace_back(corner.number, parcel_line_);
    records_.Corner(corner);
  }

  void CloseParcel() {
    if (!open_) Fail("D00 のない D99 があります（" + Where(line_) + "）");
    TellParcel();
    records_.ParcelEnd();
    open_ = false;
  }

  // Z00 lines are comments, but Zelko's format line tells its files, and the one after D00 gives
  // the parcel's district: " Oaza=1/Koaza=2,".
  void Comment(std::string_view line) {
    if (line == format_line_ && !pointed_) zelko_ = true;
    if (!open_ || told_) return;
    const size_t oaza = line.find("Oaza="), koaza = line.find("/Koaza=");
    if (oaza == std::string_view::npos || koaza == std::string_view::npos || koaza < oaza) return;
    parcel_.oaza = Number(line.substr(oaza + 5, koaza - oaza - 5), "大字コード");
    std::string_view rest = line.substr(koaza + 7);
    parcel_.koaza = Number(rest.substr(0, rest.find(',')), "小字コード");
  }

  std::string display_;
  SimaRecords& records_;
  std::vector<std::string_view> fields_;
  // Each A01's number and line, and each corner's number with its parcel's line, for Finish.
  std::vector<std::pair<std::int32_t, std::int32_t>> numbers_, corners_;
  SimaParcelRecord parcel_;  // the open parcel, until its first corner or its end tells it
  std::string lot_;
  std::int32_t parcel_line_ = 0;
  std::int32_t highest_ = 0;
  const bool part_;
  bool pointed_ = false;  // an A01 has been read
  bool open_ = false;
  bool told_ = false;
  bool titled_ = false;
  bool zelko_ = false;  // the file is Zelko's: its names may hold commas
  const std::string format_line_ = Utf8ToCp932("Z00,/SIMA共通フォーマットデータ/,");
  std::int32_t line_ = 0;
};

// Keeps every record.
class SimaFileRecords : public SimaRecords {
 public:
  explicit SimaFileRecords(SimaFile& file) : file_(file) {}
  void Title(std::string_view title) override { file_.title = title; }
  void Point(const SimaPointRecord& p) override {
    file_.points.push_back({p.number, std::string(p.name), p.x, p.y, p.line});
  }
  void Parcel(const SimaParcelRecord& p) override {
    file_.parcels.push_back({p.number, std::string(p.lot), p.oaza, p.koaza,
                             static_cast<std::int32_t>(file_.corners.size()), 0, p.line});
  }
  void Corner(const SimaCornerRecord& c) override {
    file_.corners.push_back({c.number, std::string(c.name), c.line});
    ++file_.parcels.back().corner_count;
  }
  void ParcelEnd() override {}
  void Skipped(std::string_view tag) override { ++file_.skipped[std::string(tag)]; }

 private:
  SimaFile& file_;
};

// Every line of `in` to `parser`: the one loop of a whole file and of a part.
void ReadLines(TextReader& in, const std::string& display, SimaParser& parser) {
  in.LimitLines(kLongestLine);
  std::int32_t number = 0;
  while (!in.Eof()) {
    const std::string_view line = in.NextLine();
    ++number;
    if (in.LineCut())
      throw ZelkoError("SIMA ファイルを読めません: 行が長すぎます（1 MB まで）（" + display + " " +
                       std::to_string(number) + "行）");
    parser.Line(line, number);
  }
  parser.Finish();
}

// Bytes [begin, end) of a source that stays its owner's.
class SourceRange : public ByteSource {
 public:
  SourceRange(ByteSource& source, std::int64_t begin, std::int64_t end)
      : source_(source), begin_(begin), end_(end), at_(begin) {}
  std::int64_t Read(char* buffer, std::size_t n) override {
    n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), end_ - at_));
    if (n == 0) return 0;
    const std::int64_t got = source_.Read(buffer, n);
    if (got > 0) at_ += got;
    return got;
  }
  std::int64_t Size() const override { return end_ - begin_; }
  bool Seek(std::int64_t offset) override {
    if (!source_.Seek(begin_ + offset)) return false;
    at_ = begin_ + offset;
    return true;
  }
  std::int64_t Tell() const override { return at_ - begin_; }

 private:
  ByteSource& source_;
  const std::int64_t begin_, end_;
  std::int64_t at_;
};

}  // namespace

void ReadSima(std::unique_ptr<ByteSource> source, const std::string& display,
              SimaRecords& records) {
  TextReader in;
  in.Open(std::move(source), display);
  SimaParser parser(display, records);
  ReadLines(in, display, parser);
}

bool SimaPartReader::Read(ByteSource& source, std::int64_t begin, std::int64_t end,
                          bool zelko_file, const std::string& display, SimaRecords& records) {
  if (!source.Seek(begin)) throw MakeIoError(IoOp::kRead, display, errno);
  in_.Open(std::make_unique<SourceRange>(source, begin, end), display);
  SimaParser parser(display, records, true, zelko_file);
  ReadLines(in_, display, parser);
  if (in_.BytesConsumed() != end - begin)
    throw ZelkoError("SIMA ファイルを読めません: 途中にファイルの終わり（^Z）があります（" +
                     display + "）");
  return parser.ZelkoFile();
}

SimaLineStart FindSimaLine(ByteSource& source, const std::string& display, std::int64_t from,
                           std::int64_t limit, std::span<const std::string_view> tags) {
  // Windows of 4 KiB, each overlapping the one after by a tag's length: a cut is sought near
  // where it is wanted, a line or two on.
  constexpr std::int64_t kWindow = 1 << 12;
  size_t longest = 0;
  for (std::string_view tag : tags) longest = std::max(longest, tag.size());
  std::string window;
  std::int64_t at = std::max<std::int64_t>(from - 1, 0);  // the LF before `from` counts
  while (at < limit) {
    const std::int64_t n = std::min(kWindow, limit - at) + static_cast<std::int64_t>(longest);
    window.resize(static_cast<size_t>(n));
    if (!source.Seek(at)) throw MakeIoError(IoOp::kRead, display, errno);
    std::int64_t got = 0;
    while (got < n) {
      const std::int64_t r = source.Read(window.data() + got, static_cast<size_t>(n - got));
      if (r < 0) throw MakeIoError(IoOp::kRead, display, errno);
      if (r == 0) break;
      got += r;
    }
    const std::string_view bytes(window.data(), static_cast<size_t>(got));
    for (size_t lf = bytes.find('\n'); lf != std::string_view::npos;
         lf = bytes.find('\n', lf + 1)) {
      const std::int64_t start = at + static_cast<std::int64_t>(lf) + 1;
      if (start < from) continue;
      if (start >= limit) return {limit, -1};
      const std::string_view rest = bytes.substr(lf + 1);
      for (size_t i = 0; i < tags.size(); ++i)
        if (rest.starts_with(tags[i])) return {start, static_cast<int>(i)};
    }
    if (got < n) break;  // the end of the file
    at += kWindow;
  }
  return {limit, -1};
}

SimaFile ReadSimaText(std::string_view bytes, const std::string& display) {
  MemoryFiles memory;
  memory.Put(display, std::string(bytes));
  SimaFile file;
  SimaFileRecords records(file);
  ReadSima(memory.OpenForReading(display), display, records);
  return file;
}

SimaFile ReadSimaFile(FileSystem& files, const std::string& path) {
  std::unique_ptr<ByteSource> source = files.OpenForReading(path);
  if (!source) throw MakeIoError(IoOp::kRead, path, errno);
  SimaFile file;
  SimaFileRecords records(file);
  // Errors name the file as the log does, without its folder.
  ReadSima(std::move(source), path.substr(path.find_last_of("/\\") + 1), records);
  return file;
}

}  // namespace zelko
