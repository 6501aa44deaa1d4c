#include "tables/pnt_table.h"

#include "platform/growable_array.h"
#include "platform/line_builder.h"
#include "platform/numbers.h"
#include "platform/sort_on_two_threads.h"
#include "platform/text_writer.h"
#include "tables/heap_sort.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zelko {
namespace {

bool Precedes(const TPntRec& a, const TPntRec& b) {
  return a.PntX < b.PntX || (a.PntX == b.PntX && a.PntY < b.PntY);
}

std::int64_t Abs64(std::int64_t v) {
  return v < 0 ? -v : v;
}

}  // namespace

// The near search's choice among the points that pass its square test: the smallest rounded
// distance, and of those the lowest index (the first a walk in table order meets).
class Nearest {
 public:
  void Offer(std::int64_t dx, std::int64_t dy, std::int32_t i) {
    // The rounding is a square root at extended precision. A squared distance of at least
    // best^2 + best + 1 lies beyond best + 1/2 and rounds above the best: most candidates are
    // passed over without the root.
    const std::uint64_t d2 =
        static_cast<std::uint64_t>(dx * dx) + static_cast<std::uint64_t>(dy * dy);
    if (d2 >= passed_over_) return;
    const std::int32_t d = RoundedDistance(dx, dy);
    if (d < best_ || (d == best_ && i < found_)) {
      if (d < best_) {
        const std::uint64_t b = static_cast<std::uint64_t>(d);
        passed_over_ = d < (1 << 20) ? b * b + b + 1 : UINT64_MAX;
      }
      best_ = d;
      found_ = i;
    }
  }
  // Of a point that passes the square test of `tol` around (x, y).
  void OfferIfInSquare(std::int32_t px, std::int32_t py, std::int32_t x, std::int32_t y,
                       std::int32_t tol, std::int32_t i) {
    const std::int64_t dx = static_cast<std::int64_t>(px) - x;
    const std::int64_t dy = static_cast<std::int64_t>(py) - y;
    if (Abs64(dx) <= tol && Abs64(dy) <= tol) Offer(dx, dy, i);
  }
  std::int32_t best() const { return best_; }
  std::int32_t found() const { return found_; }

 private:
  std::int32_t best_ = 2147483647;
  std::int32_t found_ = 0;
  std::uint64_t passed_over_ = UINT64_MAX;
};

std::int32_t PntTable::PntAdd(const TPntRec& rec) {
  sorted_ = false;
  directory_.Clear();
  unique_positions_ = false;
  keys_.clear();
  grid_.Clear();
  return records_.Add(rec);
}

void PntTable::PntMove(std::int32_t index, std::int32_t x, std::int32_t y, std::int32_t attr_x,
                       std::int32_t attr_y) {
  TPntRec& rec = records_.At(index);
  rec.PntX = x;
  rec.PntY = y;
  rec.PntAttrX = attr_x;
  rec.PntAttrY = attr_y;
  sorted_ = false;
  directory_.Clear();
  unique_positions_ = false;
  keys_.clear();
  grid_.Clear();
}

void PntTable::Sorted() {
  sorted_ = true;
  grid_.Clear();
  long_runs_ = 0;
  keys_.resize(static_cast<size_t>(records_.Num()));
  for (std::int32_t i = 1; i <= records_.Num(); ++i)
    keys_[static_cast<size_t>(i) - 1] = PositionKey(records_.At(i).PntX, records_.At(i).PntY);
  keys_.shrink_to_fit();
  directory_.Build(keys_);
  unique_positions_ = std::adjacent_find(keys_.begin(), keys_.end()) == keys_.end();
}

// Without two points on one position every correct sort gives the heap sort's order, and a
// table already in order keeps it. Where points share a position the heap sort's placement of
// them decides names, the exact search's pick and the listing: it runs then, on the table as
// it was.
void PntTable::PntSort() {
  // Sorted since the last PntAdd, with no two points on one position: in strict order already,
  // its keys and directory still right.
  if (sorted_ && unique_positions_) return;
  const std::int32_t n = records_.Num();
  struct Keyed {
    std::uint64_t key;
    std::int32_t index;
  };
  GrowableArray<Keyed> order;
  order.Reserve(static_cast<size_t>(n));
  bool in_order = true;
  for (std::int32_t i = 1; i <= n; ++i) {
    const TPntRec& p = records_.At(i);
    order[static_cast<size_t>(i) - 1] = {PositionKey(p.PntX, p.PntY), i};
    if (i > 1 && order[static_cast<size_t>(i) - 2].key >= order[static_cast<size_t>(i) - 1].key)
      in_order = false;
  }
  if (!in_order) {
    // Only where no two keys are equal does the result count, and then the keys alone order it.
    SortOnTwoThreads(order.data(), order.data() + n,
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    bool shared = false;
    for (std::int32_t k = 1; k < n && !shared; ++k) shared = order[k - 1].key == order[k].key;
    if (shared) {
      order.Release();
      HeapSort(records_.Data(), n, Precedes);
    } else {
      LargeVector<std::int32_t> from(static_cast<size_t>(n));
      for (size_t k = 0; k < from.size(); ++k) from[k] = order[k].index;
      order.Release();
      records_.Reorder(from);
    }
  }
  Sorted();
}

std::vector<std::int32_t> PntTable::PntSortTracked() {
  struct Added {
    std::uint64_t key;
    std::int32_t name_pos;
    std::int32_t index;
  };
  auto listed = [this] {
    std::vector<Added> list;
    list.reserve(static_cast<size_t>(records_.Num()));
    for (std::int32_t i = 1; i <= records_.Num(); ++i) {
      const TPntRec& p = records_.At(i);
      list.push_back({PositionKey(p.PntX, p.PntY), p.PntNamePos, i});
    }
    return list;
  };
  const std::vector<Added> added = listed();
  PntSort();
  std::vector<Added> sorted = listed();
  auto order = [](const Added& a, const Added& b) {
    return a.key != b.key ? a.key < b.key : a.name_pos < b.name_pos;
  };
  std::sort(sorted.begin(), sorted.end(), order);
  std::vector<std::int32_t> index_of_added(added.size() + 1, 0);
  for (const Added& a : added)
    index_of_added[static_cast<size_t>(a.index)] =
        std::lower_bound(sorted.begin(), sorted.end(), a, order)->index;
  return index_of_added;
}

bool PntTable::PntFindXY(std::int32_t x, std::int32_t y, std::int32_t& index) const {
  const std::uint64_t want = PositionKey(x, y);
  if (unique_positions_) {  // the one match, however it is found
    std::int32_t found = directory_.Find(keys_, want);
    if (found != 0) index = found;
    return found != 0;
  }
  // The same halving over a compact copy of the positions: the same probes, the same pick.
  const bool compact = sorted_ && keys_.size() == static_cast<size_t>(records_.Num());
  auto key = [&](std::int32_t i) {
    return compact ? keys_[static_cast<size_t>(i) - 1]
                   : PositionKey(records_.At(i).PntX, records_.At(i).PntY);
  };
  std::int32_t lo = 1, hi = records_.Num();
  while (lo <= hi) {
    std::int32_t mid = lo + (hi - lo) / 2;
    const std::uint64_t k = key(mid);
    if (k > want) {
      if (hi == lo) return false;
      hi = mid - 1;
    } else if (k == want) {
      index = mid;
      return true;
    } else {
      if (hi == lo) return false;
      lo = mid + 1;
    }
  }
  return false;
}

bool PntTable::PntFindNearScan(std::int32_t x, std::int32_t y, std::int32_t tol,
                               std::int32_t& index, TPntRec& rec) {
  Nearest nearest;
  TPntRec p;
  std::int32_t i;
  for (bool more = PntFirst(p, i); more; more = PntNext(p, i))
    nearest.OfferIfInSquare(p.PntX, p.PntY, x, y, tol, i);
  return FinishNear(nearest, tol, index, rec);
}

bool PntTable::PntFindNear(std::int32_t x, std::int32_t y, std::int32_t tol, std::int32_t& index,
                           TPntRec& rec) {
  if (!sorted_ || tol <= 0) return PntFindNearScan(x, y, tol, index, rec);
  Nearest nearest;
  SearchSorted(x, y, tol, nearest);
  return FinishNear(nearest, tol, index, rec);
}

bool PntTable::PntFindNear(std::int32_t x, std::int32_t y, std::int32_t tol, std::int32_t& index,
                           std::int32_t& distance) {
  if (!sorted_ || tol <= 0) {
    TPntRec rec;
    if (!PntFindNearScan(x, y, tol, index, rec)) return false;
    distance = RoundedDistance(static_cast<std::int64_t>(x) - rec.PntX,
                               static_cast<std::int64_t>(y) - rec.PntY);
    return true;
  }
  Nearest nearest;
  SearchSorted(x, y, tol, nearest);
  if (nearest.found() != 0) index = nearest.found();
  if (nearest.best() > tol) return false;
  distance = nearest.best();
  return true;
}

void PntTable::SearchSorted(std::int32_t x, std::int32_t y, std::int32_t tol, Nearest& nearest) {
  records_.SetDef(records_.Num() + 1);  // where the full walk leaves the cursor
  // In X order the points within the tolerance in X are one run, searched in table order as
  // the scan does. A long run (many points in one band of X) is the grid's, once long runs have
  // cost as much as building it: most districts never pay for one. Building puts every key
  // twice into a table far larger than the caches, a miss each time; a key read in a run is one
  // of eight in a cache line: a key of the grid costs about as much as 8 read in runs.
  auto run_begin = directory_.FirstAtOrPastX(keys_, static_cast<std::int64_t>(x) - tol);
  auto run_end = directory_.FirstAtOrPastX(keys_, static_cast<std::int64_t>(x) + tol + 1);
  const auto run = static_cast<size_t>(run_end - run_begin);
  const bool grid = grid_.BuiltFor(tol);
  if (run <= kShortRun || (!grid && long_runs_ + run <= kGridCostInReads * keys_.size())) {
    const size_t read = WalkRun(run_begin, run_end, x, y, tol, nearest);
    if (run > kShortRun) long_runs_ += read;
    return;
  }
  if (!grid) grid_.Build(keys_, tol);
  grid_.ForEachCandidate(x, y, [&](std::int32_t i, std::uint64_t key) {
    nearest.OfferIfInSquare(PositionX(key), PositionY(key), x, y, tol, i);
  });
}

// Every key of the run lies within the tolerance in X; the compact keys carry the positions.
// A district's boundaries run straight, so a long run is most often a few long columns of points
// on one X, each in Y order: a column is halved to its points within the tolerance in Y and
// stepped over, and only the rest of the run is read key by key. What a crowded band of distinct
// X costs is counted towards the grid all the same.
size_t PntTable::WalkRun(PositionKeys::const_iterator begin, PositionKeys::const_iterator end,
                         std::int32_t x, std::int32_t y, std::int32_t tol, Nearest& nearest) const {
  // A column shorter than this is read through: halving it would read about as many keys.
  constexpr std::ptrdiff_t kLongColumn = 16;
  const auto low_y = static_cast<std::int32_t>(
      std::max<std::int64_t>(static_cast<std::int64_t>(y) - tol, -2147483647 - 1));
  const auto high_y = static_cast<std::int32_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(y) + tol, 2147483647));
  auto offer = [&](PositionKeys::const_iterator k) {
    const std::int64_t dy = static_cast<std::int64_t>(PositionY(*k)) - y;
    if (Abs64(dy) <= tol)
      nearest.Offer(static_cast<std::int64_t>(PositionX(*k)) - x, dy,
                    static_cast<std::int32_t>(k - keys_.begin()) + 1);
  };
  size_t read = 0;
  for (auto k = begin; k != end;) {
    const std::int32_t cx = PositionX(*k);
    if (end - k <= kLongColumn || PositionX(k[kLongColumn]) != cx) {
      offer(k++);
      ++read;
      continue;
    }
    const auto column_end =
        cx == 2147483647
            ? end
            : std::lower_bound(k + kLongColumn, end, PositionKey(cx + 1, -2147483647 - 1));
    const auto from = std::lower_bound(k, column_end, PositionKey(cx, low_y));
    const auto to = std::upper_bound(from, column_end, PositionKey(cx, high_y));
    for (auto p = from; p != to; ++p) offer(p);
    read += 3 * kLongColumn + static_cast<size_t>(to - from);
    k = column_end;
  }
  return read;
}

bool PntTable::FinishNear(const Nearest& nearest, std::int32_t tol, std::int32_t& index,
                          TPntRec& rec) const {
  if (nearest.found() != 0) index = nearest.found();
  if (nearest.best() > tol) return false;
  rec = records_.At(index);
  return true;
}

std::string PntTable::PntDumpHeader() const {
  std::string line = "sPntNum=";
  AppendInt(line, records_.Num());
  line += " sPntMax=";
  AppendInt(line, records_.Max());
  line += " sPntDef=";
  AppendInt(line, records_.Def());
  line += " sPntSaveDef=";
  AppendInt(line, sPntSaveDef_);
  return line;
}

void PntTable::PntDumpAs(TextWriter& out, FileSystem& files, const std::string& file_name,
                         const std::string& header) const {
  out.CreateReplacing(files, file_name);
  out.WriteLine(header);
  LineBuilder line;
  for (std::int32_t i = 1; i <= records_.Num(); ++i) {
    const TPntRec& p = records_.At(i);
    line.Clear();
    line.AddRightInt(i, 6);
    line.AddRight(PntName(p), 20);
    line.AddRightMetres(p.PntX, 13);
    line.AddRightMetres(p.PntY, 13);
    line.Add("    0.000     0");  // two reserved columns, 9 and 6 wide
    line.AddRightMetres(p.PntAttrX, 13);
    line.AddRightMetres(p.PntAttrY, 13);
    line.Add("\r\n");
    out.Write(line.View());
  }
  out.Close();
}

}  // namespace zelko
