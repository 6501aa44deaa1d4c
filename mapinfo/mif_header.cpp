/*
 * Scans a .mif line by line up to its Data line, gathers the column names as Shift-JIS and checks
 * the required ones against them. The scan borrows the pair's open source and rewinds it at the
 * end, so a later reading starts from the first byte. The check runs on the scan's result and
 * reports a missing Data line before any missing column.
 */
#include "mapinfo/mif_header.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "mapinfo/mif_charset.h"
#include "mapinfo/mif_pair.h"
#include "mapinfo/mif_text.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/text_reader.h"

namespace zelko {
namespace {

// The first word of a trimmed line, in upper case.
std::string Keyword(std::string_view line) {
  std::string_view rest = line, word;
  CutToken(rest, word);
  std::string upper(word);
  UpperAscii(upper);
  return upper;
}

// Reads through the pair's own source, which stays the pair's.
class Borrowed : public ByteSource {
 public:
  explicit Borrowed(ByteSource& source) : source_(source) {}
  std::int64_t Read(char* buffer, std::size_t n) override { return source_.Read(buffer, n); }
  std::int64_t Size() const override { return source_.Size(); }
  bool Seek(std::int64_t offset) override { return source_.Seek(offset); }
  std::int64_t Tell() const override { return source_.Tell(); }

 private:
  ByteSource& source_;
};

}  // namespace

MifHeader ReadMifHeader(MifPairInput& pair) {
  const std::string path = MifName(pair.name);
  MifHeader header;
  TextReader mif;
  // The reader owns only this wrapper; destroying it leaves the pair's source open.
  mif.Open(std::make_unique<Borrowed>(*pair.mif), path);
  MifCharset charset;
  bool columns_read = false;
  while (!mif.Eof()) {
    const std::string_view line = Trim(mif.NextLine());
    const std::string keyword = Keyword(line);
    if (keyword == "DATA") {
      header.has_data = true;
      break;
    }
    if (keyword == "CHARSET") {
      charset.Declare(line.substr(keyword.size()));
    } else if (keyword == "COLUMNS" && !columns_read) {
      columns_read = true;
      const std::int32_t count = ReadInt(line.substr(keyword.size()));
      // A count of zero or less reads no names. With Columns 3 and two names before Data, c is 2
      // at the throw, the number of column lines found.
      for (std::int32_t c = 0; c < count && !mif.Eof(); ++c) {
        std::string_view rest = mif.NextLine(), column;
        // A count that promises more columns than there are would take Data for a column.
        if (Keyword(rest) == "DATA")
          throw ZelkoError(path + ": Columns " + std::to_string(count) + " ですが、Data の前の列の行は " +
                           std::to_string(c) + " 行です");
        // Names are compared as they will be read: a pair of UTF-8 that does not say so
        // included.
        const bool utf8 = charset.ReadsAsUtf8(rest);
        CutToken(rest, column);
        header.columns.push_back(utf8 ? Utf8ToCp932Lossy(column) : std::string(column));
      }
    }
  }
  // The reader has moved the shared source forward, so without this seek the next reading would
  // miss the header.
  if (!pair.mif->Seek(0)) throw MakeIoError(IoOp::kRead, path, errno);
  return header;
}

void CheckMifColumns(MifPairInput& pair, const std::vector<std::string_view>& required) {
  const MifHeader header = ReadMifHeader(pair);
  const std::string mif = MifName(pair.name);
  if (!header.has_data)
    throw ZelkoError(mif + ": MIF ファイルではありません（Data 行がありません）");
  for (std::string_view column : required) {
    // The comparison is exact, in Shift-JIS bytes, so a column differing only in case counts as
    // missing.
    if (column.empty() ||
        std::find(header.columns.begin(), header.columns.end(), column) != header.columns.end())
      continue;
    // Names are converted to UTF-8 only here, for the message.
    std::string has;
    for (const std::string& c : header.columns) has += (has.empty() ? "" : ", ") + Cp932ToUtf8(c);
    throw ZelkoError(
        mif + ": 列「" + Cp932ToUtf8(column) + "」がありません（" +
        (has.empty() ? std::string("列の定義がありません") : "このファイルの列: " + has) + "）");
  }
}

}  // namespace zelko
