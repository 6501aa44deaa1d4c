#include "app/settings.h"

#include "app/ini_file.h"
#include "app/run_options.h"
#include "platform/encoding.h"
#include "platform/file_handle.h"
#include "platform/file_names.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

// The run status's keys, as programs that drive batch mode read them (UTF-8 here; Shift-JIS in
// the file). Every other key is its option's (RunOptions).
constexpr const char* kSecStatus = "変換プログラム";
constexpr const char* kKeyStatus = "終了状態";
constexpr const char* kKeyErrors = "終了エラー";
constexpr const char* kKeyErrorText = "終了エラー内容";

// File names are stored as Shift-JIS like every other value, so that a calling program can
// write them in the file's own encoding.
std::string PathFromIni(const std::string& sjis) {
  return Cp932ToUtf8(sjis);
}
std::string PathToIni(const std::string& native) {
  return Utf8ToCp932Lossy(native);
}

// A value as a single-line edit holds it: up to its first control character. A title with a
// line end would otherwise add lines (records) to the SIMA file.
std::string OneLine(std::string value) {
  for (size_t i = 0; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c == 0x7F) {
      value.resize(i);
      break;
    }
  }
  return value;
}

// An option's value as the settings file holds it.
std::string IniText(const RunOption& option, const RunValues& v) {
  switch (option.kind) {
    case OptionKind::kPath:
      return PathToIni(v.*std::get<std::string RunValues::*>(option.field));
    case OptionKind::kText:
      return v.*std::get<std::string RunValues::*>(option.field);
    case OptionKind::kFlag:
      return v.*std::get<bool RunValues::*>(option.field) ? "1" : "0";
    case OptionKind::kNumber: {
      const std::int64_t n = v.*std::get<std::int64_t RunValues::*>(option.field);
      return n == RunValues::kNotANumber ? std::string() : std::to_string(n);
    }
    case OptionKind::kSplit:
      switch (v.*std::get<SplitBy RunValues::*>(option.field)) {
        case SplitBy::kOaza:
          return Utf8ToCp932("大字");
        case SplitBy::kKoaza:
          return Utf8ToCp932("小字");
        case SplitBy::kNone:
          break;
      }
      return "";
  }
  return "";
}

}  // namespace

std::string DefaultSettingsFileName() {
  return ChangeFileExt(ProgramPath(), ".Ini");
}

std::string SettingsFileLocation(const std::string& program_path, FileSystem& files) {
  std::string beside = ChangeFileExt(program_path, ".Ini");
  if (files.Exists(beside) || FolderWritable(files, ExtractFileDir(beside))) return beside;
  std::string folder = UserSettingsFolder();
  if (folder.empty()) return beside;
  files.MakeFolders(folder);  // where this fails, the first write names the file it could not write
  return JoinPath(folder, "zelko.Ini");
}

std::string ProgramSettingsFile() {
  return SettingsFileLocation(ProgramPath(), DiskFiles());
}

RunValues SettingsFile::LoadSettings() const {
  IniFile ini(path_, *files_);
  RunValues v;
  for (const RunOption& option : RunOptions()) {
    if (option.section.empty()) continue;
    const std::string section = Utf8ToCp932(option.section), key = Utf8ToCp932(option.key);
    auto text = [&] { return OneLine(ini.ReadString(section, key, Utf8ToCp932(option.fallback))); };
    switch (option.kind) {
      case OptionKind::kPath:
        v.*std::get<std::string RunValues::*>(option.field) = PathFromIni(text());
        break;
      case OptionKind::kText:
        v.*std::get<std::string RunValues::*>(option.field) = text();
        break;
      case OptionKind::kFlag:
        v.*std::get<bool RunValues::*>(option.field) =
            ini.ReadBool(section, key, option.fallback == "1");
        break;
      case OptionKind::kNumber: {
        // A missing or blank value keeps the run's default; any other text that is no whole
        // number is refused by the run, naming the key.
        std::optional<std::string> number = ini.Read(section, key);
        if (number && !Trim(*number).empty())
          v.*std::get<std::int64_t RunValues::*>(option.field) =
              ParseWholeNumber(*number).value_or(RunValues::kNotANumber);
        break;
      }
      case OptionKind::kSplit: {
        const std::string split = Cp932ToUtf8(Trim(ini.ReadString(section, key, "")));
        if (std::optional<SplitBy> by = ParseSplit(split))
          v.*std::get<SplitBy RunValues::*>(option.field) = *by;
        else if (!split.empty())
          v.SplitRefused = split;
        break;
      }
    }
  }
  return v;
}

void SettingsFile::SaveSettings(const RunValues& v) const {
  if (path_.empty()) return;
  IniFile ini(path_, *files_);
  for (int n = 1;; ++n) {
    const RunOption* saved = nullptr;
    for (const RunOption& option : RunOptions())
      if (option.saved == n) saved = &option;
    if (saved == nullptr) break;
    ini.WriteString(Utf8ToCp932(saved->section), Utf8ToCp932(saved->key), IniText(*saved, v));
  }
  ini.Save();
}

void SettingsFile::SaveOptions(const RunValues& before, const RunValues& after) const {
  if (path_.empty()) return;
  IniFile ini(path_, *files_);
  bool changed = false;
  for (const RunOption& option : RunOptions()) {
    if (option.section.empty() || option.saved != 0) continue;
    const std::string text = IniText(option, after);
    if (text == IniText(option, before)) continue;
    ini.WriteString(Utf8ToCp932(option.section), Utf8ToCp932(option.key), text);
    changed = true;
  }
  if (changed) ini.Save();
}

void SettingsFile::WriteRunStarted() const {
  if (path_.empty()) return;
  IniFile ini(path_, *files_);
  ini.WriteInteger(Utf8ToCp932(kSecStatus), Utf8ToCp932(kKeyStatus), 0);
  ini.Save();
}

void SettingsFile::WriteRunFinished(std::int32_t error_count) const {
  if (path_.empty()) return;
  IniFile ini(path_, *files_);
  ini.WriteInteger(Utf8ToCp932(kSecStatus), Utf8ToCp932(kKeyStatus), 1);
  ini.WriteInteger(Utf8ToCp932(kSecStatus), Utf8ToCp932(kKeyErrors), error_count);
  ini.Save();
}

void SettingsFile::WriteRunError(const std::string& utf8) const {
  if (path_.empty()) return;
  IniFile ini(path_, *files_);
  const std::string section = Utf8ToCp932(kSecStatus), key = Utf8ToCp932(kKeyErrorText);
  if (utf8.empty() && ini.Read(section, key).value_or("").empty()) return;
  // A line of its own: the lines of a message of several are joined.
  std::string text;
  bool line_end = false;
  for (char c : Utf8ToCp932Lossy(utf8)) {
    if (c == '\r' || c == '\n') {
      line_end = true;
      continue;
    }
    if (line_end && !text.empty()) text += " / ";
    line_end = false;
    text += c;
  }
  ini.WriteString(section, key, text);
  ini.Save();
}

}  // namespace zelko
