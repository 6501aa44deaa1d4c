#include "app/run_outputs.h"

#include "platform/errors.h"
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

std::vector<PlannedOutput> RunOutputs::CommitAll(ErrorLog& log, RunObserver& observer) {
  log.FinishErrorLog();
  std::vector<bool> placed(plan_.outputs.size(), false);
  for (size_t i = 0; i < plan_.outputs.size() && i < writers_.size(); ++i) {
    if (!writers_[i].Pending()) continue;
    if (plan_.outputs[i].kind != OutputKind::kPointListing) {
      writers_[i].Commit();
    } else {
      try {
        writers_[i].Commit();
      } catch (const ZelkoError& e) {
        observer.Notice(PointListingNotice(e.what()));
        continue;
      }
    }
    placed[i] = true;
  }
  log.CloseErrorLog();
  std::vector<PlannedOutput> in_place;
  for (size_t i = 0; i < plan_.outputs.size(); ++i)
    if (placed[i] || plan_.outputs[i].kind == OutputKind::kErrorLog)
      in_place.push_back(plan_.outputs[i]);
  return in_place;
}

}  // namespace zelko
