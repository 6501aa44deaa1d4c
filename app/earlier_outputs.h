// SIMA files that an earlier run of the same kind wrote where this run writes, and that this run
// does not write again: a split run's district files of districts the data no longer has, the
// SIMA file of a sheet that failed this time or is no longer in the zip. Left beside the new
// ones they would be delivered as one set with them; the run names them, and removes them when
// asked. Only a file whose header shows that Zelko wrote it there is ever taken for one.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace zelko {

// The district files (<stem>_<code><ext> or <stem>_<code>-<code><ext>) beside `sima_name` that
// are none of `written` (paths), in name order.
std::vector<std::string> EarlierDistrictFiles(FileSystem& files, const std::string& sima_name,
                                              const std::vector<std::string>& written);

// The SIMA files (.sim in any case) in `folder` that are none of `written`, in name order.
std::vector<std::string> EarlierSheetFiles(FileSystem& files, const std::string& folder,
                                           const std::vector<std::string>& written);

}  // namespace zelko
