#include "app/settings.h"

#include "app/ini_file.h"
#include "platform/encoding.h"
#include "platform/file_handle.h"
#include "platform/file_names.h"
#include "platform/numbers.h"
#include "platform/texts.h"

namespace zelko {
namespace {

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

std::string SettingsFileLocation(const std::string& program_path) {
  std::string beside = ChangeFileExt(program_path, ".Ini");
  if (ExistsNative(beside) || FolderWritable(ExtractFileDir(beside))) return beside;
  std::string folder = UserSettingsFolder();
  if (folder.empty()) return beside;
  CreateFolders(folder);  // where this fails, the first write names the file it could not write
  return JoinPath(folder, "zelko.Ini");
}

std::string ProgramSettingsFile() {
  return SettingsFileLocation(ProgramPath());
}

RunValues SettingsFile::LoadSettings() const {
  IniFile ini(path_);
  const std::string& in = Sjis(Text::kSecInput);
  const std::string& out = Sjis(Text::kSecOutput);
  auto text = [&ini](const std::string& section, Text key, std::string_view def) {
    return OneLine(ini.ReadString(section, Sjis(key), def));
  };
  RunValues v;
  v.FudeName = PathFromIni(text(in, Text::kKeyFudeName, ""));
  v.FTenName = PathFromIni(text(in, Text::kKeyFTenName, ""));
  v.ZTenName = PathFromIni(text(in, Text::kKeyZTenName, ""));
  v.OoazaFName = text(in, Text::kKeyOoaza, Sjis(Text::kDefOoaza));
  v.KoazaFName = text(in, Text::kKeyKoaza, Sjis(Text::kDefKoaza));
  v.KakuFName = text(in, Text::kKeyKaku, Sjis(Text::kDefKaku));
  v.FTenFName = text(in, Text::kKeyFTenF, Sjis(Text::kDefFTenF));
  v.ZTenFName = text(in, Text::kKeyZTenF, Sjis(Text::kDefZTenF));
  v.UseAttrXY = ini.ReadBool(in, Sjis(Text::kKeyUseAttrXY), true);
  v.XFName = text(in, Text::kKeyXF, Sjis(Text::kDefXF));
  v.YFName = text(in, Text::kKeyYF, Sjis(Text::kDefYF));
  v.SimaName = PathFromIni(text(out, Text::kKeySimaName, ""));
  v.Title = text(out, Text::kKeyTitle, "");
  v.KeepOutside = ini.ReadBool(in, Utf8ToCp932("地区外出力"), false);
  v.Listing = ini.ReadBool(out, Utf8ToCp932("点一覧"), true);
  v.ProblemLayer = ini.ReadBool(out, Utf8ToCp932("問題レイヤー"), false);
  v.ProblemPicture = ini.ReadBool(out, Utf8ToCp932("問題図"), false);
  auto number = [&ini](const std::string& section, const char* key, std::int64_t def) {
    std::optional<std::string> text = ini.Read(section, Utf8ToCp932(key));
    if (!text || Trim(*text).empty()) return def;
    return ParseWholeNumber(*text).value_or(RunValues::kNotANumber);
  };
  v.Tolerance = number(Sjis(Text::kSecStatus), "許容距離", v.Tolerance);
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
  IniFile ini(path_);
  const std::string& in = Sjis(Text::kSecInput);
  const std::string& out = Sjis(Text::kSecOutput);
  ini.WriteString(in, Sjis(Text::kKeyFudeName), PathToIni(v.FudeName));
  ini.WriteString(in, Sjis(Text::kKeyFTenName), PathToIni(v.FTenName));
  ini.WriteString(in, Sjis(Text::kKeyZTenName), PathToIni(v.ZTenName));
  ini.WriteString(in, Sjis(Text::kKeyOoaza), v.OoazaFName);
  ini.WriteString(in, Sjis(Text::kKeyKoaza), v.KoazaFName);
  ini.WriteString(in, Sjis(Text::kKeyKaku), v.KakuFName);
  ini.WriteString(in, Sjis(Text::kKeyFTenF), v.FTenFName);
  ini.WriteString(in, Sjis(Text::kKeyZTenF), v.ZTenFName);
  ini.WriteBool(in, Sjis(Text::kKeyUseAttrXY), v.UseAttrXY);
  ini.WriteString(in, Sjis(Text::kKeyXF), v.XFName);
  ini.WriteString(in, Sjis(Text::kKeyYF), v.YFName);
  ini.WriteString(out, Sjis(Text::kKeySimaName), PathToIni(v.SimaName));
  ini.WriteString(out, Sjis(Text::kKeyTitle), v.Title);
  ini.Save();
}

void SettingsFile::WriteRunStarted() const {
  if (path_.empty()) return;
  IniFile ini(path_);
  ini.WriteInteger(Sjis(Text::kSecStatus), Sjis(Text::kKeyStatus), 0);
  ini.Save();
}

void SettingsFile::WriteRunFinished(std::int32_t error_count) const {
  if (path_.empty()) return;
  IniFile ini(path_);
  ini.WriteInteger(Sjis(Text::kSecStatus), Sjis(Text::kKeyStatus), 1);
  ini.WriteInteger(Sjis(Text::kSecStatus), Sjis(Text::kKeyErrors), error_count);
  ini.Save();
}

}  // namespace zelko
