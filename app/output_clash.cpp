/*
 * Refuses output names that would destroy another file of the run or could not be written.
 * CheckOutputsClash gathers outputs, inputs and the settings file in one list, in that order, and
 * compares file identities, not spellings. CheckSimaName looks at the SIMA name alone. Both report
 * by throwing ZelkoError at the first problem found.
 */
#include "app/output_clash.h"

#include <vector>

#include "mapinfo/mif_pair.h"
#include "moj/map_source.h"
#include "platform/error_log.h"
#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/file_identity.h"
#include "platform/file_names.h"

namespace zelko {
namespace {

struct Named {
  std::string path;
  // Points to a string literal, used as the file's description in the message.
  const char* kind;
  FileIdentity id;
};

Named Identify(std::string path, const char* kind) {
  // Must come before the return, which moves path away.
  FileIdentity id = IdentifyFile(path);
  return {std::move(path), kind, std::move(id)};
}

}  // namespace

void CheckOutputsClash(const RunValues& values, const std::string& settings_file) {
  // The outputs first: each is compared with every file after it.
  std::vector<Named> files = {Identify(values.SimaName, "出力ファイル"),
                              Identify(ErrorLogName(values.SimaName), "出力ファイル")};
  if (std::string listing = ListingFile(values); !listing.empty())
    files.push_back(Identify(listing, "出力ファイル"));
  if (std::string layer = ProblemLayerFile(values); !layer.empty()) {
    files.push_back(Identify(layer, "出力ファイル"));
    files.push_back(Identify(ChangeFileExt(layer, ".mid"), "出力ファイル"));
  }
  if (std::string picture = ProblemPictureFile(values); !picture.empty())
    files.push_back(Identify(picture, "出力ファイル"));
  // Marks where the outputs end: 2 at least, 6 with listing, layer pair and picture.
  const size_t outputs = files.size();
  for (const std::string* input : {&values.FudeName, &values.FTenName, &values.ZTenName}) {
    if (input->empty()) continue;
    // Compares addresses to tell which field this is, as only the parcel name may be a map XML.
    if (input == &values.FudeName && IsMapXmlName(*input)) {  // one file, no pair
      files.push_back(Identify(*input, "入力ファイル"));
      continue;
    }
    files.push_back(Identify(WithExistingExtensionCase(MifName(*input)), "入力ファイル"));
    files.push_back(Identify(WithExistingExtensionCase(MidName(*input)), "入力ファイル"));
  }
  if (!settings_file.empty()) files.push_back(Identify(settings_file, "設定ファイル"));
  // Only outputs start a comparison, so two inputs may be the same file. With 2 outputs and 7
  // other files that makes 8 + 7 = 15 comparisons.
  for (size_t i = 0; i < outputs; ++i)
    for (size_t j = i + 1; j < files.size(); ++j)
      if (files[i].id.SameFileAs(files[j].id))
        throw ZelkoError("出力ファイル " + files[i].path + " が" + files[j].kind + " " +
                         files[j].path + " と同じファイルです");
}

void CheckSimaName(const std::string& sima_name) {
  const std::string folder = ExtractFileDir(sima_name);
  // The 1 skips the delimiter after the folder: "out/a.sim" gives "a.sim".
  const std::string_view file =
      std::string_view(sima_name).substr(folder.empty() ? 0 : folder.size() + 1);
  // The empty test comes first because back() needs a name that is not empty.
  if (file.empty() || file == "." || file == ".." ||
      PathDelimiters().find(sima_name.back()) != std::string_view::npos || IsFolder(sima_name))
    throw ZelkoError("SIMAファイル名 " + sima_name +
                     " はフォルダです。ファイルの名前を指定してください");
  if (ErrorLogName(sima_name) == sima_name)
    throw ZelkoError("SIMAファイル名 " + sima_name +
                     " では、そのログ（拡張子 .err のファイル）が SIMAファイルそのものになります。"
                     ".sim などの拡張子にしてください");
  // A bare file name has no folder part to look for.
  if (!folder.empty() && !IsFolder(folder))
    throw ZelkoError("SIMAファイル " + sima_name + " のフォルダ " + folder + " がありません");
}

}  // namespace zelko
