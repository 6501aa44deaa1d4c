/*
 * Hands out writers by plan index, creating them on demand, and finally moves the pending ones
 * into place. CommitAll sorts the plan into two groups: the log and data files, replaced in one
 * step, and the point listing, replaced afterwards. An output with nothing pending is skipped and
 * not returned.
 */
#include "app/run_outputs.h"

#include "platform/errors.h"
#include "platform/replace_together.h"
#include "report/point_listing.h"

namespace zelko {

TextWriter& RunOutputs::Writer(size_t index) {
  while (writers_.size() <= index) writers_.emplace_back();
  return writers_[index];
}

TextWriter& RunOutputs::Writer(OutputKind kind) {
  for (size_t i = 0; i < plan_.outputs.size(); ++i)
    if (plan_.outputs[i].kind == kind) return Writer(i);
  throw ZelkoError("the run's plan has no such output");  // a fault of the run, not the user's
}

std::vector<PlannedOutput> RunOutputs::CommitAll(ErrorLog& log, RunObserver& observer,
                                                 const std::vector<std::string>& removals,
                                                 std::vector<std::string>& moved_aside) {
  log.FinishErrorLog();
  std::vector<bool> placed(plan_.outputs.size(), false);
  std::vector<TextWriter*> together;
  std::vector<size_t> listings;
  for (size_t i = 0; i < plan_.outputs.size(); ++i) {
    // The log's file belongs to ErrorLog, so the writer at this index is not consulted.
    if (plan_.outputs[i].kind == OutputKind::kErrorLog) {
      together.push_back(&log.FinishedFile());
    } else if (i < writers_.size() && writers_[i].Pending()) {
      if (plan_.outputs[i].kind == OutputKind::kPointListing) {
        listings.push_back(i);
        continue;
      }
      together.push_back(&writers_[i]);
    } else {
      continue;
    }
    placed[i] = true;
  }
  ReplaceTogether(files_, together, removals, &moved_aside);
  for (size_t i : listings) {
    // A failure here comes after the main outputs are in place and does not undo them.
    try {
      ReplaceTogether(files_, {&writers_[i]}, {}, &moved_aside);
      placed[i] = true;
    } catch (const ZelkoError& e) {
      observer.Notice(PointListingNotice(e.what()));
    }
  }
  // A second walk restores the plan's order, since listings were placed last.
  std::vector<PlannedOutput> in_place;
  for (size_t i = 0; i < plan_.outputs.size(); ++i)
    if (placed[i]) in_place.push_back(plan_.outputs[i]);
  return in_place;
}

}  // namespace zelko
