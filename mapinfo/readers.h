// The three readers of a conversion run, in the order the run calls them. Each takes the file
// name as the user gave it (a native path), three column names (Shift-JIS), the table it fills,
// the error log for the data's problems and the run's observer for progress. Each returns false
// when its pair cannot be opened, and then leaves its table untouched.
#pragma once

#include <string>
#include <string_view>

#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "tables/fude_table.h"
#include "tables/join_problems.h"
#include "tables/pnt_table.h"
#include "tables/tcp_table.h"

namespace zelko {

// Parcel-boundary points into the point table, which is then sorted.
bool ReadFTen(const std::string& FTenName, std::string_view XFName, std::string_view YFName,
              std::string_view FTenFName, PntTable& pnt, ErrorLog& log, RunObserver& observer);

// Parcels into the parcel table, each vertex joined to a point of `pnt` (exact, else nearest
// within 400 mm); `pnt` is sorted again at the end. Writes the point listing first, whether or
// not the pair opens. Where `problems` is given and wanted, every vertex not joined exactly
// goes there too, with the file's CoordSys line.
bool ReadFude(const std::string& FudeName, std::string_view OoazaFName, std::string_view KoazaFName,
              std::string_view KakuFName, PntTable& pnt, FudeTable& fude, ErrorLog& log,
              RunObserver& observer, JoinProblems* problems = nullptr);

// Control points into the control-point table.
bool ReadZTen(const std::string& ZTenName, std::string_view XFName, std::string_view YFName,
              std::string_view ZTenFName, TcpTable& tcp, ErrorLog& log, RunObserver& observer);

}  // namespace zelko
