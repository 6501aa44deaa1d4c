// What the Win32 window adds to the shared layout (app/form_layout.h): its fonts' sizes at 96
// dots per inch.
#pragma once

#include "app/form_layout.h"

namespace zelko::win32 {

inline constexpr int kFontPixels = 12;
inline constexpr int kBusyFontPixels = 37;
inline constexpr int kProgressFontPixels = 16;

}  // namespace zelko::win32
