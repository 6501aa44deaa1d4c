// The outputs of a run's plan while they are written: each writer fills a temporary file beside
// its output, and only once the whole run has succeeded are they put in place, together, in one
// walk of the plan. A run that fails on the way leaves every earlier output as it was.
#pragma once

#include <deque>
#include <vector>

#include "app/run_plan.h"
#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "platform/text_writer.h"

namespace zelko {

class RunOutputs {
 public:
  RunOutputs(const RunPlan& plan, FileSystem& files) : plan_(plan), files_(files) {}
  RunOutputs(const RunOutputs&) = delete;
  RunOutputs& operator=(const RunOutputs&) = delete;

  // The writer of the plan's output `index` (outputs added to the plan later have theirs too).
  // The references stay valid as long as this object; the error log writes through `ErrorLog`.
  TextWriter& Writer(size_t index);
  // The writer of the plan's first output of `kind`; the plan must have one.
  TextWriter& Writer(OutputKind kind);

  // Puts every output that was written, the error log among them, in place together: all of
  // them or none (ReplaceTogether). The log is finished first, so that a full disk there leaves
  // everything as it was. The point listing, a diagnostic, goes in place after them on its own:
  // where it cannot, that is a notice, as its writing is. Returns the outputs now in place, in
  // the plan's order. Throws IoError.
  // `removals` go with them (EarlierDistrictFiles the run was asked to remove). The earlier
  // outputs, moved aside, are named in `moved_aside` for the caller to remove.
  std::vector<PlannedOutput> CommitAll(ErrorLog& log, RunObserver& observer,
                                       const std::vector<std::string>& removals,
                                       std::vector<std::string>& moved_aside);

 private:
  const RunPlan& plan_;
  FileSystem& files_;
  std::deque<TextWriter> writers_;  // by the plan's index; a deque keeps them where they are
};

}  // namespace zelko
