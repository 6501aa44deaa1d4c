/*
 * Turns the cells of the area table into a spreadsheet through libxlsxwriter. WriteAreaWorkbook
 * opens a workbook on a scratch file, gives MakeAreaTable a sink that writes to it, and closes the
 * workbook before the file is copied through the caller's writer. The sink chooses the cell type
 * and format by the kind of the cell, and a library error becomes an IoError. Rows leave memory as
 * they are made, so the header has to come first and the rows in order.
 */
#include "report/area_workbook.h"

#include <xlsxwriter.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/scratch_file.h"

namespace zelko {
namespace {

// Divides the units by a power of ten built from the decimals: 1234567 units with 4 decimals give
// 1234567 / 10000 = 123.4567, and with 0 decimals the scale stays 1.
double Number(const AreaCell& cell) {
  double scale = 1;
  for (int d = 0; d < cell.decimals; ++d) scale *= 10;
  return static_cast<double>(cell.units) / scale;
}

class WorkbookAreaTable : public AreaTableSink {
 public:
  // The workbook owns the sheet and the formats made here, and the path is kept by reference, so
  // both must outlive the use of this object.
  WorkbookAreaTable(lxw_workbook* book, const std::string& shown_path)
      : book_(book), shown_path_(shown_path) {
    sheet_ = workbook_add_worksheet(book_, "面積表");
    header_ = workbook_add_format(book_);
    format_set_bold(header_);
    format_set_bottom(header_, LXW_BORDER_THIN);
    text_ = workbook_add_format(book_);
    format_set_num_format(text_, "@");
    area_ = workbook_add_format(book_);
    format_set_num_format(area_, "0.0000");
    tolerance_ = workbook_add_format(book_);
    format_set_num_format(tolerance_, "0.00");
    over_ = workbook_add_format(book_);
    format_set_bold(over_);
    format_set_font_color(over_, LXW_COLOR_RED);
    format_set_bg_color(over_, 0xFFE0E0);
    format_set_pattern(over_, LXW_PATTERN_SOLID);
    if (sheet_ == nullptr || header_ == nullptr || text_ == nullptr || area_ == nullptr ||
        tolerance_ == nullptr || over_ == nullptr)
      Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    worksheet_freeze_panes(sheet_, 1, 0);
  }

  void Header(const std::vector<std::string_view>& names) override {
    // The width goes by the name's length in Shift-JIS bytes, two to a kanji: 地番 has 4 and gets
    // width 10, a name of four kanji has 8 and gets 14.
    for (size_t c = 0; c < names.size(); ++c) {
      Check(worksheet_write_string(sheet_, 0, Col(c), Cp932ToUtf8(names[c]).c_str(), header_));
      // Wide enough for the name, and for the figures under it.
      Check(worksheet_set_column(sheet_, Col(c), Col(c), names[c].size() < 8 ? 10 : 14, nullptr));
    }
    // The range is the header row from the first column to the last. The names must not be empty,
    // or size() - 1 would wrap around.
    Check(worksheet_autofilter(sheet_, 0, 0, 0, Col(names.size() - 1)));
  }

  void Row(const std::vector<AreaCell>& cells) override {
    // Row 0 is the header's, so the counter moves first and the first lot lands in row 1.
    ++row_;
    for (size_t c = 0; c < cells.size(); ++c) {
      const AreaCell& cell = cells[c];
      switch (cell.kind) {
        case AreaCell::Kind::kEmpty:
          break;
        case AreaCell::Kind::kCode:
          Check(worksheet_write_string(sheet_, row_, Col(c),
                                       std::to_string(static_cast<long long>(cell.units)).c_str(),
                                       text_));
          break;
        case AreaCell::Kind::kCount:
          Check(worksheet_write_number(sheet_, row_, Col(c), Number(cell), nullptr));
          break;
        case AreaCell::Kind::kFixed:
          Check(worksheet_write_number(sheet_, row_, Col(c), Number(cell),
                                       cell.decimals == 2 ? tolerance_ : area_));
          break;
        case AreaCell::Kind::kGiven:
          // A registered area that reads as a number becomes a numeric cell; one that does not
          // falls through and keeps the text of its source.
          if (cell.marked) {
            Check(worksheet_write_number(sheet_, row_, Col(c), Number(cell), area_));
            break;
          }
          [[fallthrough]];
        case AreaCell::Kind::kText:
        case AreaCell::Kind::kVerdict:
          // Empty text leaves the cell blank. A plain verdict takes the default format; names,
          // lots and classes take "@", so that a spreadsheet keeps them as text when the cell is
          // edited.
          if (!cell.text.empty())
            Check(worksheet_write_string(
                sheet_, row_, Col(c), Cp932ToUtf8(cell.text).c_str(),
                cell.kind == AreaCell::Kind::kVerdict ? (cell.marked ? over_ : nullptr) : text_));
          break;
      }
    }
  }

  void Check(lxw_error error) const {
    if (error != LXW_NO_ERROR) Fail(error);
  }
  [[noreturn]] void Fail(lxw_error error) const {
    throw IoError("面積表 " + shown_path_ + " を書けません（" + lxw_strerror(error) + "）");
  }

 private:
  static lxw_col_t Col(size_t c) { return static_cast<lxw_col_t>(c); }

  lxw_workbook* book_;
  const std::string& shown_path_;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format *header_ = nullptr, *text_ = nullptr, *area_ = nullptr, *tolerance_ = nullptr,
             *over_ = nullptr;
  lxw_row_t row_ = 0;
};

// Runs when an exception leaves WriteAreaWorkbook with the book still open. The result of closing
// is dropped because another error is already on its way.
struct CloseWorkbook {
  void operator()(lxw_workbook* book) const { workbook_close(book); }
};

}  // namespace

AreaCounts WriteAreaWorkbook(TextWriter& out, FileSystem& files, const std::string& path,
                             const FudeTable& fude, CornerPlaces places,
                             const ParcelExtras& extras, const ParcelDistricts& districts,
                             std::string_view accuracy_for_all,
                             RegisteredAreas* registered_areas) {
  // The library keeps no state between workbooks that this program relies on, but its temporary
  // files and zip writer were not written for two threads: sheets converted side by side take
  // turns here.
  static std::mutex one_at_a_time;
  std::lock_guard<std::mutex> lock(one_at_a_time);
  // Declared before the book and so destroyed after it: a book closed by an exception still has
  // its file to write to.
  const ScratchFile scratch("area", ".xlsx");
  const std::string& scratch_name = scratch.Utf8Name();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // a city's rows go to disk as they are made
  std::unique_ptr<lxw_workbook, CloseWorkbook> book(
      workbook_new_opt(scratch_name.c_str(), &options));
  if (!book)
    throw IoError("面積表 " + path + " を書けません（作業ファイル " + scratch_name +
                  " を作れません）");
  WorkbookAreaTable sheet(book.get(), path);
  const AreaCounts counts =
      MakeAreaTable(sheet, fude, places, extras, districts, accuracy_for_all, registered_areas);
  // libxlsxwriter assembles the file on closing, so this comes before the copy and its result must
  // be checked. The release keeps the deleter from closing the book a second time.
  sheet.Check(workbook_close(book.release()));
  scratch.CopyThrough(out, files, path);
  return counts;
}

}  // namespace zelko
