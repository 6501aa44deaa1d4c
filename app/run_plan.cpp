/*
 * Turns a run's values into lists of input and output paths, and checks those lists before
 * anything is written. PlanRun only computes names; CheckPlanClashes asks the file system for the
 * identity of each file and finds equal ones by sorting. CheckSimaName tests the one name from
 * which the log's name is also derived. Both checks report by throwing and return nothing.
 */
#include "app/run_plan.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "platform/error_log.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "report/mif_layers.h"

namespace zelko {

const PlannedOutput* RunPlan::Find(OutputKind kind) const {
  for (const PlannedOutput& output : outputs)
    if (output.kind == kind) return &output;
  return nullptr;
}

std::string RunPlan::PathOf(OutputKind kind) const {
  const PlannedOutput* output = Find(kind);
  return output != nullptr ? output->path : std::string();
}

// The order of the pushes matters: when several outputs clash, CheckPlanClashes names the
// earliest. An optional file whose name comes back empty adds no entry.
RunPlan PlanRun(const RunValues& v, const std::vector<std::string>& inputs,
                const std::string& settings_file) {
  RunPlan plan;
  for (const std::string& input : inputs) plan.inputs.push_back({input});
  if (!v.RegisteredAreasName.empty()) plan.inputs.push_back({v.RegisteredAreasName});
  if (!v.FitName.empty()) plan.inputs.push_back({v.FitName});
  // Only this input is marked as settings, which makes a clash message call it 設定ファイル.
  if (!settings_file.empty()) plan.inputs.push_back({settings_file, true});

  std::vector<PlannedOutput>& out = plan.outputs;
  // A split run writes its districts' files in the SIMA file's place.
  if (v.Split == SplitBy::kNone) out.push_back({OutputKind::kSima, v.SimaName});
  // The log takes its name from SimaName in a split run too, although no output has that name
  // then.
  out.push_back({OutputKind::kErrorLog, ErrorLogName(v.SimaName)});
  if (std::string listing = ListingFile(v); !listing.empty())
    out.push_back({OutputKind::kPointListing, listing});
  // One layer is two files, so both are planned and each is checked for clashes by itself.
  if (std::string layer = ProblemLayerFile(v); !layer.empty()) {
    out.push_back({OutputKind::kProblemLayer, layer});
    out.push_back({OutputKind::kProblemLayerData, ChangeFileExt(layer, ".mid")});
  }
  if (std::string picture = ProblemPictureFile(v); !picture.empty())
    out.push_back({OutputKind::kProblemPicture, picture});
  if (std::string areas = AreaTableFile(v); !areas.empty())
    out.push_back({OutputKind::kAreaTable, areas});
  if (std::string fit = FitReportFile(v); !fit.empty())
    out.push_back({OutputKind::kFitReport, fit});
  if (std::string gpkg = GeoPackageFile(v); !gpkg.empty())
    out.push_back({OutputKind::kGeoPackage, gpkg});
  if (!v.MifName.empty())
    for (const std::string& path : MifLayerNames(ChangeFileExt(v.MifName, ".mif")))
      out.push_back({OutputKind::kMifLayers, path});
  return plan;
}

namespace {

struct Named {
  const std::string* path;
  const char* kind;
  FileIdentity id;
};

// Files that do not exist sort first, by full path; existing ones sort by volume and index, so two
// names of one file compare as equal and end up side by side.
bool IdentityBefore(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists != b.exists) return a.exists < b.exists;
  if (a.exists) return a.volume != b.volume ? a.volume < b.volume : a.index < b.index;
  return a.full_path < b.full_path;
}

}  // namespace

void CheckPlanClashes(const std::vector<const RunPlan*>& plans, FileSystem& disk) {
  // The outputs first, then the inputs; the clash named is the one of the first output that has
  // one, with the first file after it that is the same.
  std::vector<Named> files;
  // Drops an output that repeats both kind and path. The same path under two kinds stays in and is
  // found as a clash. The views point into the plans, which must not change meanwhile.
  std::set<std::pair<OutputKind, std::string_view>> planned;
  for (const RunPlan* plan : plans)
    for (const PlannedOutput& output : plan->outputs)
      if (planned.emplace(output.kind, output.path).second)
        files.push_back({&output.path, "出力ファイル", disk.Identify(output.path)});
  // An index below this is an output. Inputs follow, so two equal inputs are not a clash.
  const size_t outputs = files.size();
  for (const RunPlan* plan : plans)
    for (const PlannedInput& input : plan->inputs)
      files.push_back({&input.path, input.settings ? "設定ファイル" : "入力ファイル",
                       disk.Identify(input.path)});
  // Sorted by identity, a file's twins stand right after it: a zip's thousands of sheets are
  // checked without comparing every output with every other.
  std::vector<size_t> order(files.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stability keeps equal files in their order in `files`, so a group that holds an output starts
  // with its earliest one.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return IdentityBefore(files[a].id, files[b].id);
  });
  // `first` starts past the end and only falls. With outputs 0 and 1, inputs 2 and 3, and the
  // equal pairs 1 and 2, 0 and 3, it ends at 0 with `second` at 3, whichever pair sorts first.
  size_t first = files.size(), second = 0;
  for (size_t k = 0; k + 1 < order.size(); ++k) {
    const size_t i = order[k], j = order[k + 1];
    if (i >= outputs || i >= first || !files[i].id.SameFileAs(files[j].id)) continue;
    if (k > 0 && files[order[k - 1]].id.SameFileAs(files[i].id)) continue;  // not the group's first
    first = i;
    second = j;
  }
  if (first < outputs)
    throw ZelkoError("出力ファイル " + *files[first].path + " が" + files[second].kind + " " +
                     *files[second].path + " と同じファイルです");
}

void CheckSimaName(const std::string& sima_name, FileSystem& files) {
  const std::string folder = ExtractFileDir(sima_name);
  // Skips the folder and one delimiter: with the folder out, out/a.sim leaves a.sim.
  const std::string_view file =
      std::string_view(sima_name).substr(folder.empty() ? 0 : folder.size() + 1);
  // The empty test has to come first, because back() must not be called on an empty name.
  if (file.empty() || file == "." || file == ".." ||
      PathDelimiters().find(sima_name.back()) != std::string_view::npos ||
      files.IsFolder(sima_name))
    throw ZelkoError("SIMAファイル名 " + sima_name +
                     " はフォルダです。ファイルの名前を指定してください");
  if (ErrorLogName(sima_name) == sima_name)
    throw ZelkoError("SIMAファイル名 " + sima_name +
                     " では、そのログ（拡張子 .err のファイル）が SIMAファイルそのものになります。"
                     ".sim などの拡張子にしてください");
  // A name without a folder part skips this test.
  if (!folder.empty() && !files.IsFolder(folder))
    throw ZelkoError("SIMAファイル " + sima_name + " のフォルダ " + folder + " がありません");
}

}  // namespace zelko
