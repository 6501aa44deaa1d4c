#include "app/settings.h"

#include "app/ini_file.h"
#include "platform/encoding.h"
#include "platform/file_handle.h"
#include "platform/file_names.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

// Sections and keys as programs that drive batch mode write them (UTF-8 here; Shift-JIS in the
// file).
constexpr const char* kSecInput = "入力ファイル";
constexpr const char* kSecOutput = "出力ファイル";
constexpr const char* kSecStatus = "変換プログラム";
constexpr const char* kKeyFudeName = "筆界ファイル名";
constexpr const char* kKeyFTenName = "筆界点ファイル名";
constexpr const char* kKeyZTenName = "図根点ファイル名";
constexpr const char* kKeyOoaza = "大字コード";
constexpr const char* kKeyKoaza = "小字コード";
constexpr const char* kKeyKaku = "画地";
constexpr const char* kKeyFTenF = "筆界点名";
constexpr const char* kKeyZTenF = "図根点名";
constexpr const char* kKeyUseAttrXY = "属性の座標値を使用";
constexpr const char* kKeyXF = "Ｘ座標値名";
constexpr const char* kKeyYF = "Ｙ座標値名";
constexpr const char* kKeySimaName = "SIMAファイル名";
constexpr const char* kKeyTitle = "タイトル";
constexpr const char* kKeyStatus = "終了状態";
constexpr const char* kKeyErrors = "終了エラー";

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
  const std::string in = Utf8ToCp932(kSecInput), out = Utf8ToCp932(kSecOutput);
  auto text = [&ini](const std::string& section, const char* key, const char* def) {
    return OneLine(ini.ReadString(section, Utf8ToCp932(key), Utf8ToCp932(def)));
  };
  RunValues v;
  v.FudeName = PathFromIni(text(in, kKeyFudeName, ""));
  v.FTenName = PathFromIni(text(in, kKeyFTenName, ""));
  v.ZTenName = PathFromIni(text(in, kKeyZTenName, ""));
  v.OoazaFName = text(in, kKeyOoaza, "大字コード");
  v.KoazaFName = text(in, kKeyKoaza, "小字コード");
  v.KakuFName = text(in, kKeyKaku, "地番");
  v.FTenFName = text(in, kKeyFTenF, "筆界点名称");
  v.ZTenFName = text(in, kKeyZTenF, "図根点名称");
  v.UseAttrXY = ini.ReadBool(in, Utf8ToCp932(kKeyUseAttrXY), true);
  v.XFName = text(in, kKeyXF, "X座標");
  v.YFName = text(in, kKeyYF, "Y座標");
  v.SimaName = PathFromIni(text(out, kKeySimaName, ""));
  v.Title = text(out, kKeyTitle, "");
  v.KeepOutside = ini.ReadBool(in, Utf8ToCp932("地区外出力"), false);
  v.Listing = ini.ReadBool(out, Utf8ToCp932("点一覧"), true);
  v.ProblemLayer = ini.ReadBool(out, Utf8ToCp932("問題レイヤー"), false);
  v.ProblemPicture = ini.ReadBool(out, Utf8ToCp932("問題図"), false);
  auto number = [&ini](const std::string& section, const char* key, std::int64_t def) {
    std::optional<std::string> text = ini.Read(section, Utf8ToCp932(key));
    if (!text || Trim(*text).empty()) return def;
    return ParseWholeNumber(*text).value_or(RunValues::kNotANumber);
  };
  v.Tolerance = number(Utf8ToCp932(kSecStatus), "許容距離", v.Tolerance);
  const std::string fields = Utf8ToCp932("フィールド名");
  v.AreaTable = ini.ReadBool(out, Utf8ToCp932("面積表"), false);
  v.AreaColumn = OneLine(ini.ReadString(fields, Utf8ToCp932("地積"), ""));
  v.AccuracyColumn = OneLine(ini.ReadString(fields, Utf8ToCp932("精度区分"), ""));
  v.Accuracy = OneLine(ini.ReadString(out, Utf8ToCp932("精度区分"), ""));
  const std::string split = std::string(Trim(ini.ReadString(out, Utf8ToCp932("分割"), "")));
  if (split == Utf8ToCp932("大字"))
    v.Split = SplitBy::kOaza;
  else if (split == Utf8ToCp932("小字"))
    v.Split = SplitBy::kKoaza;
  else if (!split.empty())
    v.SplitRefused = Cp932ToUtf8(split);
  v.MaxCorners = number(out, "最大頂点数", v.MaxCorners);
  return v;
}

void SettingsFile::SaveSettings(const RunValues& v) const {
  if (path_.empty()) return;
  IniFile ini(path_, *files_);
  const std::string in = Utf8ToCp932(kSecInput), out = Utf8ToCp932(kSecOutput);
  ini.WriteString(in, Utf8ToCp932(kKeyFudeName), PathToIni(v.FudeName));
  ini.WriteString(in, Utf8ToCp932(kKeyFTenName), PathToIni(v.FTenName));
  ini.WriteString(in, Utf8ToCp932(kKeyZTenName), PathToIni(v.ZTenName));
  ini.WriteString(in, Utf8ToCp932(kKeyOoaza), v.OoazaFName);
  ini.WriteString(in, Utf8ToCp932(kKeyKoaza), v.KoazaFName);
  ini.WriteString(in, Utf8ToCp932(kKeyKaku), v.KakuFName);
  ini.WriteString(in, Utf8ToCp932(kKeyFTenF), v.FTenFName);
  ini.WriteString(in, Utf8ToCp932(kKeyZTenF), v.ZTenFName);
  ini.WriteBool(in, Utf8ToCp932(kKeyUseAttrXY), v.UseAttrXY);
  ini.WriteString(in, Utf8ToCp932(kKeyXF), v.XFName);
  ini.WriteString(in, Utf8ToCp932(kKeyYF), v.YFName);
  ini.WriteString(out, Utf8ToCp932(kKeySimaName), PathToIni(v.SimaName));
  ini.WriteString(out, Utf8ToCp932(kKeyTitle), v.Title);
  ini.Save();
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

}  // namespace zelko
