#include "tables/corner_join.h"

#include <algorithm>
#include <array>

#include "platform/encoding.h"
#include "platform/numbers.h"
#include "platform/worker_thread.h"
#include "tables/log_fields.h"

namespace zelko {
namespace {

constexpr std::int32_t kJoinRun = 4096;  // parcels joined before their log lines are made
// How many corners ahead a lookup's memory is fetched: far enough for a miss to be served,
// near enough for what was fetched to stay cached.
constexpr std::int32_t kFarAhead = 16, kNearAhead = 8;

// The offset or not-found lines of corners that missed their exact point, made in one buffer
// (a city with every corner off its point writes more than a million of them).
class VertexLogLines {
 public:
  VertexLogLines(const CornerSource& read, const FudeTable& fude)
      : read_(read),
        fude_(fude),
        offset_label_(Utf8ToCp932("ずれ：")),
        offset_message_(Utf8ToCp932("筆界点位置がずれています")),
        not_found_message_(Utf8ToCp932("筆界点が見つかりません")) {}

  // Reads the parcel table only: the lines of one run of corners can be made while the next run
  // is joined.
  void Append(const std::vector<JoinProblem>& misses, std::string& text) const {
    text.clear();
    for (const JoinProblem& m : misses) {
      TFudeRec rec;
      fude_.FudeGet(m.parcel, rec);
      text += m.point != 0 ? offset_message_ : not_found_message_;
      text += ',';
      AppendPlaceField(text, read_.log_name, m.line);
      text += ',';
      AppendParcelField(text, rec.FudeOaza, rec.FudeKoaza, fude_.FudeLotNo(rec));
      text += ',';
      AppendRowField(text, ObjectNumber(m.parcel));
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
      const std::string where = PlaceField(
          read_.log_name, read_.vertex_lines.At(rec.FudeVtxFirst - read_.first_vertex + 1));
      const std::string lot = ParcelField(rec.FudeOaza, rec.FudeKoaza, fude_.FudeLotNo(rec));
      const std::string object = RowField(ObjectNumber(parcel));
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

  const CornerSource& read_;
  const FudeTable& fude_;
  const std::string offset_label_, offset_message_, not_found_message_;
};

}  // namespace

void JoinCorners(const CornerSource& read, PntTable& pnt, FudeTable& fude, ErrorLog& log,
                 RunObserver& observer, JoinProblems* problems, const JoinRules& rules,
                 const JoinedSoFar& joined_so_far) {
  const bool keep_problems = problems != nullptr && problems->wanted;
  const VertexLogLines lines(read, fude);
  const std::int32_t last_parcel = fude.FudeCount();
  const std::int64_t vertices = read.vertex_lines.Num();

  // Runs of parcels are joined here; the log lines of each run are made and written on a second
  // thread while the next run is joined, one run at a time and in order.
  std::array<std::vector<JoinProblem>, 2> misses;
  std::array<std::string, 2> text;
  WorkerThread making;
  bool pending = false;
  int made = 0;
  auto finish_made = [&] {
    if (!pending) return;
    pending = false;
    making.Wait();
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
        if (!read.joined) {
          if (fude.VtxGet(vtx_index + kFarAhead, vtx)) pnt.PntPrefetchXY(vtx.VtxX, vtx.VtxY, 1);
          if (fude.VtxGet(vtx_index + kNearAhead, vtx)) pnt.PntPrefetchXY(vtx.VtxX, vtx.VtxY, 2);
        }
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
    if (joined_so_far) joined_so_far(first - read.first_parcel);
    making.Start([&lines, &log, &run_misses, &run_text = text[slot]] {
      lines.Append(run_misses, run_text);
      log.LogJoinedLines(run_text, static_cast<std::int32_t>(run_misses.size()));
    });
    pending = true;
    made = slot;
    slot ^= 1;
  }
  finish_made();
  if (joined_so_far) joined_so_far(last_parcel - read.first_parcel + 1);
  if (rules.max_corners > 0) lines.LogOverCornerLimit(rules.max_corners, log);
  pnt.PntFreeNearGrid();  // every corner is joined: the SIMA file is written without it
}

}  // namespace zelko
