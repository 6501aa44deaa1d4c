#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <vector>

#include "mapinfo/mif_pair.h"
#include "mapinfo/mif_text.h"
#include "mapinfo/readers.h"
#include "platform/background_task.h"
#include "platform/encoding.h"
#include "platform/file_names.h"
#include "platform/numbers.h"
#include "tables/point_listing.h"

namespace zelko {
namespace {

constexpr std::int32_t kJoinRun = 4096;  // parcels joined before their log lines are made

// The offset or not-found lines of corners that missed their exact point, made in one buffer
// (a city with every corner off its point writes more than a million of them).
class VertexLogLines {
 public:
  VertexLogLines(const ParcelFileRead& read, const FudeTable& fude)
      : read_(read),
        fude_(fude),
        line_suffix_(Sjis(Text::kLineSuffix)),
        oaza_label_(Sjis(Text::kOazaLabel)),
        koaza_label_(Sjis(Text::kKoazaLabel)),
        lot_label_(Sjis(Text::kLotLabel)),
        attr_line_suffix_(Sjis(Text::kAttrLineSuffix)),
        offset_label_(Sjis(Text::kOffsetLabel)),
        offset_message_(Sjis(Text::kPntOffset)),
        not_found_message_(Sjis(Text::kPntNotFound)) {}

  // Reads the parcel table only: the lines of one run of corners can be made while the next run
  // is joined.
  void Append(const std::vector<JoinProblem>& misses, std::string& text) const {
    text.clear();
    for (const JoinProblem& m : misses) {
      TFudeRec rec;
      fude_.FudeGet(m.parcel, rec);
      text += m.point != 0 ? offset_message_ : not_found_message_;
      text += ',';
      text += read_.log_name;
      text += ' ';
      AppendInt(text, m.line);
      text += line_suffix_;
      text += ',';
      text += oaza_label_;
      AppendInt(text, rec.FudeOaza);
      text += koaza_label_;
      AppendInt(text, rec.FudeKoaza);
      text += lot_label_;
      text += fude_.FudeLotNo(rec);
      text += ',';
      AppendInt(text, ObjectNumber(m.parcel));
      text += attr_line_suffix_;
      text += ',';
      AppendMetresPair(text, m.x, m.y);
      text += ',';
      if (m.point != 0) {
        text += offset_label_;
        AppendInt(text, m.distance);
        text += "mm";
      }
      text += "\r\n";
    }
  }

  // A line for each parcel with more corners than `limit`, in file order.
  void LogOverCornerLimit(std::int32_t limit, ErrorLog& log) const {
    const std::string message = Utf8ToCp932("頂点数が上限を超えています");
    for (std::int32_t parcel = read_.first_parcel; parcel <= fude_.FudeCount(); ++parcel) {
      TFudeRec rec;
      fude_.FudeGet(parcel, rec);
      const std::int32_t corners = fude_.FudeCornerCount(rec);
      if (corners <= limit) continue;
      std::string where = read_.log_name + ' ';
      AppendInt(where, read_.vertex_lines.At(rec.FudeVtxFirst - read_.first_vertex + 1));
      where += line_suffix_;
      std::string lot = std::string(oaza_label_);
      AppendInt(lot, rec.FudeOaza);
      lot += koaza_label_;
      AppendInt(lot, rec.FudeKoaza);
      lot += lot_label_;
      lot += fude_.FudeLotNo(rec);
      std::string object;
      AppendInt(object, ObjectNumber(parcel));
      object += attr_line_suffix_;
      std::string count = Utf8ToCp932("頂点数：");
      AppendInt(count, corners);
      std::string most = Utf8ToCp932("上限：");
      AppendInt(most, limit);
      log.LogError(message, where, lot, object, count, most);
    }
  }

 private:
  std::int32_t ObjectNumber(std::int32_t parcel) const {
    const std::int32_t k = parcel - read_.first_parcel;
    return read_.object_numbers.empty() ? k + 1 : read_.object_numbers[static_cast<size_t>(k)];
  }

  const ParcelFileRead& read_;
  const FudeTable& fude_;
  const std::string_view line_suffix_, oaza_label_, koaza_label_, lot_label_, attr_line_suffix_,
      offset_label_, offset_message_, not_found_message_;
};

std::int32_t VertexMm(std::string_view token) {
  std::int32_t mm;
  return ParseMm(token, mm) ? mm : MetresToMm(ReadReal(token), token);
}

}  // namespace

bool ReadFude(const std::string& FudeName, std::string_view OoazaFName, std::string_view KoazaFName,
              std::string_view KakuFName, PntTable& pnt, FudeTable& fude, ErrorLog& log,
              RunObserver& observer, JoinProblems* problems) {
  if (std::string failure = WritePointListing(pnt, PointListingName(), pnt.PntDumpHeader());
      !failure.empty())
    throw IoError(failure);
  observer.StepEnd("write point listing");
  ParcelFileRead read = ReadFudeAhead(FudeName, OoazaFName, KoazaFName, KakuFName, fude);
  if (!JoinFude(read, pnt, fude, log, observer, problems)) return false;
  pnt.PntSort();
  return true;
}

ParcelFileRead ReadFudeAhead(const std::string& FudeName, std::string_view OoazaFName,
                             std::string_view KoazaFName, std::string_view KakuFName,
                             FudeTable& fude, const std::atomic<bool>* stop,
                             std::atomic<std::int64_t>* bytes_read, std::atomic<std::int64_t>* size,
                             ParcelExtras* extras, std::string_view area_column,
                             std::string_view accuracy_column) {
  ParcelFileRead read;
  const bool want_extras = extras != nullptr && extras->wanted;
  MifPairReader reader("REGION",
                       {{OoazaFName, KoazaFName, KakuFName},
                        {Text::kNoFieldOaza, Text::kNoFieldKoaza, Text::kNoFieldLot},
                        {want_extras ? area_column : std::string_view(),
                         want_extras ? accuracy_column : std::string_view()}},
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
  std::array<AttrField, kMaxColumns> fields;
  std::string_view area, accuracy;  // this region's own, not carried over
  try {
    while (reader.NextObject()) {
      std::string_view rest = reader.ObjectText(), token;
      CutToken(rest, token);
      const std::int32_t polygons = ReadInt(token);

      int n = reader.ReadAttributes(fields);
      area = accuracy = {};
      for (int i = 0; i < n; ++i) {
        switch (fields[i].column) {
          case 0:
            oaza = ReadInt(fields[i].text);
            break;
          case 1:
            koaza = ReadInt(fields[i].text);
            break;
          case 2:
            lot.assign(CutName(fields[i].text));
            break;
          case 3:
            area = Trim(fields[i].text);
            break;
          default:
            accuracy = Trim(fields[i].text);
            break;
        }
      }
      TFudeRec rec;
      const std::int32_t parcel = fude.FudeAdd(rec, oaza, koaza, lot);
      if (want_extras) extras->Set(parcel, area, CutName(accuracy));
      // Where the file holds objects of other kinds, a parcel's row differs from its number.
      if (read.object_numbers.empty() && reader.RowCount() != reader.ObjectCount())
        for (std::int32_t k = 1; k < reader.ObjectCount(); ++k) read.object_numbers.push_back(k);
      if (!read.object_numbers.empty()) read.object_numbers.push_back(reader.RowCount());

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
          read.vertex_lines.Add(reader.LineCount());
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
              RunObserver& observer, JoinProblems* problems, const JoinRules& rules) {
  if (!read.opened) return false;
  const bool keep_problems = problems != nullptr && problems->wanted;
  const VertexLogLines lines(read, fude);
  const std::int32_t last_parcel = fude.FudeCount();
  const std::int64_t vertices = read.vertex_lines.Num();

  // Runs of parcels are joined here; the log lines of each run are made and written on a second
  // thread while the next run is joined, one run at a time and in order. The reader's messages
  // arose before its first object or after its last, so they keep their places when handed on
  // between runs.
  std::array<std::vector<JoinProblem>, 2> misses;
  std::array<std::string, 2> text;
  std::optional<BackgroundTask> making;
  int made = 0;
  auto finish_made = [&] {
    if (!making) return;
    making->Wait();
    making.reset();
    if (keep_problems)
      problems->list.insert(problems->list.end(), misses[made].begin(), misses[made].end());
  };
  int slot = 0;
  for (std::int32_t first = read.first_parcel; first <= last_parcel; first += kJoinRun) {
    const std::int32_t end = std::min(first + kJoinRun, last_parcel + 1);
    std::vector<JoinProblem>& run_misses = misses[slot];
    run_misses.clear();
    for (std::int32_t parcel = first; parcel < end; ++parcel) {
      TFudeRec rec;
      fude.FudeGet(parcel, rec);
      for (std::int32_t k = 0; k < rec.FudeVtxCount; ++k) {
        const std::int32_t vtx_index = rec.FudeVtxFirst + k;
        TFudeVtx vtx;
        fude.VtxGet(vtx_index, vtx);
        std::int32_t index = 0;
        if (read.joined ? vtx.VtxPnt != 0 : pnt.PntFindXY(vtx.VtxX, vtx.VtxY, index)) {
          if (!read.joined) fude.VtxSetPnt(vtx_index, index);
        } else {
          const std::int32_t line = read.vertex_lines.At(vtx_index - read.first_vertex + 1);
          JoinProblem miss{vtx.VtxX, vtx.VtxY, 0, 0, parcel, line};
          if (!read.joined &&
              pnt.PntFindNear(vtx.VtxX, vtx.VtxY, rules.tolerance, index, miss.distance)) {
            fude.VtxSetPnt(vtx_index, index);
            miss.point = index;
          }
          run_misses.push_back(miss);
        }
        observer.ReportProgress("筆界点の結合", vtx_index - read.first_vertex + 1, vertices);
      }
    }
    finish_made();
    if (problems != nullptr)
      for (const JoinProblem& m : run_misses)
        ++(m.point != 0 ? problems->near_corners : problems->missing_corners);
    read.messages.Deliver(first - read.first_parcel, log, observer);
    making.emplace([&lines, &log, &run_misses, &run_text = text[slot]](const std::atomic<bool>&) {
      lines.Append(run_misses, run_text);
      log.LogJoinedLines(run_text, static_cast<std::int32_t>(run_misses.size()));
    });
    made = slot;
    slot ^= 1;
  }
  finish_made();
  read.messages.Deliver(last_parcel - read.first_parcel + 1, log, observer);
  if (rules.max_corners > 0) lines.LogOverCornerLimit(rules.max_corners, log);
  if (read.error) std::rethrow_exception(read.error);
  if (keep_problems) problems->coord_sys = read.coord_sys;
  return true;
}

}  // namespace zelko
