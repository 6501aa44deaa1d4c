// How the MapInfo readers take a line apart: fields of an attribute line, blank-separated tokens
// of a .mif line, and the integer and real number texts, with real numbers turned into
// millimetre coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelko {

// Field before the first delimiter (a comma unless the MIF header declares another); `line`
// keeps what follows it. No trimming, no quotes.
void CutField(std::string_view& line, std::string_view& field, char delimiter = ',');

// The delimiter a MIF header's "Delimiter" line declares (the rest of the line after the keyword:
// the character between the quotes, "\t" for a tab); a comma for anything else.
char ParseDelimiter(std::string_view rest);

// Trims `line`, then takes the text before its first blank (only byte 32 separates tokens).
void CutToken(std::string_view& line, std::string_view& token);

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

// A coordinate written with at most three decimals and no exponent ("-12.5", "3.000", "7."),
// whose millimetres fit 32 bits, read straight as millimetres: exactly what MetresToMm gives
// for it by either precision, since its digits are the millimetres. False for every other text.
bool ParseMm(std::string_view text, std::int32_t& mm);

// The first two tokens of `line` (as CutToken cuts them) read by ParseMm, in one pass: the
// vertex lines and point objects that are most of a city's files. False wherever the two
// tokens are not that plain or the line is cut otherwise (a tab between them, say): the caller
// then takes the general route, which reads every such line as before.
bool ParseMmPair(std::string_view line, std::int32_t& x, std::int32_t& y);
// The first two tokens of `line` in millimetres: by ParseMmPair where it reads them, else each
// token cut by CutToken and read by `token_mm` (the reader's own route for other numbers, which
// may raise a ConversionError).
template <class TokenMm>
void ReadMmPair(std::string_view line, std::int32_t& x, std::int32_t& y, TokenMm token_mm) {
  if (ParseMmPair(line, x, y)) return;
  std::string_view token;
  CutToken(line, token);
  x = token_mm(token);
  CutToken(line, token);
  y = token_mm(token);
}

// RoundInt(metres x 1000) at extended precision; a value whose millimetres do not fit 32 bits
// raises a ConversionError naming `text`.
std::int32_t MetresToMm(long double metres, std::string_view text);

}  // namespace zelko
