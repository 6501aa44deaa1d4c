/*
 * Makes the target folder if needed, has the table dump itself through the caller's writer, and
 * turns a ZelkoError into returned text, which PointListingNotice can wrap for the user.
 */
#include "report/point_listing.h"

#include <cerrno>

#include "platform/errors.h"
#include "platform/file_names.h"

namespace zelko {

std::string WritePointListing(TextWriter& out, FileSystem& files, const PntTable& pnt,
                              const std::string& file_name, const std::string& header) {
  if (file_name.empty()) return "";
  try {
    const std::string folder = ExtractFileDir(file_name);
    // A bare file name has no folder part, so none is made.
    if (!folder.empty() && !files.Exists(folder) && !files.MakeFolders(folder))
      throw MakeIoError(IoOp::kMakeFolder, folder, errno);
    pnt.PntDumpAs(out, files, file_name, header);
  } catch (const ZelkoError& e) {
    out.Discard();
    return e.what();
  }
  return "";
}

std::string PointListingNotice(const std::string& failure) {
  return "点の一覧を書けませんでした（変換には影響しません）: " + failure;
}

}  // namespace zelko
