#include "sima/write_sima.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/encoding.h"
#include "platform/file_names.h"
#include "platform/line_builder.h"
#include "platform/numbers.h"
#include "platform/errors.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "platform/worker_thread.h"
#include "sima/coord_list.h"

namespace zelko {
namespace {

constexpr std::string_view kStage = "SIMAファイル";

// The fixed lines and messages of a SIMA file and its log, in Shift-JIS, made once.
struct SimaTexts {
  std::string format_line = Utf8ToCp932("Z00,/SIMA共通フォーマットデータ/,");
  std::string counts_head = Utf8ToCp932("Z00,/座標点数:");
  std::string counts_parcels = Utf8ToCp932(" 筆個数:");
  std::string coord_line = Utf8ToCp932("Z00,/座標/,");
  std::string point_not_found = Utf8ToCp932("筆界点がみつかりませんでした。");
};

const SimaTexts& Texts() {
  static const SimaTexts texts;
  return texts;
}

// What follows a point record's number.
void AppendPointTail(std::string& line, std::string_view name, std::int32_t y, std::int32_t x) {
  line += name;
  line += ',';
  AppendMetres(line, y);
  line += ',';
  AppendMetres(line, x);
  line += ",,";
}

void AppendPointRecord(std::string& line, std::int32_t number, std::string_view name,
                       std::int32_t y, std::int32_t x) {
  line.assign("A01,");
  AppendInt(line, number);
  line += ',';
  AppendPointTail(line, name, y, x);
}

// The same record, with its line end, for the corners' hundreds of thousands.
void BuildPointRecord(LineBuilder& line, std::int32_t number, std::string_view name, std::int32_t y,
                      std::int32_t x) {
  line.Clear();
  line.Add("A01,");
  line.AddInt(number);
  line.Add(',');
  line.Add(name);
  line.Add(',');
  line.AddMetres(y);
  line.Add(',');
  line.AddMetres(x);
  line.Add(",,\r\n");
}

// The writing of one file, with what it reads from and writes to.
class SimaWriter {
 public:
  SimaWriter(TextWriter& out, bool use_attr_xy, SimaTables tables, ErrorLog& log,
             RunObserver& observer)
      : use_attr_xy_(use_attr_xy), tables_(tables), log_(log), observer_(observer), out_(out) {}

  SimaCounts Write(FileSystem& files, const std::string& sima_name, std::string_view title);

 private:
  void WriteVertexRecord(const TCoordRec& e, std::int32_t number);
  // The blocks of parcels [begin, end) into `text` (emptied first); reads the tables only, so
  // two runs of parcels can be made at once.
  void AppendParcelBlocks(std::int32_t begin, std::int32_t end, std::string& text) const;

  static constexpr std::int32_t kBlockRun = 4096;  // parcels made at a time on each thread
  // Up to this many points for each corner, corners on their points are numbered by walking the
  // points (in position order already) rather than by sorting them: the walk reads a point once,
  // a sort reads a corner some twenty times.
  static constexpr std::int64_t kPointsPerCornerByPoint = 4;
  // How many corners ahead of a walk in parcel order their points are fetched (the blocks fetch
  // a point's record twice as far ahead, then its name).
  static constexpr std::int32_t kListAhead = 8;

  bool use_attr_xy_;
  SimaTables tables_;
  ErrorLog& log_;
  RunObserver& observer_;
  CoordList coords_;
  SimaCounts counts_;
  std::vector<bool> used_;  // by boundary point: a corner was joined to it
  std::string file_in_log_;  // the file's name for its NON lines, where they name it
  TextWriter& out_;
  std::string line_;
  LineBuilder record_;
};

// The record of a vertex coordinate: its boundary point's name and position, or "NON" with the
// vertex's own position (and a log line) where no point was joined.
void SimaWriter::WriteVertexRecord(const TCoordRec& e, std::int32_t number) {
  TPntRec p;
  if (e.CoordPnt != 0 && tables_.pnt.PntGet(e.CoordPnt, p)) {
    if (p.PntX != e.CoordX || p.PntY != e.CoordY) ++counts_.near_positions;
    const DeliveredXY at = PntDeliveredXY(p, use_attr_xy_);
    BuildPointRecord(record_, number, tables_.pnt.PntName(p), at.y, at.x);
    out_.Write(record_.View());
    return;
  }
  ++counts_.missing_positions;
  std::string name = "NON";
  AppendInt(name, number);
  AppendPointRecord(line_, number, name, e.CoordY, e.CoordX);
  out_.WriteLine(line_);

  std::string where = name + ' ';
  AppendMetresPair(where, e.CoordY, e.CoordX);
  log_.LogError(Texts().point_not_found, where, file_in_log_, "", "", "");
}

void SimaWriter::AppendParcelBlocks(std::int32_t begin, std::int32_t end, std::string& text) const {
  text.clear();
  const FudeTable& fude = tables_.fude;
  const PntTable& pnt = tables_.pnt;
  LineBuilder line;
  for (std::int32_t index = begin; index < end; ++index) {
    TFudeRec parcel;
    fude.FudeGet(index, parcel);
    text += "D00, ";
    AppendInt(text, index);
    text += ',';
    text += fude.FudeLotNo(parcel);
    text += ",1,\r\nZ00, Oaza=";
    AppendInt(text, parcel.FudeOaza);
    text += "/Koaza=";
    AppendInt(text, parcel.FudeKoaza);
    text += ",\r\n";

    // A closed ring repeats its first vertex at the end: that repetition gives no line. A last
    // ring left open (a square of four vertices) keeps its last corner.
    TFudeVtx vtx, ring_first;
    const bool has_ring = fude.VtxGet(parcel.FudeLastRing, ring_first);
    for (std::int32_t v = 1; v <= parcel.FudeVtxCount; ++v) {
      // The list was filled vertex by vertex in this order: a vertex's place in it is its index.
      const std::int32_t vtx_index = parcel.FudeVtxFirst + v - 1;
      TFudeVtx ahead;
      if (fude.VtxGet(vtx_index + 2 * kListAhead, ahead)) pnt.PntPrefetch(ahead.VtxPnt, 1);
      if (fude.VtxGet(vtx_index + kListAhead, ahead)) pnt.PntPrefetch(ahead.VtxPnt, 2);
      fude.VtxGet(vtx_index, vtx);
      const std::int32_t number = coords_.CoordSeqNo(vtx_index);
      const bool closes_ring = v == parcel.FudeVtxCount && has_ring &&
                               vtx.VtxX == ring_first.VtxX && vtx.VtxY == ring_first.VtxY;
      if (closes_ring) continue;
      line.Clear();
      line.Add("B01,");
      line.AddInt(number);
      line.Add(',');
      TPntRec p;
      if (vtx.VtxPnt != 0 && pnt.PntGet(vtx.VtxPnt, p))
        line.Add(pnt.PntName(p));
      else
        line.AddInt(number);
      line.Add(",\r\n");
      text += line.View();
    }
    text += "D99,\r\n";
  }
}

SimaCounts SimaWriter::Write(FileSystem& files, const std::string& sima_name,
                             std::string_view title) {
  FudeTable& fude = tables_.fude;
  const std::int64_t vertices = fude.VtxCount();

  // 1. One list entry per vertex, in parcel and vertex order (or, for a whole run's corners, one
  // per vertex off its point).
  const PntTable& pnt = tables_.pnt;
  coords_.CoordReserve(fude.VtxCount());
  if (tables_.given_numbers != nullptr)
    coords_.CoordGiven(*tables_.given_numbers, tables_.given_count);
  else if (pnt.PntIsSorted() && pnt.PntCount() <= kPointsPerCornerByPoint * vertices)
    coords_.CoordByPoint(pnt, static_cast<std::int32_t>(vertices));
  if (tables_.count_unused) used_.assign(static_cast<size_t>(pnt.PntCount()) + 1, false);
  std::int32_t parcels = 0;
  TFudeRec parcel;
  TFudeVtx vtx;
  std::int32_t index, vtx_index;
  for (bool more = fude.FudeFirst(parcel, index); more; more = fude.FudeNext(parcel, index)) {
    ++parcels;
    for (bool v = fude.VtxFirst(index, vtx, vtx_index); v;
         v = fude.VtxNext(index, vtx, vtx_index)) {
      TFudeVtx ahead;
      if (fude.VtxGet(vtx_index + kListAhead, ahead)) coords_.CoordPrefetch(ahead.VtxPnt);
      coords_.CoordAdd(vtx.VtxX, vtx.VtxY, vtx.VtxPnt);
      if (tables_.count_unused) used_[static_cast<size_t>(vtx.VtxPnt)] = true;
      observer_.PumpMessages();
      observer_.ReportProgress(kStage, vtx_index, 3 * vertices);
    }
  }

  observer_.StepEnd("list corners");

  // 2. Number the distinct positions.
  coords_.CoordSortXY();
  observer_.ProcessMessages();
  observer_.StepEnd("sort corners by position");
  const std::int32_t distinct = coords_.CoordNumber();
  observer_.ProcessMessages();

  if (tables_.names_file_in_log)
    file_in_log_ = std::string(ExtractFileNameSjis(FileNameToCp932(sima_name)));
  // 3.-4. Header.
  out_.CreateReplacing(files, sima_name);
  line_ = "G00,01,";
  line_ += title;
  out_.WriteLine(line_);
  line_ = "Z00,";
  line_ += ExtractFileNameSjis(FileNameToCp932(sima_name));
  out_.WriteLine(line_);
  out_.WriteLine(Texts().format_line);
  line_ = Texts().counts_head;
  AppendInt(line_, distinct);
  line_ += Texts().counts_parcels;
  AppendInt(line_, parcels);
  line_ += "/,";
  out_.WriteLine(line_);
  out_.WriteLine(Texts().coord_line);
  out_.WriteLine("A00,");

  // 5. A record per point number, in position order: the number's first entry, or the point its
  // corners stand on.
  std::int32_t highest = 0;
  while (highest < distinct) {
    WriteVertexRecord(coords_.CoordPosition(highest + 1), highest + 1);
    ++highest;
    observer_.ReportProgress(kStage, vertices + vertices * highest / distinct, 3 * vertices);
  }

  counts_.corners = highest;
  if (tables_.count_unused)
    CountUnused(used_, tables_.left_out_points, counts_);

  // 6. Control points, numbered after the corners.
  if (tables_.control_tails) {
    for (const std::string& tail : *tables_.control_tails) {
      line_.assign("A01,");
      AppendInt(line_, ++highest);
      line_ += ',';
      line_ += tail;
      out_.WriteLine(line_);
    }
  } else {
    TTcpRec tcp;
    TcpTable& controls = tables_.tcp;
    for (bool more = controls.TcpFirst(tcp, index); more; more = controls.TcpNext(tcp, index)) {
      AppendPointRecord(line_, ++highest, controls.TcpName(tcp), tcp.TcpY, tcp.TcpX);
      out_.WriteLine(line_);
    }
  }
  out_.WriteLine("A99,");
  observer_.StepEnd("write point records");

  // 8.-9. Back in filling order, the running position meets each vertex's own number; its point
  // is the one its entry was made with.
  coords_.CoordSortSeq();
  observer_.ProcessMessages();
  observer_.StepEnd("sort corners back");
  // Blocks of parcels are made in turn here and on a second thread, and written in order.
  const std::int32_t count = fude.FudeCount();
  std::string mine, theirs;
  WorkerThread other;
  for (std::int32_t begin = 1; begin <= count; begin += 2 * kBlockRun) {
    const std::int32_t middle = std::min(begin + kBlockRun, count + 1);
    const std::int32_t end = std::min(middle + kBlockRun, count + 1);
    // A second thread only where there is a second run of parcels: a small file (a district's)
    // would spend longer starting it than making its blocks.
    const bool two = middle < end;
    if (two) other.Start([&] { AppendParcelBlocks(middle, end, theirs); });
    AppendParcelBlocks(begin, middle, mine);
    out_.Write(mine);
    if (two) {
      other.Wait();
      out_.Write(theirs);
    }
    observer_.PumpMessages();
    if (end <= count) {
      TFudeRec next;
      fude.FudeGet(end, next);
      observer_.Progress(kStage, 2 * vertices + next.FudeVtxFirst, 3 * vertices);
    }
  }

  out_.WriteLine("Z00,");
  out_.Close();
  observer_.StepEnd("write parcel blocks");
  counts_.records = highest;
  return counts_;
}

}  // namespace

std::vector<std::string> ControlRecordTails(TcpTable& tcp) {
  std::vector<std::string> tails;
  tails.reserve(static_cast<size_t>(tcp.TcpCount()));
  TTcpRec rec;
  std::int32_t index;
  for (bool more = tcp.TcpFirst(rec, index); more; more = tcp.TcpNext(rec, index))
    AppendPointTail(tails.emplace_back(), tcp.TcpName(rec), rec.TcpY, rec.TcpX);
  return tails;
}

std::int32_t WriteSima(FileSystem& files, const std::string& SimaName, std::string_view Title,
                       bool UseAttrXY, SurveyTables& tables, ErrorLog& log, RunObserver& observer) {
  TextWriter out;
  const SimaCounts counts =
      WriteSima(out, files, SimaName, Title, UseAttrXY, tables, log, observer);
  out.Commit();
  return counts.records;
}

SimaCounts WriteSima(TextWriter& out, FileSystem& files, const std::string& SimaName,
                     std::string_view Title, bool UseAttrXY, SurveyTables& tables, ErrorLog& log,
                     RunObserver& observer) {
  return WriteSima(out, files, SimaName, Title, UseAttrXY,
                   {tables.pnt, tables.fude, tables.tcp, true, nullptr, false,
                    &tables.left_out_points,
                    tables.sima_numbers.empty() ? nullptr : &tables.sima_numbers,
                    tables.sima_number_count},
                   log, observer);
}

SimaCounts WriteSima(TextWriter& out, FileSystem& files, const std::string& SimaName,
                     std::string_view Title, bool UseAttrXY, SimaTables tables, ErrorLog& log,
                     RunObserver& observer) {
  return SimaWriter(out, UseAttrXY, tables, log, observer).Write(files, SimaName, Title);
}

void CountUnused(const std::vector<bool>& used, const std::vector<bool>* left_out,
                 SimaCounts& counts) {
  counts.unused_points = counts.left_out_points = 0;
  for (size_t i = 1; i < used.size(); ++i) {
    if (used[i]) continue;
    if (left_out != nullptr && i < left_out->size() && (*left_out)[i])
      ++counts.left_out_points;
    else
      ++counts.unused_points;
  }
}

bool IsZelkoSimaFile(FileSystem& files, const std::string& path) {
  std::unique_ptr<ByteSource> source = files.OpenForReading(path);
  if (!source) return false;
  try {
    TextReader in;
    in.Open(std::move(source), path);
    in.LimitLines(4096);
    if (!in.NextLine().starts_with("G00,01,")) return false;
    if (in.NextLine() != "Z00," + std::string(ExtractFileNameSjis(FileNameToCp932(path))))
      return false;
    return in.NextLine() == Texts().format_line;
  } catch (const ZelkoError&) {
    return false;  // what cannot be read is not shown to be Zelko's
  }
}

}  // namespace zelko
