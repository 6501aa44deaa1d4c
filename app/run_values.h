// The thirteen values of a conversion run, in their fixed order, and what else a run may write.
#pragma once

#include <string>

namespace zelko {

// File names are native paths; column names and the title are Shift-JIS bytes.
struct RunValues {
  std::string FudeName;
  std::string FTenName;
  std::string ZTenName;
  std::string SimaName;
  std::string OoazaFName;
  std::string KoazaFName;
  std::string KakuFName;
  std::string FTenFName;
  std::string ZTenFName;
  bool UseAttrXY = true;
  std::string XFName;
  std::string YFName;
  std::string Title;

  // Registry map XML (FudeName a .xml or .zip): keep the parcels outside the sheet's district
  // (地区外, 別図), which are left out otherwise.
  bool KeepOutside = false;
  // Where a zip of several sheets writes one SIMA file per sheet (empty: beside SimaName).
  std::string SimaDir;

  // The point listing, a diagnostic: written where ListingName says, else where
  // PointListingName says; not at all without Listing (the settings key 点一覧=0).
  bool Listing = true;
  std::string ListingName;

  // The problem layer: written where ProblemLayerName says, else (with ProblemLayer, the
  // settings key) beside the SIMA file as "<its name>_problems.mif/.mid"; else not at all.
  bool ProblemLayer = false;
  std::string ProblemLayerName;
  // The picture of the district's problems, likewise: "<SIMA name>_problems.svg".
  bool ProblemPicture = false;
  std::string ProblemPictureName;
};

// The point listing's file name, or empty when none is to be written.
std::string ListingFile(const RunValues& v);
// The problem layer's file name (its .mif), or empty when none is asked for.
std::string ProblemLayerFile(const RunValues& v);
// The picture's file name, or empty when none is asked for.
std::string ProblemPictureFile(const RunValues& v);

}  // namespace zelko
