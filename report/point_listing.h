// The point listing: the boundary-point table as the run holds it, one line per point, for a
// person who wants to see which points the corners could join. A diagnostic only: writing it may
// fail without the conversion failing.
#pragma once

#include <string>

#include "platform/run_observer.h"
#include "tables/pnt_table.h"

namespace zelko {

// Writes `pnt`'s listing, headed by `header` (PntDumpHeader), for `file_name` into `out`, closed
// and waiting for the caller's Commit, making its folder where it is missing. Nothing for an
// empty name. A failure is returned as its text (UTF-8), ready for a notice, with nothing left
// waiting; empty on success. Reads the table only, so it may run on another thread.
std::string WritePointListing(TextWriter& out, FileSystem& files, const PntTable& pnt,
                              const std::string& file_name, const std::string& header);

// The notice for a listing that could not be written.
std::string PointListingNotice(const std::string& failure);

}  // namespace zelko
