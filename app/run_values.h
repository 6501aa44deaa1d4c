// The thirteen values of a conversion run, in their fixed order.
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
};

}  // namespace zelko
