// The three readers of a conversion run, in the order the run calls them. Each takes the file
// name as the user gave it (a native path) and three column names (Shift-JIS).
#pragma once

#include <string>
#include <string_view>

namespace zelko {

// Parcel-boundary points into the point table, which is then sorted. False when the pair
// cannot be opened.
bool ReadFTen(const std::string& FTenName, std::string_view XFName, std::string_view YFName,
              std::string_view FTenFName);

// Parcels into the parcel table, each vertex joined to a boundary point (exact, else nearest
// within 400 mm). Writes the point listing first. False when the pair cannot be opened.
bool ReadFude(const std::string& FudeName, std::string_view OoazaFName, std::string_view KoazaFName,
              std::string_view KakuFName);

// Control points into the control-point table. Always false, like the run expects.
bool ReadZTen(const std::string& ZTenName, std::string_view XFName, std::string_view YFName,
              std::string_view ZTenFName);

}  // namespace zelko
