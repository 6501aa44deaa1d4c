#include "mapinfo/mif_header.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "mapinfo/mif_pair.h"
#include "mapinfo/mif_text.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_names.h"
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

}  // namespace

MifHeader ReadMifHeader(FileSystem& files, const std::string& name) {
  const std::string path = WithExistingExtensionCase(MifName(name));
  std::unique_ptr<ByteSource> source = files.OpenForReading(path);
  if (!source) throw MakeIoError(IoOp::kRead, path, errno);
  TextReader mif;
  mif.Open(std::move(source), path);
  MifHeader header;
  bool utf8 = false, columns_read = false;
  while (!mif.Eof()) {
    const std::string_view line = Trim(mif.NextLine());
    const std::string keyword = Keyword(line);
    if (keyword == "DATA") {
      header.has_data = true;
      break;
    }
    if (keyword == "CHARSET") {
      std::string charset(Trim(line.substr(keyword.size())));
      UpperAscii(charset);
      utf8 = charset == "\"UTF-8\"" || charset == "\"UTF8\"";
    } else if (keyword == "COLUMNS" && !columns_read) {
      columns_read = true;
      const std::int32_t count = ReadInt(line.substr(keyword.size()));
      for (std::int32_t c = 0; c < count && !mif.Eof(); ++c) {
        std::string_view rest = mif.NextLine(), column;
        CutToken(rest, column);
        header.columns.push_back(utf8 ? Utf8ToCp932Lossy(column) : std::string(column));
      }
    }
  }
  return header;
}

void CheckMifColumns(FileSystem& files, const std::string& name,
                     const std::vector<std::string_view>& required) {
  const MifHeader header = ReadMifHeader(files, name);
  const std::string mif = MifName(name);
  if (!header.has_data)
    throw ZelkoError(mif + ": MIF ファイルではありません（Data 行がありません）");
  for (std::string_view column : required) {
    if (column.empty() ||
        std::find(header.columns.begin(), header.columns.end(), column) != header.columns.end())
      continue;
    std::string has;
    for (const std::string& c : header.columns) has += (has.empty() ? "" : ", ") + Cp932ToUtf8(c);
    throw ZelkoError(
        mif + ": 列「" + Cp932ToUtf8(column) + "」がありません（" +
        (has.empty() ? std::string("列の定義がありません") : "このファイルの列: " + has) + "）");
  }
}

}  // namespace zelko
