/*
 * Turns the join problems into one entry per place, then appends the boundary points not marked as
 * used. Sorting a copy brings problems at equal coordinates together, so one pass can group them.
 * The result therefore runs by x, then y, with the unused points last in table order.
 */
#include "report/problem_corners.h"

#include <algorithm>

namespace zelko {

std::vector<ProblemCorner> CollectProblemCorners(const SurveyTables& tables) {
  const PntTable& pnt = tables.pnt;
  const FudeTable& fude = tables.fude;
  std::vector<JoinProblem> problems = tables.problems.list;
  // With the line as last key, the first of each group has the lowest line, and it supplies the
  // entry's kind, distance and point.
  std::stable_sort(
      problems.begin(), problems.end(), [](const JoinProblem& a, const JoinProblem& b) {
        return a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && a.line < b.line)));
      });
  std::vector<ProblemCorner> corners;
  for (size_t i = 0; i < problems.size();) {
    const JoinProblem& first = problems[i];
    ProblemCorner c;
    c.kind = first.point != 0 ? ProblemKind::kNear : ProblemKind::kNone;
    c.x = first.x;
    c.y = first.y;
    c.distance = first.distance;
    c.line = first.line;
    TPntRec p;
    if (first.point != 0 && pnt.PntGet(first.point, p)) {
      c.point_x = p.PntX;
      c.point_y = p.PntY;
      c.point_name = pnt.PntName(p);
    }
    TFudeRec parcel;
    if (fude.FudeGet(first.parcel, parcel)) {
      c.oaza = parcel.FudeOaza;
      c.koaza = parcel.FudeKoaza;
    }
    std::int32_t last_parcel = 0;
    // This loop also advances the outer one; it takes at least one step, since the first problem
    // matches itself.
    for (; i < problems.size() && problems[i].x == first.x && problems[i].y == first.y; ++i) {
      // A closed ring meets its corner twice: one parcel, once.
      if (problems[i].parcel == last_parcel || !fude.FudeGet(problems[i].parcel, parcel)) continue;
      // Only the last parcel added is remembered: 5, 5, 8 gives two lots.
      last_parcel = problems[i].parcel;
      c.lots.emplace_back(fude.FudeLotNo(parcel));
    }
    corners.push_back(std::move(c));
  }

  const std::vector<bool> used = fude.FudeUsedPoints(pnt.PntCount());
  for (std::int32_t i = 1; i <= pnt.PntCount(); ++i) {
    TPntRec p;
    if (used[static_cast<size_t>(i)] || !pnt.PntGet(i, p)) continue;
    // Not a problem of this run's data: a parcel left out of it stands there.
    const std::vector<bool>& left_out = tables.left_out_points;
    // The vector may be shorter than the point table; points beyond its end count as not left out.
    if (static_cast<size_t>(i) < left_out.size() && left_out[static_cast<size_t>(i)]) continue;
    ProblemCorner c;
    c.kind = ProblemKind::kUnused;
    c.x = c.point_x = p.PntX;
    c.y = c.point_y = p.PntY;
    c.point_name = pnt.PntName(p);
    corners.push_back(std::move(c));
  }
  return corners;
}

}  // namespace zelko
