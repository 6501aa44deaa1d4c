/*
 * Builds the ready-made square sheets that tests extend with their own elements, and packs byte
 * strings into a zip through minizip.
 */
#include "tests/map_sheet_builder.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

namespace zelko::test {

// Takes the sheet by value and returns it, so a caller's own sheet stays unchanged. C4 ends at P1,
// where C1 began, which closes the ring.
Sheet Square(Sheet sheet) {
  sheet.Point("P1", "100.000", "200.000")
      .Point("P2", "100.000", "210.000")
      .Point("P3", "90.000", "210.000")
      .Point("P4", "90.000", "200.000")
      .Curve("C1", {"P1", "P2"})
      .Curve("C2", {"P2", "P3"})
      .Curve("C3", {"P3", "P4"})
      .Curve("C4", {"P4", "P1"});
  for (const char* n : {"1", "2", "3", "4"})
    sheet.Boundary(std::string("A") + n, std::string("P") + n);
  return sheet;
}

// Returns void because the ASSERT macros need it; a failed one leaves this function but does not
// stop the calling test.
void WriteZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& entries, bool deflate) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr);
  for (const auto& [name, bytes] : entries) {
    zip_fileinfo info{};
    // Method 0 stores the bytes as they are; otherwise they are deflated at level 6.
    ASSERT_EQ(zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    deflate ? Z_DEFLATED : 0, deflate ? 6 : 0, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

Sheet SquareParcel(const std::string& lot) {
  Sheet sheet = Square();
  // The curves are listed head to tail, so they form one closed outline of 100 square metres.
  sheet.Surface("F1", {{"C1", "C2", "C3", "C4"}}).Fude("H1", lot, "F1");
  return sheet;
}

}  // namespace zelko::test
