/*
 * Takes paths apart and joins them, finds per-user locations from the environment, and checks or
 * repairs names for use on Windows. ChangeFileExt, ExtractFileNameSjis and ExtractFileDir all rest
 * on LastDelimiter, which steps over Shift-JIS pairs when told the encoding. These work on the
 * text alone, whereas WithExistingExtensionCase may search a folder on disk. FileNameProblem only
 * reports what is wrong with a stem, while FitForFileName rewrites text; neither calls the other.
 */
#include "platform/file_names.h"

#include "platform/encoding.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_handle.h"
#include "platform/wide_text.h"

#ifdef _WIN32
#include <windows.h>

#include <iterator>
#else
#include <unistd.h>

#include <climits>
#include <vector>
#endif

namespace zelko {

size_t LastDelimiter(std::string_view name, std::string_view chars, NameEncoding enc) {
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // A Shift-JIS trail byte can equal a backslash: 表 is 0x95 0x5C. Skipping the pair as a whole
    // keeps 0x5C from counting, which is why the scan runs forward from the start and remembers
    // the last hit.
    if (enc == NameEncoding::kShiftJis && IsSjisLead(c) && i + 1 < name.size() &&
        IsSjisTrail(static_cast<unsigned char>(name[i + 1]))) {
      ++i;
      continue;
    }
    // In UTF-8 every byte of a multi-byte sequence is 0x80 or above, so no delimiter can hide
    // there.
    if (c < 0x80 && chars.find(static_cast<char>(c)) != std::string_view::npos) found = i;
  }
  return found;
}

std::string_view PathDelimiters() {
  return "\\:/";
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  // The dot is searched together with the path delimiters, so whichever comes last decides. With
  // ".sim", "x/a.mif" stops at the dot and gives "x/a.sim"; "a.b/c" stops at the slash and gives
  // "a.b/c.sim". `ext` must bring its own dot.
  std::string delims = std::string(".") + std::string(PathDelimiters());
  size_t i = LastDelimiter(path, delims, NameEncoding::kNative);
  std::string out(path.substr(0, i != std::string_view::npos && path[i] == '.' ? i : path.size()));
  out += ext;
  return out;
}

std::string_view ExtractFileNameSjis(std::string_view sjis_path) {
  size_t i = LastDelimiter(sjis_path, PathDelimiters(), NameEncoding::kShiftJis);
  return i == std::string_view::npos ? sjis_path : sjis_path.substr(i + 1);
}

std::string ExtractFileDir(std::string_view path) {
  size_t i = LastDelimiter(path, PathDelimiters(), NameEncoding::kNative);
  return i == std::string_view::npos ? std::string() : std::string(path.substr(0, i));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
#ifdef _WIN32
  constexpr char kSeparator = '\\';
#else
  constexpr char kSeparator = '/';
#endif
  std::string out(folder);
  // "out/" as a user types it: one separator, not "out//x.sim".
  if (out.empty() || PathDelimiters().find(out.back()) == std::string_view::npos) out += kSeparator;
  out += name;
  return out;
}

std::string UserSettingsFolder() {
#ifdef _WIN32
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  if (appdata == nullptr || *appdata == L'\0') return {};
  return Utf8FromWide(appdata) + "\\Zelko";
#else
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as is an empty one, and HOME is used instead.
  if (xdg != nullptr && *xdg == '/') return std::string(xdg) + "/zelko";
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  return std::string(home) + "/.config/zelko";
#endif
}

std::string WithExistingExtensionCase(const std::string& path) {
#ifdef _WIN32
  return path;  // Windows' file names ignore case already
#else
  if (ExistsNative(path)) return path;
  size_t slash = path.rfind('/');
  // The folder keeps its slash so that folder + match rebuilds the path; "." serves only for the
  // search and is not put in front of the result.
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return path;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  std::string match;
  std::error_code ec;
  // If the folder cannot be opened, ec is set and the iterator equals the end, so the loop is
  // skipped and `path` is returned.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string other = entry.path().filename().string();
    // Equal sizes keep other[i] in range below. For "FUDE.mif" the first five bytes, "FUDE.", must
    // match exactly, and only the rest is compared without case.
    if (other.size() != name.size() || other.compare(0, dot + 1, name, 0, dot + 1) != 0) continue;
    bool same = true;
    for (size_t i = dot + 1; i < name.size() && same; ++i) same = lower(other[i]) == lower(name[i]);
    // The folder is listed in no fixed order, so the smallest name in byte order wins: FUDE.MIF
    // before FUDE.Mif.
    if (same && (match.empty() || other < match)) match = other;  // the same pick every time
  }
  if (match.empty()) return path;
  return slash == std::string::npos ? match : folder + match;
#endif
}

std::string ProgramPath() {
#ifdef _WIN32
  wchar_t buf[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
  return Utf8FromWide(std::wstring_view(buf, n));
#else
  std::vector<char> buf(PATH_MAX + 1);
  // readlink adds no terminating null, so the string is built from the returned length; -1 on
  // failure gives "".
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
#endif
}

std::string PointListingName() {
#ifdef _WIN32
  // The root of the system drive is not writable without elevation: the user's temporary
  // folder is (%TMP%, else %TEMP%, else the profile's).
  wchar_t buf[MAX_PATH + 1];
  DWORD n = GetTempPathW(static_cast<DWORD>(std::size(buf)), buf);
  // A result above MAX_PATH is the size the buffer would have needed, not a length written to it.
  // On success the folder already ends in a backslash, so the name is appended directly.
  if (n == 0 || n > MAX_PATH) return "testften.csv";
  return Utf8FromWide(std::wstring_view(buf, n)) + "testften.csv";
#else
  // A diagnostic has no place in the user's folder: the user's cache ($XDG_CACHE_HOME, else
  // ~/.cache), else the current folder.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/zelko/testften.csv";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/zelko/testften.csv";
  return "testften.csv";
#endif
}

// The first problem found is the one returned, in the order length, ending, device name.
std::string FileNameProblem(std::string_view stem) {
  if (stem.size() > kLongestStem)
    return "名前が長すぎます（" + std::to_string(kLongestStem) + " バイトまで）";
  if (!stem.empty() && (stem.back() == '.' || stem.back() == ' '))
    return "名前が点か空白で終わっています（Windows はそれを落とします）";
  // A device name stays one with any extension after it: CON.sim is the console.
  std::string upper(stem.substr(0, stem.find('.')));
  // Upper-casing and then dropping blanks before the dot lets "con .x" match CON.
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  while (!upper.empty() && upper.back() == ' ') upper.pop_back();
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  bool device = false;
  for (std::string_view d : kDevices) device = device || upper == d;
  // The digit runs from 1 to 9 and the length must be four, so COM1 is refused while COM0 and
  // COM10 pass.
  if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
      upper[3] >= '1' && upper[3] <= '9')
    device = true;
  if (device) return "Windows が装置の名前として予約している名前です";
  return "";
}

std::string FitForFileName(std::string_view text, size_t max_bytes) {
  std::string part;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the UTF-8 character, so that it is copied or left out as a
    // whole. With max_bytes 4, "ab字" needs 2 + 3 bytes and is cut to "ab".
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (part.size() + length > max_bytes) break;
    if (lead < 0x20 || std::string_view("<>:\"/\\|?*\x7f").find(text[i]) != std::string_view::npos)
      part += '_';
    else
      part += text.substr(i, length);
    i += length;
  }
  while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
  return part;
}

}  // namespace zelko
