#include "app/ini_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/numbers.h"
#include "platform/text_writer.h"

namespace zelko {
namespace {

char FoldAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Case-insensitive for ASCII letters, exact for every byte of a double-byte character.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsSjisLead(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// The name of a "[section]" line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && (line.front() == ';' || line.front() == '#');
}

}  // namespace

bool ParseIniInteger(std::string_view text, std::int64_t& value) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * base + static_cast<unsigned>(d);
    if (v > 0xFFFFFFFFULL) return false;
  }
  value = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  return true;
}

IniFile::IniFile(std::string path, FileSystem& files) : path_(std::move(path)), files_(&files) {
  std::unique_ptr<ByteSource> file = files.OpenForReading(path_);
  if (!file) {
    if (errno != ENOENT) read_error_ = errno;
    return;
  }
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const std::int64_t n = file->Read(chunk, sizeof chunk);
    if (n < 0) {
      read_error_ = errno;
      return;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kBom)) {
    bom_ = utf8_ = true;
    bytes.erase(0, kBom.size());
  } else {
    utf8_ = UndeclaredEncoding().See(bytes) == UndeclaredEncoding::Found::kUtf8;
  }
  // Lines end at CR LF, CR or LF, and the text at a ^Z, as Zelko reads any text; every byte
  // is kept, the line ends and what follows a ^Z included, for a write to give back.
  size_t text_end = bytes.find('\x1a');
  if (text_end != std::string::npos) tail_ = bytes.substr(text_end);
  std::string_view text = std::string_view(bytes).substr(0, text_end);
  while (!text.empty()) {
    size_t end = text.find_first_of("\r\n");
    Line line{std::string(text.substr(0, end)), ""};
    if (end != std::string_view::npos) {
      size_t length = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
      line.end = std::string(text.substr(end, length));
      end += length;
    }
    lines_.push_back(std::move(line));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
}

bool IniFile::ConvertToUtf8() {
  if (utf8_) return true;
  std::vector<std::string> texts;
  for (const Line& line : lines_) {
    texts.push_back(Cp932ToUtf8(line.text));
    try {
      if (Utf8ToCp932(texts.back()) != line.text) return false;
    } catch (const ZelkoError&) {  // a byte that is no Shift-JIS came back as U+FFFD
      return false;
    }
  }
  for (size_t i = 0; i < lines_.size(); ++i) lines_[i].text = std::move(texts[i]);
  utf8_ = true;
  return true;
}

IniFile::Located IniFile::Locate(std::string_view section, std::string_view key) const {
  Located at{std::string_view::npos, std::string_view::npos, lines_.size()};
  bool inside = false;
  size_t last_content = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i].text;
    if (auto name = SectionName(line)) {
      if (inside) break;  // the section ended; the first one of that name is the one used
      if (SameName(*name, section)) {
        inside = true;
        at.section_line = i;
        last_content = i;
      }
      continue;
    }
    if (!inside) continue;
    if (!Trim(line).empty()) last_content = i;
    if (IsComment(line)) continue;
    size_t eq = line.find('=');
    if (eq != std::string::npos && at.key_line == std::string_view::npos &&
        SameName(Trim(std::string_view(line).substr(0, eq)), key))
      at.key_line = i;
  }
  if (at.section_line != std::string_view::npos) at.insert_at = last_content + 1;
  return at;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  Located at = Locate(section, key);
  if (at.key_line == std::string_view::npos) return std::nullopt;
  std::string_view line = lines_[at.key_line].text;
  return std::string(Trim(line.substr(line.find('=') + 1)));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  auto v = Read(section, key);
  return v ? *v : std::string(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  auto v = Read(section, key);
  std::int64_t n = 0;
  if (!v || !ParseIniInteger(*v, n)) return def;
  return n != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string line = std::string(key) + "=" + std::string(value);
  Located at = Locate(section, key);
  if (at.key_line != std::string_view::npos) {
    lines_[at.key_line].text = std::move(line);
    return;
  }
  // New lines end in CR LF; a last line without an end gets one before anything follows it.
  if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = "\r\n";
  if (at.section_line == std::string_view::npos) {
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back({"", "\r\n"});
    lines_.push_back({"[" + std::string(section) + "]", "\r\n"});
    lines_.push_back({std::move(line), "\r\n"});
    return;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at.insert_at),
                Line{std::move(line), "\r\n"});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int64_t value) {
  std::string text;
  AppendInt(text, value);
  WriteString(section, key, text);
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::Save() const {
  // Through a link to the file it names, which keeps its permissions.
  const std::string target = LinkTarget(path_);
  if (read_error_ != 0) throw MakeIoError(IoOp::kRead, path_, read_error_);
  // A temporary file of this write's own: two runs that write their status at once each put a
  // whole file in place, never one run's lines with the other's tail.
  TextWriter out;
  out.CreateReplacing(*files_, target);
  if (bom_) out.Write("\xEF\xBB\xBF");
  for (const Line& line : lines_) {
    out.Write(line.text);
    out.Write(line.end);
  }
  out.Write(tail_);
  out.Commit();
}

}  // namespace zelko
