#include "tables/pnt_table.h"

#include "platform/numbers.h"
#include "platform/text_writer.h"
#include "tables/heap_sort.h"

namespace zelko {
namespace {

bool Precedes(const TPntRec& a, const TPntRec& b) {
  return a.PntX < b.PntX || (a.PntX == b.PntX && a.PntY < b.PntY);
}

std::int64_t Abs64(std::int64_t v) {
  return v < 0 ? -v : v;
}

// One step of the near search: the square test, then the rounded distance.
inline void TryNear(const TPntRec& p, std::int32_t i, std::int32_t x, std::int32_t y,
                    std::int32_t tol, std::int32_t& best, std::int32_t& index) {
  std::int64_t dx = static_cast<std::int64_t>(p.PntX) - x;
  std::int64_t dy = static_cast<std::int64_t>(p.PntY) - y;
  if (Abs64(dx) > tol || Abs64(dy) > tol) return;
  std::int32_t d = RoundedDistance(dx, dy);
  if (d < best) {
    best = d;
    index = i;
  }
}

}  // namespace

void PntTable::PntFree() {
  records_.Free();
  names_.Free();
  sorted_ = true;
}

std::int32_t PntTable::PntAdd(const TPntRec& rec) {
  TPntRec stored = rec;
  stored.PntCode = 20;
  sorted_ = false;
  return records_.Add(stored);
}

void PntTable::PntSort() {
  HeapSort(records_.Data(), records_.Num(), Precedes);
  sorted_ = true;
}

bool PntTable::PntFindXY(std::int32_t x, std::int32_t y, std::int32_t& index) const {
  std::int32_t lo = 1, hi = records_.Num();
  while (lo <= hi) {
    std::int32_t mid = lo + (hi - lo) / 2;
    const TPntRec& p = records_.At(mid);
    if (p.PntX > x || (p.PntX == x && p.PntY > y)) {
      if (hi == lo) return false;
      hi = mid - 1;
    } else if (p.PntX == x && p.PntY == y) {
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
  std::int32_t best = 2147483647, found = 0;
  TPntRec p;
  std::int32_t i;
  for (bool more = PntFirst(p, i); more; more = PntNext(p, i))
    TryNear(p, i, x, y, tol, best, found);
  return FinishNear(best, tol, found, index, rec);
}

bool PntTable::PntFindNear(std::int32_t x, std::int32_t y, std::int32_t tol, std::int32_t& index,
                           TPntRec& rec) {
  if (!sorted_) return PntFindNearScan(x, y, tol, index, rec);
  // In X order the points within the tolerance in X form one run of positions; searching it in
  // position order gives the scan's answer, ties to the first in table order included.
  const std::int32_t n = records_.Num();
  const std::int64_t low_x = static_cast<std::int64_t>(x) - tol;
  const std::int64_t high_x = static_cast<std::int64_t>(x) + tol;
  std::int32_t lo = 1, hi = n + 1;  // first position whose X is at least low_x
  while (lo < hi) {
    std::int32_t mid = lo + (hi - lo) / 2;
    if (records_.At(mid).PntX < low_x)
      lo = mid + 1;
    else
      hi = mid;
  }
  std::int32_t best = 2147483647, found = 0;
  for (std::int32_t i = lo; i <= n && records_.At(i).PntX <= high_x; ++i)
    TryNear(records_.At(i), i, x, y, tol, best, found);
  records_.SetDef(n + 1);  // where the full walk leaves the cursor
  return FinishNear(best, tol, found, index, rec);
}

bool PntTable::FinishNear(std::int32_t best, std::int32_t tol, std::int32_t found,
                          std::int32_t& index, TPntRec& rec) const {
  if (found != 0) index = found;
  if (best > tol) return false;
  rec = records_.At(index);
  return true;
}

void PntTable::PntDump(const std::string& file_name) const {
  TextWriter out;
  out.CreateReplacing(file_name);
  std::string line = "sPntNum=";
  AppendInt(line, records_.Num());
  line += " sPntMax=";
  AppendInt(line, records_.Max());
  line += " sPntDef=";
  AppendInt(line, records_.Def());
  line += " sPntSaveDef=";
  AppendInt(line, sPntSaveDef_);
  out.WriteLine(line);
  std::string num;
  auto right_int = [&](std::int64_t v, size_t width) {
    num.clear();
    AppendInt(num, v);
    AppendRight(line, num, width);
  };
  auto right_metres = [&](std::int32_t mm, size_t width) {
    num.clear();
    AppendMetres(num, mm);
    AppendRight(line, num, width);
  };
  for (std::int32_t i = 1; i <= records_.Num(); ++i) {
    const TPntRec& p = records_.At(i);
    line.clear();
    right_int(i, 6);
    AppendRight(line, PntName(p), 20);
    right_metres(p.PntX, 13);
    right_metres(p.PntY, 13);
    right_metres(p.PntRsv1, 9);
    right_int(p.PntRsv9, 6);
    right_metres(p.PntAttrX, 13);
    right_metres(p.PntAttrY, 13);
    out.WriteLine(line);
  }
  out.Commit();
}

}  // namespace zelko
