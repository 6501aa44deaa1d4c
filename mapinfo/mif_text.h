// How the MapInfo readers take a line apart: fields of an attribute line, blank-separated tokens
// of a .mif line, and a vertex line's coordinate pair in millimetres (the number texts
// themselves are platform/number_text.h's).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/number_text.h"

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


}  // namespace zelko
