/*
 * Turns a SIMA file into the run's tables, in the order Check, ReadPoints, ReadParcels,
 * ReadControls. Check parses the file and indexes its points by number. ReadPoints notes in
 * point_index_ what became of each point; ReadParcels uses that to join corners to points, and
 * ReadControls to find the points left over. ReadControls also needs the log name that ReadParcels
 * sets.
 */
#include "app/sima_source.h"

#include <algorithm>
#include <utility>

#include "platform/encoding.h"
#include "platform/file_names.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

// Whether `name` is "NON" and the point's own number: the record of a corner without a point.
bool IsNoneRecord(const SimaPoint& p) {
  // Point 12 matches only as "NON12"; the same name on point 13 is an ordinary one.
  std::string none = "NON";
  AppendInt(none, p.number);
  return p.name == none;
}

}  // namespace

SimaSource::SimaSource(std::string path, FileSystem& files)
    : path_(std::move(path)), files_(files) {}

void SimaSource::Check() {
  file_ = ReadSimaFile(files_, path_);
  std::int32_t highest = 0;
  for (const SimaPoint& p : file_.points) highest = std::max(highest, p.number);
  // Places are stored plus one, so that 0 can mean a number no point has: if the file's first
  // point is numbered 5, place_of_number_[5] is 1.
  place_of_number_.assign(static_cast<size_t>(highest) + 1, 0);
  for (size_t i = 0; i < file_.points.size(); ++i)
    place_of_number_[static_cast<size_t>(file_.points[i].number)] = static_cast<std::int32_t>(i) + 1;
}

void SimaSource::ReadPoints(SurveyTables& tables, ErrorLog&, RunObserver& observer) {
  // Marks the points that corners name. This relies on each corner's number belonging to a point
  // of the file, since the stored place is reduced by one without a test for 0.
  std::vector<bool> named(file_.points.size(), false);
  for (const SimaCorner& c : file_.corners)
    named[static_cast<size_t>(place_of_number_[static_cast<size_t>(c.number)]) - 1] = true;
  // Boundary points in file order; each remembers its adding order until the sort.
  PntTable& pnt = tables.pnt;
  // Holds the adding order at first, then the sorted index. At the end a named point still at 0,
  // which is a NON record, becomes -1, so that ReadControls, which takes the zeros, does not make
  // it a control point.
  point_index_.assign(file_.points.size(), 0);
  std::int32_t added = 0;
  for (size_t i = 0; i < file_.points.size(); ++i) {
    const SimaPoint& p = file_.points[i];
    if (!named[i] || IsNoneRecord(p)) continue;
    TPntRec rec;
    pnt.PntNameAdd(p.name, rec.PntNamePos, rec.PntNameLen);
    rec.PntX = rec.PntAttrX = p.x;
    rec.PntY = rec.PntAttrY = p.y;
    pnt.PntAdd(rec);
    point_index_[i] = ++added;
  }
  observer.StepEnd("read boundary points");
  // Sorting moves the points, so each adding number is exchanged for the index the point has
  // afterwards; corners joined by the old numbers would name other points.
  const std::vector<std::int32_t> index_of_added = pnt.PntSortTracked();
  for (std::int32_t& index : point_index_)
    if (index != 0) index = index_of_added[static_cast<size_t>(index)];
  // What is left are the control points.
  for (size_t i = 0; i < file_.points.size(); ++i)
    if (named[i]) point_index_[i] = point_index_[i] == 0 ? -1 : point_index_[i];
}

CornerSource* SimaSource::ReadParcels(SurveyTables& tables, ErrorLog&, RunObserver& observer) {
  FudeTable& fude = tables.fude;
  corners_.joined = true;
  corners_.log_name = std::string(ExtractFileNameSjis(FileNameToCp932(path_)));
  corners_.first_parcel = fude.FudeCount() + 1;
  corners_.first_vertex = fude.VtxCount() + 1;
  fude.VtxReserve(static_cast<std::int32_t>(file_.corners.size()));
  // Written again, the corners keep their numbers where they are 1 to n, as Zelko and most
  // writers number them: a corner that stood off its point was numbered by where it stood,
  // which the file does not keep.
  std::vector<std::int32_t>& numbers = tables.sima_numbers;
  std::int32_t highest = 0;
  std::vector<bool> used;
  for (const SimaCorner& c : file_.corners) {
    highest = std::max(highest, c.number);
    if (static_cast<size_t>(c.number) >= used.size()) used.resize(static_cast<size_t>(c.number) + 1);
    used[static_cast<size_t>(c.number)] = true;
  }
  // Corners numbered 1, 2, 3, 1 pass, since repeats do no harm; 1, 2, 4 fail at 3, and then no
  // numbers are kept.
  bool each_used = fude.VtxCount() == 0;  // the table holds these corners alone
  for (std::int32_t n = 1; each_used && n <= highest; ++n) each_used = used[static_cast<size_t>(n)];
  if (each_used && highest > 0) {
    tables.sima_number_count = highest;
    numbers.reserve(file_.corners.size());
  }
  for (const SimaParcel& parcel : file_.parcels) {
    TFudeRec rec;
    const std::int32_t index = fude.FudeAdd(rec, parcel.oaza, parcel.koaza, parcel.lot);
    fude.FudeStartRing(index);
    for (const SimaCorner& c : file_.Corners(parcel)) {
      const size_t place = static_cast<size_t>(place_of_number_[static_cast<size_t>(c.number)]) - 1;
      const SimaPoint& p = file_.points[place];
      TFudeVtx vtx;
      vtx.VtxX = p.x;
      vtx.VtxY = p.y;
      // A NON record's -1 becomes 0, a corner without a point; its coordinates still come from the
      // record.
      vtx.VtxPnt = std::max(point_index_[place], 0);
      std::int32_t vtx_index;
      fude.FudeAddVtx(index, vtx, vtx_index);
      corners_.vertex_lines.Add(c.line);
      // Added once per vertex or not at all, so the numbers stay in step with the vertices.
      if (tables.sima_number_count > 0) numbers.push_back(c.number);
    }
  }
  observer.StepEnd("read parcels");
  return &corners_;
}

void SimaSource::ReadControls(SurveyTables& tables, ErrorLog&, RunObserver& observer) {
  for (size_t i = 0; i < file_.points.size(); ++i) {
    // Passes over boundary points (above 0) and the NON records of corners (-1).
    if (point_index_[i] != 0) continue;
    const SimaPoint& p = file_.points[i];
    TTcpRec rec;
    rec.TcpX = p.x;
    rec.TcpY = p.y;
    tables.tcp.TcpAdd(rec, p.name);
  }
  observer.StepEnd("read control points");
  // Gathers the tags and counts of the records left unread into a single notice; with none,
  // nothing is shown.
  std::string skipped;
  for (const auto& [tag, count] : file_.skipped)
    skipped += (skipped.empty() ? "" : "、") + tag + " " + std::to_string(count) + " 件";
  if (!skipped.empty())
    observer.Notice(Cp932ToUtf8(corners_.log_name) + ": 読まなかったレコードがあります（" +
                    skipped + "）");
}

}  // namespace zelko
