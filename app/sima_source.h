// A SIMA file as a run's source (--from-sima): its points and parcels become the run's tables, so
// that it can be written again as SIMA, or as a GeoPackage. The points its corners name are the
// boundary points, each corner joined to its own by reference; the points no corner names are
// the control points. A corner's "NON<number>" record, a corner without a point as Zelko writes
// it, comes back as a corner without one.
#pragma once

#include <string>
#include <vector>

#include "app/input_source.h"
#include "platform/file_system.h"
#include "sima/read_sima.h"

namespace zelko {

class SimaSource : public InputSource {
 public:
  // The SIMA file `path` (native) in `files`.
  SimaSource(std::string path, FileSystem& files);

  std::vector<std::string> Files() const override { return {path_}; }
  // Reads the whole file: a malformed one ends the run before anything is written, with an
  // error naming the file and line.
  void Check() override;
  void ReadPoints(SurveyTables& tables, ErrorLog& log, RunObserver& observer) override;
  CornerSource* ReadParcels(SurveyTables& tables, ErrorLog& log, RunObserver& observer) override;
  void ReadControls(SurveyTables& tables, ErrorLog& log, RunObserver& observer) override;
  // SIMA says nothing of its coordinate system.
  std::string CoordSys() const override { return ""; }

  // The G00 line's title (Shift-JIS), once checked.
  const std::string& Title() const { return file_.title; }

 private:
  std::string path_;
  FileSystem& files_;
  SimaFile file_;
  // By the file's point (its place in file_.points): the boundary point's index in the sorted
  // table; 0 for a control point or a corner's NON record.
  std::vector<std::int32_t> point_index_;
  std::vector<std::int32_t> place_of_number_;  // by A01 number: its place + 1; 0: none
  CornerSource corners_;
};

}  // namespace zelko
