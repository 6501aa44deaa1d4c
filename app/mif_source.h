// The three MapInfo MIF/MID pairs as a run's source: the boundary points, the parcels (read on a
// second thread while the points are read) and the control points.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "app/input_source.h"
#include "app/run_values.h"
#include "mapinfo/readers.h"
#include "platform/background_task.h"
#include "platform/file_system.h"

namespace zelko {

class MifSource : public InputSource {
 public:
  // The pairs and column names of `values`, in `files`; an empty name is no input. A named pair
  // that cannot be opened raises the IoError that names its file: the front ends have made sure
  // it opens, and a run that left a table out would replace good outputs with poorer ones.
  MifSource(const RunValues& values, FileSystem& files) : v_(values), files_(files) {}
  MifSource(const MifSource&) = delete;
  MifSource& operator=(const MifSource&) = delete;

  // Each named pair's MIF and MID, with the extension's case as on disk.
  std::vector<std::string> Files() const override;
  // Each named pair opens, one at least is named, and every column without which every record
  // would be wrong is there (the oaza and koaza codes may be missing, as in a district without
  // 小字: a log line). The pairs stay open for the reading.
  void Check() override;
  void ReadPoints(SurveyTables& tables, ErrorLog& log, RunObserver& observer) override;
  CornerSource* ReadParcels(SurveyTables& tables, ErrorLog& log, RunObserver& observer) override;
  void Joined(std::int32_t parcels, ErrorLog& log, RunObserver& observer) override;
  void FinishParcels() override;
  void ReadControls(SurveyTables& tables, ErrorLog& log, RunObserver& observer) override;
  void StopReading() noexcept override { read_ahead_.reset(); }
  std::string CoordSys() const override { return parcels_.coord_sys; }
  SourceFacts Facts() const override {
    SourceFacts facts;
    facts.unreadable_code = parcels_.unreadable_code;
    return facts;
  }

 private:
  const RunValues& v_;
  FileSystem& files_;
  // Opens the three pairs, once: Check and the reading use the same open files.
  void OpenPairs();

  bool opened_ = false;
  std::optional<MifPairInput> fude_pair_;  // until the read-ahead takes it
  std::optional<MifPairInput> ften_pair_, zten_pair_;
  bool parcels_named_ = false;
  ParcelFileRead parcels_;
  std::atomic<std::int64_t> parcel_bytes_{0}, parcel_size_{0};
  std::optional<BackgroundTask> read_ahead_;  // last: stopped before what it fills goes
};

}  // namespace zelko
