// A registry map sheet, parsed whole, as a run's source.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/input_source.h"
#include "moj/read_map_sheet.h"

namespace zelko {

class SheetSource : public InputSource {
 public:
  // `sheet` was read from `path` (an .xml, or the .zip that holds it) and must outlive the
  // source; `log_name` names it in log lines (Shift-JIS); 地区外 and 別図 parcels are read only
  // with `keep_outside`.
  SheetSource(const MapSheet& sheet, std::string path, std::string log_name, bool keep_outside)
      : sheet_(sheet), path_(std::move(path)), reader_(sheet, std::move(log_name), keep_outside) {}

  std::vector<std::string> Files() const override { return {path_}; }
  void ReadPoints(SurveyTables& tables, ErrorLog& log, RunObserver& observer) override {
    reader_.ReadPoints(tables, log, observer);
  }
  CornerSource* ReadParcels(SurveyTables& tables, ErrorLog& log, RunObserver& observer) override {
    CornerSource* read = &reader_.ReadParcels(tables, log, observer);
    read_ = read;
    return read;
  }
  void ReadControls(SurveyTables& tables, ErrorLog& log, RunObserver& observer) override {
    reader_.ReadControls(tables, log, observer);
  }
  std::string CoordSys() const override { return MapSheetCoordSys(sheet_); }
  // Each 図郭 with the 筆 its 筆参照 name and the extent of its corners; 筆 no 図郭 names go
  // with the 図郭 that holds their first corner.
  std::vector<FitGroup> FitGroups(bool per_frame) const override;
  SourceFacts Facts() const override {
    return {sheet_.coord_system, sheet_.datum, reader_.Counts().outside_left_out,
            reader_.Counts().parcels_left_out, reader_.Counts().unreadable_code};
  }

 private:
  const MapSheet& sheet_;
  std::string path_;
  MapSheetReader reader_;
  const CornerSource* read_ = nullptr;  // where the parcels went in the tables
};

}  // namespace zelko
