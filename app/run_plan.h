// A run's plan: every file it reads and every file it writes, worked out once from its values
// before anything is opened for writing. The clash check, the writers, the putting in place and
// the summary all walk the plan; none of them lists outputs of its own, so an output added here
// is checked, written, put in place and shown everywhere at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/run_values.h"
#include "platform/file_system.h"

namespace zelko {

enum class OutputKind {
  kSima,              // the SIMA file
  kDistrictSima,      // one district's SIMA file of a split run
  kErrorLog,          // the SIMA file's log
  kPointListing,      // a diagnostic: failing to write it is a notice, not the run's error
  kProblemLayer,      // the problem layer's .mif
  kProblemLayerData,  // ... and its .mid
  kProblemPicture,
  kAreaTable,
  kGeoPackage,
  kFitReport,         // the common points' fit, "<SIMA name>_fit.csv"
  kMifLayers,         // the three pairs of the tables, .mif and .mid each, in MifLayerNames' order
  kSheetsReport,      // a zip of sheets' run report, one row per sheet
};

struct PlannedOutput {
  OutputKind kind;
  std::string path;          // a native path, resolved
  std::int32_t parcels = 0;  // a district file's parcels, for the summary
};

struct PlannedInput {
  std::string path;  // a native path, with the extension's case as on disk
  bool settings = false;  // the settings file that drives the run, not data
};

struct RunPlan {
  std::vector<PlannedInput> inputs;
  // In the order the clash check names them; a split run's district files are added once the
  // parcels are read, before any of them is written.
  std::vector<PlannedOutput> outputs;
  // Whether the run itself tells (and removes, when asked) the district files an earlier split
  // run left beside its own: a run of several sheets does so for its whole folder instead.
  bool tells_earlier_files = true;

  // The first output of `kind`, or nullptr.
  const PlannedOutput* Find(OutputKind kind) const;
  // Its path, or empty when the run writes none.
  std::string PathOf(OutputKind kind) const;
};

// The plan of one conversion: the files its source reads (`inputs`), `settings_file` (empty:
// none), and the SIMA file or, for a split run, nothing yet in its place, its log, the point
// listing, the problem layer, the picture and the area table, each where the values put it.
RunPlan PlanRun(const RunValues& v, const std::vector<std::string>& inputs,
                const std::string& settings_file);

// Throws ZelkoError naming both files when an output of any of `plans` is the same file as an
// input, the settings file or another output: the same however it is named (a link, another
// spelling of the path, another case where the file system ignores case). An output planned
// alike in several plans (the point listing of each sheet of a zip) is one output.
void CheckPlanClashes(const std::vector<const RunPlan*>& plans, FileSystem& files);
inline void CheckPlanClashes(const RunPlan& plan, FileSystem& files) {
  CheckPlanClashes({&plan}, files);
}

// Throws ZelkoError, naming the SIMA file as the user gave it, for a name that cannot be one: a
// folder ("." among them), a name whose log would be the SIMA file itself (x.err), a file in a
// folder that does not exist in `files`. Checked before anything is written.
void CheckSimaName(const std::string& sima_name, FileSystem& files);

}  // namespace zelko
