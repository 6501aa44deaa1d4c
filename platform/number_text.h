// The number texts of every reader: 32-bit integers, real numbers as the source files write
// them, and coordinates in metres turned into millimetres (RoundInt at extended precision).
#pragma once

#include <cstdint>
#include <string_view>

namespace zelko {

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

// A coordinate written with at most three decimals and no exponent ("-12.5", "3.000", "7."),
// whose millimetres fit 32 bits, read straight as millimetres: exactly what MetresToMm gives
// for it by either precision, since its digits are the millimetres. False for every other text.
bool ParseMm(std::string_view text, std::int32_t& mm);

// RoundInt(metres x 1000) at extended precision; a value whose millimetres do not fit 32 bits
// raises a ConversionError naming `text`.
std::int32_t MetresToMm(long double metres, std::string_view text);

// A coordinate in metres, blanks around it allowed, as millimetres: ParseMm, else any number
// ReadReal takes whose millimetres fit 32 bits. False for every other text.
bool ParseMetres(std::string_view text, std::int32_t& mm);

}  // namespace zelko
