#include "app/settings.h"

#include "app/ini_file.h"
#include "app/run_options.h"
#include "platform/encoding.h"
#include "platform/errors.h"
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

// The texts of one settings file in its own encoding. Runs take file names as native (UTF-8)
// and column names and titles as Shift-JIS bytes, whichever the file holds.
class IniTexts {
 public:
  explicit IniTexts(bool utf8) : utf8_(utf8) {}

  // A section's or key's name, or a message (UTF-8).
  std::string Name(std::string_view utf8) const {
    return utf8_ ? std::string(utf8) : Utf8ToCp932Lossy(utf8);
  }
  std::string PathFrom(const std::string& stored) const {
    return utf8_ ? stored : Cp932ToUtf8(stored);
  }
  // A name that is not UTF-8 (Shift-JIS bytes from a shared drive, on Linux) keeps its bytes.
  std::string PathTo(const std::string& native) const {
    return utf8_ ? native : FileNameToCp932(native);
  }
  std::string TextFrom(const std::string& stored) const {
    return utf8_ ? Utf8ToCp932Lossy(stored) : stored;
  }
  std::string TextTo(const std::string& sjis) const { return utf8_ ? Cp932ToUtf8(sjis) : sjis; }

 private:
  bool utf8_;
};

// Makes the file able to hold every file name of `v` that is to be written to it, rather than
// store a "?" for a character: a Shift-JIS file becomes UTF-8 where a name needs it, and is
// refused where its own text would not come through whole. True when it became UTF-8.
bool MakeRoomForPaths(IniFile& ini, const std::vector<const RunOption*>& options,
                      const RunValues& v) {
  if (ini.Utf8()) return false;
  for (const RunOption* option : options) {
    if (option->kind != OptionKind::kPath) continue;
    const std::string& path = v.*std::get<std::string RunValues::*>(option->field);
    if (!IsValidUtf8(path)) continue;  // Shift-JIS bytes already
    try {
      Utf8ToCp932(path);
    } catch (const ZelkoError&) {
      if (ini.ConvertToUtf8()) return true;
      throw ZelkoError("ファイル名 " + path +
                       " には Shift-JIS で表せない文字があるため、設定ファイル " + ini.Path() +
                       " に保存できません（" + std::string(option->key) +
                       "）。設定ファイルを UTF-8 で保存し直してください");
    }
  }
  return false;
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
std::string IniText(const RunOption& option, const RunValues& v, const IniTexts& texts) {
  switch (option.kind) {
    case OptionKind::kPath:
      return texts.PathTo(v.*std::get<std::string RunValues::*>(option.field));
    case OptionKind::kText:
      return texts.TextTo(v.*std::get<std::string RunValues::*>(option.field));
    case OptionKind::kFlag:
      return v.*std::get<bool RunValues::*>(option.field) ? "1" : "0";
    case OptionKind::kNumber: {
      const std::int64_t n = v.*std::get<std::int64_t RunValues::*>(option.field);
      return n == RunValues::kNotANumber ? std::string() : std::to_string(n);
    }
    case OptionKind::kSplit:
      switch (v.*std::get<SplitBy RunValues::*>(option.field)) {
        case SplitBy::kOaza:
          return texts.Name("大字");
        case SplitBy::kKoaza:
          return texts.Name("小字");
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
  const IniTexts texts(ini.Utf8());
  RunValues v;
  for (const RunOption& option : RunOptions()) {
    if (option.section.empty()) continue;
    const std::string section = texts.Name(option.section), key = texts.Name(option.key);
    const std::optional<std::string> stored = ini.Read(section, key);
    switch (option.kind) {
      case OptionKind::kPath:
        v.*std::get<std::string RunValues::*>(option.field) =
            stored ? texts.PathFrom(OneLine(*stored)) : std::string(option.fallback);
        break;
      case OptionKind::kText:
        v.*std::get<std::string RunValues::*>(option.field) =
            stored ? OneLine(texts.TextFrom(*stored)) : Utf8ToCp932(option.fallback);
        break;
      case OptionKind::kFlag:
        v.*std::get<bool RunValues::*>(option.field) =
            ini.ReadBool(section, key, option.fallback == "1");
        break;
      case OptionKind::kNumber:
        // A missing or blank value keeps the run's default; any other text that is no whole
        // number is refused by the run, naming the key.
        if (stored && !Trim(*stored).empty())
          v.*std::get<std::int64_t RunValues::*>(option.field) =
              ParseWholeNumber(*stored).value_or(RunValues::kNotANumber);
        break;
      case OptionKind::kSplit: {
        const std::string split = texts.PathFrom(std::string(Trim(stored.value_or(""))));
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

bool SettingsFile::SaveSettings(const RunValues& v) const {
  if (path_.empty()) return false;
  IniFile ini(path_, *files_);
  std::vector<const RunOption*> saved;
  for (int n = 1;; ++n) {
    const RunOption* next = nullptr;
    for (const RunOption& option : RunOptions())
      if (option.saved == n) next = &option;
    if (next == nullptr) break;
    saved.push_back(next);
  }
  const bool made_utf8 = MakeRoomForPaths(ini, saved, v);
  const IniTexts texts(ini.Utf8());
  for (const RunOption* option : saved)
    ini.WriteString(texts.Name(option->section), texts.Name(option->key),
                    IniText(*option, v, texts));
  ini.Save();
  return made_utf8;
}

void SettingsFile::SaveOptions(const RunValues& before, const RunValues& after) const {
  if (path_.empty()) return;
  IniFile ini(path_, *files_);
  std::vector<const RunOption*> changed;
  for (const RunOption& option : RunOptions()) {
    if (option.section.empty() || option.saved != 0) continue;
    const IniTexts neutral(true);  // compares the values, whatever the file can hold
    if (IniText(option, after, neutral) != IniText(option, before, neutral))
      changed.push_back(&option);
  }
  if (changed.empty()) return;
  MakeRoomForPaths(ini, changed, after);
  const IniTexts texts(ini.Utf8());
  for (const RunOption* option : changed)
    ini.WriteString(texts.Name(option->section), texts.Name(option->key),
                    IniText(*option, after, texts));
  ini.Save();
}

void SettingsFile::WriteRunStarted() const {
  if (path_.empty()) return;
  IniFile ini(path_, *files_);
  const IniTexts texts(ini.Utf8());
  ini.WriteInteger(texts.Name(kSecStatus), texts.Name(kKeyStatus), 0);
  ini.Save();
}

void SettingsFile::WriteRunFinished(std::int32_t error_count) const {
  if (path_.empty()) return;
  IniFile ini(path_, *files_);
  const IniTexts texts(ini.Utf8());
  ini.WriteInteger(texts.Name(kSecStatus), texts.Name(kKeyStatus), 1);
  ini.WriteInteger(texts.Name(kSecStatus), texts.Name(kKeyErrors), error_count);
  ini.Save();
}

void SettingsFile::WriteRunError(const std::string& utf8) const {
  if (path_.empty()) return;
  IniFile ini(path_, *files_);
  const IniTexts texts(ini.Utf8());
  const std::string section = texts.Name(kSecStatus), key = texts.Name(kKeyErrorText);
  if (utf8.empty() && ini.Read(section, key).value_or("").empty()) return;
  // A line of its own: the lines of a message of several are joined.
  std::string text;
  bool line_end = false;
  for (char c : texts.Name(utf8)) {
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
