// The check of a SIMA file just written: read back with the reader any SIMA file is read with,
// and compared as it is read with the tables it was written from, point by point and corner by
// corner, so that a fault of the writer or of the disk is found before the file replaces the one
// before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/run_observer.h"
#include "tables/fude_table.h"
#include "tables/pnt_table.h"
#include "tables/tcp_table.h"

namespace zelko {

struct SimaExpectation {
  const FudeTable& fude;
  const PntTable& pnt;
  TcpTable& tcp;
  bool use_attr_xy = false;
  std::string_view title;  // Shift-JIS
  // The run's parcels the file holds, D00 1 to n in this order (a district's); nullptr: all.
  const std::vector<std::int32_t>* parcels = nullptr;
  // Hears the check's progress parcel by parcel, and may stop the run; nullptr: none.
  RunObserver* observer = nullptr;
  // How many bytes a part of the file read on a thread of its own has, about; 0: the usual.
  std::int64_t part_bytes = 0;
};

// Reads `path` from `files` and compares it with `want`. Throws ZelkoError naming `display`
// (UTF-8) and the first difference: the title, a parcel's lot, codes or corners, a corner's point
// (its name and its coordinates as delivered: the joined point's, or the vertex's own as
// NON<number>), a control point, a point no corner names; IoError when it cannot be read.
// A large file is read in parts on several threads, each by the reader a whole file is read
// with; where the parts find anything amiss, it is read again whole, which names the first
// difference. Returns how many parts it was found equal in (1: read whole).
size_t VerifySima(FileSystem& files, const std::string& path, const std::string& display,
                  const SimaExpectation& want);

}  // namespace zelko
