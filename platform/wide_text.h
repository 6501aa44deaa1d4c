// UTF-8 and the UTF-16 of the wide Windows API, for file names, the command line and the Win32
// window. Defined in a Windows build only: its users are the Windows sides of the platform layer
// and the Win32 front end.
#pragma once

#include <string>
#include <string_view>

namespace zelko {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// A path for the wide-character API: as written, or in its extended form beyond MAX_PATH.
std::wstring WidePath(const std::string& path);

}  // namespace zelko
