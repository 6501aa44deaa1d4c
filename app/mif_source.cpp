#include "app/mif_source.h"

#include <exception>
#include <utility>

#include "mapinfo/mif_header.h"
#include "platform/errors.h"
#include "platform/file_names.h"

namespace zelko {

std::vector<std::string> MifSource::Files() const {
  std::vector<std::string> names;
  for (const std::string* input : {&v_.FudeName, &v_.FTenName, &v_.ZTenName}) {
    if (input->empty()) continue;
    names.push_back(WithExistingExtensionCase(MifName(*input)));
    names.push_back(WithExistingExtensionCase(MidName(*input)));
  }
  return names;
}

void MifSource::Check() {
  // A misspelt input would otherwise give a SIMA file without that table in place of a good one,
  // and a status of success; it ends the run before the log or the SIMA file is touched. The
  // pairs stay open: the run reads the very files it checked.
  OpenPairs();
  if (v_.FudeName.empty() && v_.FTenName.empty() && v_.ZTenName.empty())
    throw ZelkoError("入力ファイルが一つも指定されていません");
  // Without the lot, a point's name or the attribute coordinates in use every record would be
  // wrong (every name empty, every attribute coordinate 0.000).
  if (fude_pair_) {
    std::vector<std::string_view> parcel_columns = {v_.KakuFName};
    // The area table's columns, where named: without them every row would say 登記なし.
    if (!AreaTableFile(v_).empty())
      for (const std::string* column : {&v_.AreaColumn, &v_.AccuracyColumn})
        if (!column->empty()) parcel_columns.push_back(*column);
    CheckMifColumns(*fude_pair_, parcel_columns);
  }
  if (ften_pair_)
    CheckMifColumns(*ften_pair_, v_.UseAttrXY ? std::vector<std::string_view>{v_.FTenFName,
                                                                             v_.XFName, v_.YFName}
                                              : std::vector<std::string_view>{v_.FTenFName});
  if (zten_pair_) CheckMifColumns(*zten_pair_, {v_.ZTenFName});
}

void MifSource::OpenPairs() {
  if (opened_) return;
  opened_ = true;
  fude_pair_ = OpenMifPair(files_, v_.FudeName);
  ften_pair_ = OpenMifPair(files_, v_.FTenName);
  zten_pair_ = OpenMifPair(files_, v_.ZTenName);
}

void MifSource::ReadPoints(SurveyTables& tables, ErrorLog& log, RunObserver& observer) {
  // Two cores, two things at a time: the parcel file is read on a second thread while the
  // boundary points are read here.
  OpenPairs();
  parcels_named_ = fude_pair_.has_value();
  if (fude_pair_)
    read_ahead_.emplace([this, &tables](const std::atomic<bool>& stop) {
      parcels_ = ReadFudeAhead(std::move(*fude_pair_), v_.OoazaFName, v_.KoazaFName,
                               v_.KakuFName, tables.fude, &stop, &parcel_bytes_, &parcel_size_,
                               &tables.extras, v_.AreaColumn, v_.AccuracyColumn);
    });
  if (ften_pair_)
    ReadFTen(std::move(*ften_pair_), v_.XFName, v_.YFName, v_.FTenFName, tables.pnt, log,
             observer);
  observer.StepEnd("read boundary points");
}

CornerSource* MifSource::ReadParcels(SurveyTables&, ErrorLog&, RunObserver& observer) {
  if (read_ahead_)
    read_ahead_->Wait([&] { observer.Progress("筆界ファイル", parcel_bytes_, parcel_size_); });
  observer.StepEnd("read parcels (rest)");
  return parcels_named_ ? &parcels_.corners : nullptr;
}

void MifSource::Joined(std::int32_t parcels, ErrorLog& log, RunObserver& observer) {
  // The reader's messages arose before its first parcel or after its last; they take their
  // places among the corners' lines as the join passes them.
  parcels_.messages.Deliver(parcels, log, observer);
}

void MifSource::FinishParcels() {
  if (parcels_.error) std::rethrow_exception(parcels_.error);
}

void MifSource::ReadControls(SurveyTables& tables, ErrorLog& log, RunObserver& observer) {
  // The point table is put in order again before the control points are read, as it always was:
  // where points share a position, the order the heap sort leaves decides the names written.
  tables.pnt.PntSort();
  if (zten_pair_)
    ReadZTen(std::move(*zten_pair_), v_.XFName, v_.YFName, v_.ZTenFName, tables.tcp, log,
             observer);
  observer.StepEnd("read control points");
}

}  // namespace zelko
