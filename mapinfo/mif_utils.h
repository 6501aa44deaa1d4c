// Small text and number operations of the MapInfo readers.
#pragma once

#include <cstdint>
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

// Field before the first comma; `line` keeps what follows the comma. No trimming, no quotes.
void CutField(std::string_view& line, std::string_view& field);

// Trims `line`, then takes the text before its first blank (only byte 32 separates tokens).
void CutToken(std::string_view& line, std::string_view& token);

// Half away from zero. The caller keeps x within the 32-bit range.
std::int32_t RoundInt(long double x);

// Euclidean distance between two millimetre positions, at extended precision, rounded with
// RoundInt. Differences are taken in 64 bits: two valid coordinates may lie further apart than
// 32 bits hold.
std::int32_t RoundedDistance(std::int64_t dx, std::int64_t dy);

// Uppercases ASCII letters in place.
void UpperAscii(std::string& s);

// True when the trimmed text is a 32-bit decimal integer with an optional sign.
bool ParseInt(std::string_view text, std::int32_t& value);
// The integer reading of the readers: anything that is not an integer gives 0.
std::int32_t ReadInt(std::string_view text);

// True when the text, trimmed, is a real number: an optional sign, digits with an optional
// point and fraction (not both sides empty), an optional exponent. No blanks inside, no
// inf/nan, no hexadecimal.
bool ParseReal(std::string_view text, long double& value);
// As ParseReal, but a text that is not a number raises the ConversionError that ends a run.
long double ReadReal(std::string_view text);

// RoundInt(metres x 1000) at extended precision; a value whose millimetres do not fit 32 bits
// raises a ConversionError naming `text`.
std::int32_t MetresToMm(long double metres, std::string_view text);

// Millimetres as metres with exactly three decimals ("-0.015"), the decimal point whatever the
// locale. Appends to `out`.
void AppendMetres(std::string& out, std::int32_t mm);
// Appends two millimetre values as the log lines show a position: each in metres with three
// decimals, right-aligned in 11 characters, one blank between ("%11.3f %11.3f").
void AppendMetresPair(std::string& out, std::int32_t first, std::int32_t second);
// Appends a decimal integer.
void AppendInt(std::string& out, std::int64_t v);
// Appends `text` right-aligned in `width` characters (wider text is written whole).
void AppendRight(std::string& out, std::string_view text, size_t width);

}  // namespace zelko
