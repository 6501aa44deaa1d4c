// Registered areas (地積) from a CSV beside the parcel data, as a surveyor gathers them from the
// registry: a registry map sheet carries none, and many parcel files have no column for them.
// The area table judges each lot against the row of its 地番区域 and 地番.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/error_log.h"
#include "platform/file_system.h"
#include "tables/parcel_districts.h"

namespace zelko {

class RegisteredAreas {
 public:
  // Reads the CSV at `path` (Shift-JIS, or UTF-8 with or without a BOM). Its first line names
  // its columns: 地番 and 地積, and any of 大字コード, 丁目コード, 小字コード, 予備コード, 大字名,
  // 丁目名, 小字名 that tell its districts apart (codes compare as numbers, "015" as 15; names
  // as written, blanks around them aside). A row whose 地積 is no number, and a second row of
  // one lot (the first holds), go to `log`. Throws ZelkoError for a file whose first line lacks
  // 地番 or 地積, IoError where it cannot be read.
  static RegisteredAreas Read(FileSystem& files, const std::string& path, ErrorLog& log);

  // The registered area of the lot `lot` (Shift-JIS) of the district its codes and `details`
  // give, as written (Shift-JIS), or nullptr where the file has no row of it. Marks the row
  // found. Threads: one thread may look up while no other does.
  const std::string* Find(std::int32_t oaza, std::int32_t koaza, const DistrictDetails& details,
                          std::string_view lot);

  // A log line for every row that no lot of the run was found by (by then, with Find done).
  void LogRowsWithoutLot(ErrorLog& log) const;

 private:
  enum Column { kOaza, kChome, kKoaza, kSpare, kOazaName, kChomeName, kKoazaName, kColumns };
  // The key of a lot in the columns the file has.
  std::string Key(const std::int32_t (&codes)[4], const std::string* const (&names)[3],
                  std::string_view lot) const;

  struct Row {
    std::string area;  // Shift-JIS, as written
    std::string lot;
    std::int32_t line = 0;
    bool found = false;
  };
  std::string file_;  // the file's name for log lines (Shift-JIS)
  bool has_[kColumns] = {};
  std::vector<Row> rows_;
  std::unordered_map<std::string, size_t> by_key_;
};

}  // namespace zelko
