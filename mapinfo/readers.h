// The three readers of a conversion run, in the order the run calls them. Each takes the file
// name as the user gave it (a native path), three column names (Shift-JIS), the table it fills,
// the error log for the data's problems and the run's observer for progress. Each returns false
// when its pair cannot be opened, and then leaves its table untouched.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "mapinfo/reader_messages.h"
#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "tables/fude_table.h"
#include "tables/join_problems.h"
#include "tables/parcel_extras.h"
#include "tables/pnt_table.h"
#include "tables/record_table.h"
#include "tables/tcp_table.h"

namespace zelko {

// Parcel-boundary points into the point table, which is then sorted.
bool ReadFTen(const std::string& FTenName, std::string_view XFName, std::string_view YFName,
              std::string_view FTenFName, PntTable& pnt, ErrorLog& log, RunObserver& observer);

// Parcels into the parcel table, each vertex joined to a point of `pnt` (exact, else nearest
// within the default tolerance); `pnt` is sorted again at the end. Writes the point listing first,
// whether or not the pair opens. Where `problems` is given and wanted, every vertex not joined
// exactly goes there too, with the file's CoordSys line.
bool ReadFude(const std::string& FudeName, std::string_view OoazaFName, std::string_view KoazaFName,
              std::string_view KakuFName, PntTable& pnt, FudeTable& fude, ErrorLog& log,
              RunObserver& observer, JoinProblems* problems = nullptr);

// ReadFude in two halves, so that the parcel file can be read on another thread while the
// boundary points are read. The first reads the pair into `fude` with no vertex joined yet and
// touches nothing else: no log, no observer, no point table. What it has to say, and the error
// that ended it early, wait in the ParcelFileRead for the second, which joins the vertices in
// file order, writing every log line, message and error in the order a reading that joined as it
// went would have.
struct ParcelFileRead {
  bool opened = false;
  std::string log_name;                             // the file name for log lines (Shift-JIS)
  std::string coord_sys;                            // the CoordSys line
  std::int32_t first_parcel = 0;                    // the table's index of the file's first parcel
  std::int32_t first_vertex = 0;                    // and of its first vertex
  RecordTable<std::int32_t> vertex_lines{1 << 16};  // the .mif line of each vertex read
  HeldMessages messages;
  std::exception_ptr error;  // raised once the vertices read before it are joined
  // A reader that joined every vertex itself, by reference (the registry map XML): a vertex
  // left without a point is one without, never searched for by position.
  bool joined = false;
  // Each parcel's object number in its file, where parcels were left out (empty: the parcels
  // are the file's objects in order).
  std::vector<std::int32_t> object_numbers;
};

// Reads the pair until its end, an error, or `stop` (checked per object; what was read is then
// to be thrown away). `bytes_read` of `size` follow the .mif's progress, for a thread that waits.
// Where `extras` is given and wanted, each parcel's fields of the columns `area_column` and
// `accuracy_column` (empty: not read) go there.
ParcelFileRead ReadFudeAhead(const std::string& FudeName, std::string_view OoazaFName,
                             std::string_view KoazaFName, std::string_view KakuFName,
                             FudeTable& fude, const std::atomic<bool>* stop = nullptr,
                             std::atomic<std::int64_t>* bytes_read = nullptr,
                             std::atomic<std::int64_t>* size = nullptr,
                             ParcelExtras* extras = nullptr, std::string_view area_column = {},
                             std::string_view accuracy_column = {});
// Joins the vertices that `read` left in `fude` (false, with nothing done, when its pair did not
// open) as `rules` say, logs the parcels over the corner limit, then raises the error that ended
// the reading, if one did. Does not sort `pnt`.
bool JoinFude(ParcelFileRead& read, PntTable& pnt, FudeTable& fude, ErrorLog& log,
              RunObserver& observer, JoinProblems* problems = nullptr, const JoinRules& rules = {});

// Control points into the control-point table.
bool ReadZTen(const std::string& ZTenName, std::string_view XFName, std::string_view YFName,
              std::string_view ZTenFName, TcpTable& tcp, ErrorLog& log, RunObserver& observer);

}  // namespace zelko
