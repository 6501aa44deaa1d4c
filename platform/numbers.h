// Number and text helpers that every layer shares: trimming, the integer minimum and maximum,
// the half-away-from-zero rounding of millimetres and distances, and the formatters of the
// numbers that Zelko writes (integers, metres with three decimals, right-aligned columns).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelko {

inline std::int32_t IntMin(std::int32_t a, std::int32_t b) {
  return a <= b ? a : b;
}
inline std::int32_t IntMax(std::int32_t a, std::int32_t b) {
  return a > b ? a : b;
}

// Removes every byte of code 32 or less from both ends.
std::string_view Trim(std::string_view s);
// A whole number in decimal (a sign allowed, blanks around it), or nullopt for any other text.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

// Half away from zero. The caller keeps x within the 32-bit range.
std::int32_t RoundInt(long double x);

// Euclidean distance between two millimetre positions, at extended precision, rounded with
// RoundInt. Differences are taken in 64 bits: two valid coordinates may lie further apart than
// 32 bits hold.
std::int32_t RoundedDistance(std::int64_t dx, std::int64_t dy);

// Writes the metres of `mm` ("-0.015", at most 12 characters) ending just before `end`;
// returns where it starts.
char* MetresBackwards(char* end, std::int32_t mm);
// Appends a decimal integer.
void AppendInt(std::string& out, std::int64_t v);
// Millimetres as metres with exactly three decimals ("-0.015"), the decimal point whatever the
// locale. Appends to `out`.
void AppendMetres(std::string& out, std::int32_t mm);
// Appends two millimetre values as the log lines show a position: each in metres with three
// decimals, right-aligned in 11 characters, one blank between ("%11.3f %11.3f").
void AppendMetresPair(std::string& out, std::int32_t first, std::int32_t second);
// Appends `text` right-aligned in `width` characters (wider text is written whole).
void AppendRight(std::string& out, std::string_view text, size_t width);
// AppendInt and AppendMetres right-aligned in `width` characters, without a text in between.
void AppendRightInt(std::string& out, std::int64_t v, size_t width);
void AppendRightMetres(std::string& out, std::int32_t mm, size_t width);

}  // namespace zelko
