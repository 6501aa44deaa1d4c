#include "app/run_values.h"

#include "platform/file_names.h"

namespace zelko {

std::string ListingFile(const RunValues& v) {
  if (!v.Listing) return "";
  return v.ListingName.empty() ? PointListingName() : v.ListingName;
}

std::string ProblemLayerFile(const RunValues& v) {
  if (!v.ProblemLayerName.empty()) return ChangeFileExt(v.ProblemLayerName, ".mif");
  if (!v.ProblemLayer || v.SimaName.empty()) return "";
  return ChangeFileExt(v.SimaName, "") + "_problems.mif";
}

std::string ProblemPictureFile(const RunValues& v) {
  if (!v.ProblemPictureName.empty()) {
    // As the save dialogs add ".sim": a picture named without an extension is an .svg.
    const std::string& name = v.ProblemPictureName;
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot < ExtractFileDir(name).size() ? name + ".svg" : name;
  }
  if (!v.ProblemPicture || v.SimaName.empty()) return "";
  return ChangeFileExt(v.SimaName, "") + "_problems.svg";
}

}  // namespace zelko
