#include <array>
#include <atomic>

#include "mapinfo/mif_pair.h"
#include "mapinfo/mif_text.h"
#include "mapinfo/readers.h"
#include "platform/file_names.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

constexpr std::int32_t kSnapTolerance = 400;  // millimetres

// A vertex's offset or not-found line, joined in one buffer: a city with every corner off its
// point writes more than a million of them.
class VertexLogLine {
 public:
  explicit VertexLogLine(ErrorLog& log)
      : log_(log),
        line_suffix_(Sjis(Text::kLineSuffix)),
        oaza_label_(Sjis(Text::kOazaLabel)),
        koaza_label_(Sjis(Text::kKoazaLabel)),
        lot_label_(Sjis(Text::kLotLabel)),
        attr_line_suffix_(Sjis(Text::kAttrLineSuffix)) {}
  // `object`: the parcel's object number in the file; `line`: the vertex's line.
  void Log(std::string_view file, std::int32_t line, std::int32_t object, const TFudeRec& parcel,
           std::string_view lot, std::int32_t x, std::int32_t y, Text message,
           std::string_view offset) {
    line_ = Sjis(message);
    line_ += ',';
    line_ += file;
    line_ += ' ';
    AppendInt(line_, line);
    line_ += line_suffix_;
    line_ += ',';
    line_ += oaza_label_;
    AppendInt(line_, parcel.FudeOaza);
    line_ += koaza_label_;
    AppendInt(line_, parcel.FudeKoaza);
    line_ += lot_label_;
    line_ += lot;
    line_ += ',';
    AppendInt(line_, object);
    line_ += attr_line_suffix_;
    line_ += ',';
    AppendMetresPair(line_, x, y);
    line_ += ',';
    line_ += offset;
    log_.LogJoinedLine(line_);
  }

 private:
  ErrorLog& log_;
  const std::string_view line_suffix_, oaza_label_, koaza_label_, lot_label_, attr_line_suffix_;
  std::string line_;
};

std::int32_t VertexMm(std::string_view token) {
  std::int32_t mm;
  return ParseMm(token, mm) ? mm : MetresToMm(ReadReal(token), token);
}

}  // namespace

bool ReadFude(const std::string& FudeName, std::string_view OoazaFName, std::string_view KoazaFName,
              std::string_view KakuFName, PntTable& pnt, FudeTable& fude, ErrorLog& log,
              RunObserver& observer, JoinProblems* problems) {
  pnt.PntDump(PointListingName());
  observer.StepEnd("write point listing");
  ParcelFileRead read = ReadFudeAhead(FudeName, OoazaFName, KoazaFName, KakuFName, fude);
  if (!JoinFude(read, pnt, fude, log, observer, problems)) return false;
  pnt.PntSort();
  return true;
}

ParcelFileRead ReadFudeAhead(const std::string& FudeName, std::string_view OoazaFName,
                             std::string_view KoazaFName, std::string_view KakuFName,
                             FudeTable& fude, const std::atomic<bool>* stop,
                             std::atomic<std::int64_t>* bytes_read,
                             std::atomic<std::int64_t>* size) {
  ParcelFileRead read;
  MifPairReader reader("REGION",
                       {{OoazaFName, KoazaFName, KakuFName},
                        {Text::kNoFieldOaza, Text::kNoFieldKoaza, Text::kNoFieldLot}},
                       FudeName, read.messages);
  read.log_name = reader.LogName();
  if (!reader.Open()) return read;
  read.opened = true;
  if (size != nullptr) size->store(reader.MifSize(), std::memory_order_relaxed);
  read.first_parcel = fude.FudeCount() + 1;
  read.first_vertex = fude.VtxCount() + 1;
  // A region's attributes carry over to the next region where its line lacks them.
  std::int32_t oaza = 0, koaza = 0;
  std::string lot;
  std::array<AttrField, 3> fields;
  try {
    while (reader.NextObject()) {
      std::string_view rest = reader.ObjectText(), token;
      CutToken(rest, token);
      const std::int32_t polygons = ReadInt(token);

      int n = reader.ReadAttributes(fields);
      for (int i = 0; i < n; ++i) {
        switch (fields[i].column) {
          case 0:
            oaza = ReadInt(fields[i].text);
            break;
          case 1:
            koaza = ReadInt(fields[i].text);
            break;
          default:
            lot.assign(CutName(fields[i].text));
            break;
        }
      }
      TFudeRec rec;
      const std::int32_t parcel = fude.FudeAdd(rec, oaza, koaza, lot);

      for (std::int32_t p = 0; p < polygons; ++p) {
        // Past the end of the file every count reads as 0: a hostile polygon count ends here.
        if (reader.MifEof()) break;
        const std::int32_t count = ReadInt(reader.NextMifLine());
        if (count > 0) fude.FudeStartRing(parcel);
        for (std::int32_t v = 0; v < count; ++v) {
          std::string_view coords = reader.NextMifLine();
          CutToken(coords, token);
          TFudeVtx vtx;
          try {
            vtx.VtxX = VertexMm(token);
            CutToken(coords, token);
            vtx.VtxY = VertexMm(token);
          } catch (const ConversionError& e) {
            throw AtPlace(e, reader.MifPlace());
          }
          reader.NoteCoordinate(vtx.VtxX, vtx.VtxY);
          read.vertex_lines.push_back(reader.LineCount());
          std::int32_t vtx_index;
          fude.FudeAddVtx(parcel, vtx, vtx_index);
        }
      }
      read.messages.ObjectsRead(reader.ObjectCount());
      if (bytes_read != nullptr) bytes_read->store(reader.BytesRead(), std::memory_order_relaxed);
      if (stop != nullptr && stop->load(std::memory_order_relaxed)) break;
    }
  } catch (...) {
    read.error = std::current_exception();
  }
  read.coord_sys = reader.CoordSysLine();
  return read;
}

bool JoinFude(ParcelFileRead& read, PntTable& pnt, FudeTable& fude, ErrorLog& log,
              RunObserver& observer, JoinProblems* problems) {
  if (!read.opened) return false;
  const bool keep_problems = problems != nullptr && problems->wanted;
  VertexLogLine log_line(log);
  std::string offset;
  const std::int32_t last_parcel = fude.FudeCount();
  const std::int64_t vertices = static_cast<std::int64_t>(read.vertex_lines.size());
  for (std::int32_t parcel = read.first_parcel; parcel <= last_parcel; ++parcel) {
    const std::int32_t object = parcel - read.first_parcel + 1;
    read.messages.Deliver(object - 1, log, observer);
    TFudeRec rec;
    fude.FudeGet(parcel, rec);
    const std::string_view lot = fude.FudeLotNo(rec);
    for (std::int32_t k = 0; k < rec.FudeVtxCount; ++k) {
      const std::int32_t vtx_index = rec.FudeVtxFirst + k;
      const std::int32_t line = read.vertex_lines[vtx_index - read.first_vertex];
      TFudeVtx vtx;
      fude.VtxGet(vtx_index, vtx);
      std::int32_t index = 0;
      if (pnt.PntFindXY(vtx.VtxX, vtx.VtxY, index)) {
        fude.VtxSetPnt(vtx_index, index);
      } else {
        JoinProblem problem{vtx.VtxX, vtx.VtxY, 0, 0, parcel, line};
        if (pnt.PntFindNear(vtx.VtxX, vtx.VtxY, kSnapTolerance, index, problem.distance)) {
          fude.VtxSetPnt(vtx_index, index);
          problem.point = index;
          offset = Sjis(Text::kOffsetLabel);
          AppendInt(offset, problem.distance);
          offset += "mm";
          log_line.Log(read.log_name, line, object, rec, lot, vtx.VtxX, vtx.VtxY, Text::kPntOffset,
                       offset);
        } else {
          log_line.Log(read.log_name, line, object, rec, lot, vtx.VtxX, vtx.VtxY,
                       Text::kPntNotFound, "");
        }
        if (keep_problems) problems->list.push_back(problem);
      }
      observer.ReportProgress("筆界点の結合", vtx_index - read.first_vertex + 1, vertices);
    }
  }
  read.messages.Deliver(last_parcel - read.first_parcel + 1, log, observer);
  if (read.error) std::rethrow_exception(read.error);
  if (keep_problems) problems->coord_sys = read.coord_sys;
  return true;
}

}  // namespace zelko
