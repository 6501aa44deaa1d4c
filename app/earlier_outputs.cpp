/*
 * Finds SIMA files that lie in a folder from an earlier run and that the current run did not
 * write. Both public functions hand Earlier a name test, one for district files and one for sheet
 * files. Earlier lists the folder, drops the names just written and keeps those that pass the test
 * and that IsZelkoSimaFile accepts. Nothing is removed here: the caller gets the paths in name
 * order.
 */
#include "app/earlier_outputs.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/file_names.h"
#include "sima/write_sima.h"

namespace zelko {
namespace {

// What DistrictFileName puts between the SIMA file's stem and its extension: one, two or four
// codes (each as AppendInt writes it) joined by "-", and perhaps "_" and the district's name.
bool IsDistrictPart(std::string_view part) {
  int codes = 0;
  // A "-" after a digit joins two codes, while one at the start of a code is its sign, so "1--2"
  // is read as two codes, 1 and -2.
  for (size_t i = 0;;) {
    if (i < part.size() && part[i] == '-') ++i;  // a minus sign
    const size_t digits = i;
    while (i < part.size() && part[i] >= '0' && part[i] <= '9') ++i;
    if (i == digits) return false;
    ++codes;
    if (i < part.size() && part[i] == '-') {
      ++i;
      continue;
    }
    // The "_" needs at least one character after it: "12_A" passes, "12_" does not.
    const bool named = i + 1 < part.size() && part[i] == '_';
    if (i != part.size() && !named) return false;
    return codes == 1 || codes == 2 || codes == 4;
  }
}

bool EndsWithSimNoCase(std::string_view name) {
  if (name.size() < 4) return false;
  std::string end(name.substr(name.size() - 4));
  for (char& c : end)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return end == ".sim";
}

std::string NameOf(const std::string& path) {
  const std::string folder = ExtractFileDir(path);
  return path.substr(folder.empty() ? 0 : folder.size() + 1);
}

std::vector<std::string> Earlier(FileSystem& files, const std::string& folder,
                                 const std::vector<std::string>& written_paths, auto matches) {
  std::set<std::string> written;
  // Compared by name alone, so the written paths must lie in this same folder.
  for (const std::string& path : written_paths) written.insert(NameOf(path));
  std::vector<std::string> names = files.ListFolder(folder);
  std::sort(names.begin(), names.end());
  std::vector<std::string> earlier;
  for (const std::string& name : names) {
    if (written.contains(name) || !matches(name)) continue;
    const std::string path = folder.empty() ? name : JoinPath(folder, name);
    if (IsZelkoSimaFile(files, path)) earlier.push_back(path);
  }
  return earlier;
}

}  // namespace

std::vector<std::string> EarlierDistrictFiles(FileSystem& files, const std::string& sima_name,
                                              const std::vector<std::string>& written) {
  const std::string folder = ExtractFileDir(sima_name);
  const std::string file = NameOf(sima_name);
  const std::string stem = ChangeFileExt(file, "");
  const std::string ext = file.substr(stem.size());
  return Earlier(files, folder, written, [&](std::string_view name) {
    // The length test requires something between "_" and the extension, and keeps the length given
    // to substr from wrapping below zero. For a.sim, "a_1.sim" has 7 characters, more than 1 + 1 +
    // 4; "a_.sim" has 6 and is passed over.
    return name.size() > stem.size() + 1 + ext.size() && name.starts_with(stem + "_") &&
           name.ends_with(ext) &&
           IsDistrictPart(name.substr(stem.size() + 1, name.size() - stem.size() - 1 - ext.size()));
  });
}

std::vector<std::string> EarlierSheetFiles(FileSystem& files, const std::string& folder,
                                           const std::vector<std::string>& written) {
  return Earlier(files, folder, written, EndsWithSimNoCase);
}

}  // namespace zelko
