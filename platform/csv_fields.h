// CSV fields as a spreadsheet writes and reads them: a field in double quotes may hold commas,
// quotes (doubled) and line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelko {

// Appends `text` as one field: quoted where it holds a comma, a quote or a line end.
void AppendCsvField(std::string& out, std::string_view text);

// Appends `text` in double quotes, quotes doubled, as a MID file holds every text.
void AppendQuotedField(std::string& out, std::string_view text);

// The fields of one line, their quotes taken off.
std::vector<std::string> CsvFields(std::string_view line);

}  // namespace zelko
