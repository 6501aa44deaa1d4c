// File-name rules shared by the error log, the settings file, the MIF/MID pair and the SIMA
// header. Paths inside Zelko are native: UTF-8 bytes on every platform.
#pragma once

#include <string>
#include <string_view>

namespace zelko {

enum class NameEncoding { kNative, kShiftJis };

// Index of the last byte of `name` that is one of `chars`, or npos. A byte inside a multi-byte
// character (the second byte of a Shift-JIS pair, any byte of a UTF-8 sequence) never counts.
size_t LastDelimiter(std::string_view name, std::string_view chars, NameEncoding enc);

// Characters that end a directory part: "\" and ":", and "/" where it separates paths too.
std::string_view PathDelimiters();

// `path` with its extension (from the last "." after the last path delimiter) replaced by
// `ext`, or with `ext` appended when it has none.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// What follows the last path delimiter of a Shift-JIS name.
std::string_view ExtractFileNameSjis(std::string_view sjis_path);

// `path` itself where it exists; else, on a file system that tells case apart, an existing file
// whose name differs from it only in the case of the extension (FUDE.MIF for FUDE.mif), as GIS
// programs write them; else `path`.
std::string WithExistingExtensionCase(const std::string& path);

// Full path of the running program ("" if the platform cannot tell).
std::string ProgramPath();

// The folder part of a native path, without its last delimiter ("" when there is none).
std::string ExtractFileDir(std::string_view path);

// `name` in `folder`, joined by the platform's own separator.
std::string JoinPath(std::string_view folder, std::string_view name);

// The user's own folder for Zelko's settings: %APPDATA%\Zelko on Windows,
// $XDG_CONFIG_HOME/zelko or ~/.config/zelko elsewhere; "" when the environment names none.
std::string UserSettingsFolder();

// Where a run writes its diagnostic point listing unless told otherwise: the user's temporary
// folder on Windows, $XDG_CACHE_HOME/zelko (else ~/.cache/zelko) elsewhere.
std::string PointListingName();

// Why `stem` (a file name without its extension, UTF-8) cannot name the outputs made from it
// (<stem>.sim, <stem>_problems.svg, ...) on every system Zelko runs on: a name Windows keeps for
// a device (CON, NUL, COM1 ...), one that ends in a dot or a blank (which Windows drops), or one
// too long once an output's ending and a temporary file's are added. Empty when it can.
std::string FileNameProblem(std::string_view stem);
// `text` (UTF-8) made fit to stand inside a file name on every system Zelko runs on: the
// characters Windows refuses in a name (< > : " / \ | ? * and the controls) become "_", blanks
// and dots at its end go, and it is cut to at most `max_bytes` bytes between characters.
std::string FitForFileName(std::string_view text, size_t max_bytes);
// The longest stem FileNameProblem takes, in bytes.
inline constexpr size_t kLongestStem = 180;

}  // namespace zelko
