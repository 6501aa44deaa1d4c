// The three readers of a conversion run, in the order the run calls them. Each takes its pair
// open for reading (OpenMifPair), three column names (Shift-JIS), the table it fills, the error
// log for the data's problems and the run's observer for progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "mapinfo/mif_pair.h"
#include "mapinfo/reader_messages.h"
#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "tables/corner_join.h"
#include "tables/fude_table.h"
#include "tables/parcel_extras.h"
#include "tables/pnt_table.h"
#include "tables/tcp_table.h"

namespace zelko {

// Parcel-boundary points into the point table, which is then sorted.
void ReadFTen(MifPairInput FTen, std::string_view XFName, std::string_view YFName,
              std::string_view FTenFName, PntTable& pnt, ErrorLog& log, RunObserver& observer);

// Parcels into the parcel table, their vertices not yet joined to points: the run joins them
// (JoinCorners) once the boundary points are read, so the parcel file can be read on another
// thread meanwhile. The reading touches nothing but `fude` (and `extras`): no log, no observer,
// no point table. What it has to say, and the error that ended it early, wait in the
// ParcelFileRead, to be handed on in the order of a reading that joined as it went.
struct ParcelFileRead {
  CornerSource corners;   // where each parcel and vertex was read
  std::string coord_sys;  // the CoordSys line
  HeldMessages messages;
  std::exception_ptr error;  // to raise once the vertices read before it are joined
  // The first 大字 or 小字 code that is no integer, where it stands (UTF-8); empty: none.
  std::string unreadable_code;
};

// Reads the pair until its end, an error, or `stop` (checked per object; what was read is then
// to be thrown away). `bytes_read` of `size` follow the .mif's progress, for a thread that waits.
// Where `extras` is given and wanted, each parcel's fields of the columns `area_column` and
// `accuracy_column` (empty: not read) go there.
ParcelFileRead ReadFudeAhead(MifPairInput Fude, std::string_view OoazaFName,
                             std::string_view KoazaFName, std::string_view KakuFName,
                             FudeTable& fude, const std::atomic<bool>* stop = nullptr,
                             std::atomic<std::int64_t>* bytes_read = nullptr,
                             std::atomic<std::int64_t>* size = nullptr,
                             ParcelExtras* extras = nullptr, std::string_view area_column = {},
                             std::string_view accuracy_column = {});

// Control points into the control-point table.
void ReadZTen(MifPairInput ZTen, std::string_view XFName, std::string_view YFName,
              std::string_view ZTenFName, TcpTable& tcp, ErrorLog& log, RunObserver& observer);

}  // namespace zelko
