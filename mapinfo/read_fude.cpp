#include "mapinfo/mif_pair.h"
#include "mapinfo/mif_text.h"
#include "mapinfo/readers.h"
#include "platform/file_names.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

constexpr std::int32_t kSnapTolerance = 400;  // millimetres

// The attributes of the region being read, for its vertices' log lines.
struct Region {
  std::int32_t oaza = 0;
  std::int32_t koaza = 0;
  std::string lot;
};

// Fields 2 to 5 of a vertex's offset or not-found line.
class VertexLogLine {
 public:
  explicit VertexLogLine(ErrorLog& log) : log_(log) {}
  void Log(const MifPairReader& reader, const Region& region, std::int32_t x, std::int32_t y,
           Text message, std::string_view offset) {
    where_ = reader.LogName();
    where_ += ' ';
    AppendInt(where_, reader.LineCount());
    where_ += Sjis(Text::kLineSuffix);

    attrs_ = Sjis(Text::kOazaLabel);
    AppendInt(attrs_, region.oaza);
    attrs_ += Sjis(Text::kKoazaLabel);
    AppendInt(attrs_, region.koaza);
    attrs_ += Sjis(Text::kLotLabel);
    attrs_ += region.lot;

    object_.clear();
    AppendInt(object_, reader.ObjectCount());
    object_ += Sjis(Text::kAttrLineSuffix);

    coords_.clear();
    AppendMetresPair(coords_, x, y);

    log_.LogError(Sjis(message), where_, attrs_, object_, coords_, offset);
  }

 private:
  ErrorLog& log_;
  std::string where_, attrs_, object_, coords_;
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
  MifPairReader reader("REGION",
                       {{OoazaFName, KoazaFName, KakuFName},
                        {Text::kNoFieldOaza, Text::kNoFieldKoaza, Text::kNoFieldLot}},
                       FudeName, log, &observer);
  if (!reader.Open()) return false;
  const bool keep_problems = problems != nullptr && problems->wanted;

  Region region;
  VertexLogLine log_line(log);
  std::string line, offset;
  std::array<AttrField, 3> fields;
  while (reader.NextObject()) {
    std::string_view rest = reader.ObjectText(), token;
    CutToken(rest, token);
    const std::int32_t polygons = ReadInt(token);

    int n = reader.ReadAttributes(fields);
    for (int i = 0; i < n; ++i) {
      switch (fields[i].column) {
        case 0:
          region.oaza = ReadInt(fields[i].text);
          break;
        case 1:
          region.koaza = ReadInt(fields[i].text);
          break;
        default:
          region.lot.assign(CutName(fields[i].text));
          break;
      }
    }
    TFudeRec rec;
    const std::int32_t parcel = fude.FudeAdd(rec, region.oaza, region.koaza, region.lot);

    for (std::int32_t p = 0; p < polygons; ++p) {
      // Past the end of the file every count reads as 0: a hostile polygon count ends here.
      if (reader.MifEof()) break;
      reader.ReadMifLine(line);
      const std::int32_t count = ReadInt(line);
      if (count > 0) fude.FudeStartRing(parcel);
      for (std::int32_t v = 0; v < count; ++v) {
        reader.ReadMifLine(line);
        std::string_view coords = line;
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

        std::int32_t index = 0;
        if (pnt.PntFindXY(vtx.VtxX, vtx.VtxY, index)) {
          vtx.VtxPnt = index;
        } else {
          TPntRec near;
          JoinProblem problem{vtx.VtxX, vtx.VtxY, 0, 0, parcel, reader.LineCount()};
          if (pnt.PntFindNear(vtx.VtxX, vtx.VtxY, kSnapTolerance, index, near)) {
            vtx.VtxPnt = index;
            problem.point = index;
            problem.distance = RoundedDistance(static_cast<std::int64_t>(vtx.VtxX) - near.PntX,
                                               static_cast<std::int64_t>(vtx.VtxY) - near.PntY);
            offset = Sjis(Text::kOffsetLabel);
            AppendInt(offset, problem.distance);
            offset += "mm";
            log_line.Log(reader, region, vtx.VtxX, vtx.VtxY, Text::kPntOffset, offset);
          } else {
            log_line.Log(reader, region, vtx.VtxX, vtx.VtxY, Text::kPntNotFound, "");
          }
          if (keep_problems) problems->list.push_back(problem);
        }
        std::int32_t vtx_index;
        fude.FudeAddVtx(parcel, vtx, vtx_index);
        observer.ReportProgress("筆界ファイル", reader.BytesRead(), reader.MifSize());
      }
    }
  }
  if (keep_problems) problems->coord_sys = reader.CoordSysLine();
  pnt.PntSort();
  return true;
}

}  // namespace zelko
