// Where a run's tables come from: the MIF/MID pairs, a registry map sheet, and whatever format
// comes next. A source reads in the run's three steps; the run does the rest once for every
// source: the point listing, the join of corners to points, the outputs (ReadAll).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fit/fit_tables.h"
#include "platform/error_log.h"
#include "platform/run_observer.h"
#include "tables/corner_join.h"
#include "tables/survey_tables.h"

namespace zelko {

// What a source knows of its data beyond the tables, for the run's summary.
struct SourceFacts {
  std::string coord_system;           // a registry sheet's 座標系 (UTF-8)
  std::string datum;                  // and its 測地系判別 (UTF-8)
  std::int32_t outside_left_out = 0;  // 地区外 and 別図 parcels not converted
  std::int32_t parcels_left_out = 0;  // parcels whose outline could not be drawn
  // The first 大字 or 小字 code that is no integer, and where (UTF-8); empty: none. Such a
  // parcel's code reads 0: a run that groups parcels by district is refused.
  std::string unreadable_code;
};

// Threads: every step on the run's thread; a source may read ahead on a thread of its own
// between its steps, touching nothing of the tables but the parcel table until ReadParcels.
class InputSource {
 public:
  virtual ~InputSource() = default;

  // Every file the source reads, for the run's plan (PlanRun).
  virtual std::vector<std::string> Files() const = 0;
  // What must hold before anything is written: each file opens, and has what the run cannot do
  // without. Throws ZelkoError (or IoError) saying which.
  virtual void Check() {}

  // The boundary points into tables.pnt, sorted for the join.
  virtual void ReadPoints(SurveyTables& tables, ErrorLog& log, RunObserver& observer) = 0;
  // The parcels into tables.fude, their corners not yet joined (or joined by reference): where
  // they were read, for the join; nullptr where the source has no parcels.
  virtual CornerSource* ReadParcels(SurveyTables& tables, ErrorLog& log,
                                    RunObserver& observer) = 0;
  // Told as the join passes the source's parcels, and at the end all of them: what the source
  // held back to say goes to the log where it arose among the corners' lines.
  virtual void Joined(std::int32_t /*parcels*/, ErrorLog& /*log*/, RunObserver& /*observer*/) {}
  // After the join: raises the error that ended the parcels' reading early, if any.
  virtual void FinishParcels() {}
  // The control points into tables.tcp.
  virtual void ReadControls(SurveyTables& tables, ErrorLog& log, RunObserver& observer) = 0;
  // Ends any reading ahead, whatever it was doing: the run leaves through an error, and the
  // tables it would fill are about to go.
  virtual void StopReading() noexcept {}

  // The CoordSys line of a layer over the source's data (empty: none), once the parcels are read.
  virtual std::string CoordSys() const = 0;
  virtual SourceFacts Facts() const { return {}; }
  // The groups of parcels that common points place each by a transformation of its own (a
  // sheet's 図郭 where `per_frame`); by default the whole source as one.
  virtual std::vector<FitGroup> FitGroups(bool /*per_frame*/) const {
    FitGroup all;
    all.all = true;
    return {all};
  }
};

}  // namespace zelko
