/*
 * Builds the parts of a log line that name a place by appending to the caller's string, so one
 * buffer can serve many lines; the forms that return a string wrap the appending ones. Only the
 * labels are converted to Shift-JIS: file names and lot numbers are copied byte for byte and must
 * already be in it.
 */
#include "tables/log_fields.h"

#include "platform/encoding.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

// The labels in Shift-JIS, made once: the join appends them to a million lines on a city whose
// every corner is off its point.
struct Labels {
  std::string line = Utf8ToCp932("行");
  std::string oaza = Utf8ToCp932("大字：");
  std::string koaza = Utf8ToCp932(" 小字：");
  std::string lot = Utf8ToCp932(" 地番：");
  std::string row = Utf8ToCp932("行属性");
};

const Labels& Label() {
  // Built on the first call; C++ makes other threads wait until that is done.
  static const Labels labels;
  return labels;
}

}  // namespace

void AppendPlaceField(std::string& out, std::string_view file, std::int32_t line) {
  out += file;
  out += ' ';
  AppendInt(out, line);
  out += Label().line;
}

void AppendParcelField(std::string& out, std::int32_t oaza, std::int32_t koaza,
                       std::string_view lot) {
  // Nothing separates this field from what `out` already holds; the caller adds any blank.
  const Labels& labels = Label();
  out += labels.oaza;
  AppendInt(out, oaza);
  out += labels.koaza;
  AppendInt(out, koaza);
  out += labels.lot;
  out += lot;
}

void AppendRowField(std::string& out, std::int32_t row) {
  AppendInt(out, row);
  out += Label().row;
}

std::string PlaceField(std::string_view file, std::int32_t line) {
  std::string f;
  AppendPlaceField(f, file, line);
  return f;
}

std::string ParcelField(std::int32_t oaza, std::int32_t koaza, std::string_view lot) {
  std::string f;
  AppendParcelField(f, oaza, koaza, lot);
  return f;
}

std::string RowField(std::int32_t row) {
  std::string f;
  AppendRowField(f, row);
  return f;
}

}  // namespace zelko
