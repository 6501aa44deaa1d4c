// Puts a set of written files in place of their targets together: every one of them, or none.
// A run's outputs belong together (a SIMA file and its log, a split run's district files, the
// area table of the same parcels); a set that is half new and half old would be delivered
// without anyone noticing.
#pragma once

#include <vector>

#include "platform/file_system.h"
#include "platform/text_writer.h"

namespace zelko {

// Each writer's closed temporary file (TextWriter::CreateReplacing, closed) takes its target's
// place, with the target's permissions. The earlier targets are moved aside first, then the new
// files moved in, then the earlier ones removed. Where any step fails, what was done is undone,
// so that every target is as it was, and the IoError names the file and says that nothing was
// replaced (or, where even the undoing failed, which earlier file stands under which name).
// On success every writer is Placed; on failure each keeps its temporary file for its Discard.
// `removals` are files that go with them: moved aside with the earlier targets, removed once
// every new file is in place, and back where they were on failure. With `moved_aside`, the
// earlier files are not removed at the end but named there, for the caller to remove when it has
// time (freeing a large file's blocks takes a while).
void ReplaceTogether(FileSystem& files, const std::vector<TextWriter*>& writers,
                     const std::vector<std::string>& removals = {},
                     std::vector<std::string>* moved_aside = nullptr);

}  // namespace zelko
