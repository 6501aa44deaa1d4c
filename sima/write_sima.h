// The SIMA common-format file of a run: a numbered point record for every distinct parcel
// corner and every control point, then one block per parcel listing its corners by number.
#pragma once

#include <string>
#include <string_view>

namespace zelko {

// `SimaName` is a native path; `Title` Shift-JIS. With `UseAttrXY`, matched boundary points are
// written with their attribute coordinates. Throws IoError.
void WriteSima(const std::string& SimaName, std::string_view Title, bool UseAttrXY);

}  // namespace zelko
