#include "tables/pnt_table.h"

#include "mapinfo/mif_utils.h"
#include "platform/growable_array.h"
#include "platform/text_writer.h"
#include "tables/name_pool.h"

namespace zelko {
namespace {

constexpr std::int32_t kStep = 1000;

std::int32_t sPntNum = 0;
std::int32_t sPntMax = 0;
std::int32_t sPntDef = 0;
std::int32_t sPntSaveDef = 0;
GrowableArray<TPntRec> records;  // position 0 unused: a point's index is its position
NamePool names;
// Whether PntSort has run since the last PntAdd; the near search relies on the order when so.
bool sorted = true;

bool Precedes(const TPntRec& a, const TPntRec& b) {
  return a.PntX < b.PntX || (a.PntX == b.PntX && a.PntY < b.PntY);
}

void SiftDown(std::int32_t k, std::int32_t r) {
  TPntRec t = records[k];
  std::int32_t j = 2 * k;
  while (j <= r) {
    if (j < r && Precedes(records[j], records[j + 1])) ++j;
    if (!Precedes(t, records[j])) break;
    records[k] = records[j];
    k = j;
    j = 2 * k;
  }
  records[k] = t;
}

std::int64_t Abs64(std::int64_t v) {
  return v < 0 ? -v : v;
}

// One step of the near search: the square test, then the rounded distance.
inline void TryNear(std::int32_t i, std::int32_t x, std::int32_t y, std::int32_t tol,
                    std::int32_t& best, std::int32_t& index) {
  const TPntRec& p = records[i];
  std::int64_t dx = static_cast<std::int64_t>(p.PntX) - x;
  std::int64_t dy = static_cast<std::int64_t>(p.PntY) - y;
  if (Abs64(dx) > tol || Abs64(dy) > tol) return;
  std::int32_t d = RoundedDistance(dx, dy);
  if (d < best) {
    best = d;
    index = i;
  }
}

bool FinishNear(std::int32_t best, std::int32_t tol, std::int32_t found, std::int32_t& index,
                TPntRec& rec) {
  if (found != 0) index = found;
  if (best > tol) return false;
  rec = records[index];
  return true;
}

}  // namespace

void PntInit() {
  PntFree();
}

void PntFree() {
  if (sPntMax > 0) records.Release();
  sPntMax = 0;
  sPntNum = 0;
  names.Free();
  sorted = true;
}

bool PntNameAdd(std::string_view name, std::int32_t& pos, std::int16_t& len) {
  names.Add(name, pos, len);
  return true;
}

bool PntAdd(const TPntRec& rec, std::int32_t& index) {
  ++sPntNum;
  if (sPntNum > sPntMax) {
    sPntMax += kStep;
    records.Resize(static_cast<size_t>(sPntMax) + 1);
  }
  index = sPntNum;
  records[sPntNum] = rec;
  records[sPntNum].PntCode = 20;
  sorted = false;
  return true;
}

bool PntFirst(TPntRec& rec, std::int32_t& index) {
  sPntDef = 0;
  return PntNext(rec, index);
}

bool PntNext(TPntRec& rec, std::int32_t& index) {
  ++sPntDef;
  if (sPntDef > sPntNum) return false;
  index = sPntDef;
  rec = records[sPntDef];
  return true;
}

bool PntGet(std::int32_t index, TPntRec& rec) {
  if (index < 1 || index > sPntNum) return false;
  rec = records[index];
  return true;
}

bool PntSort() {
  std::int32_t n = sPntNum;
  std::int32_t l = n / 2 + 1;
  std::int32_t r = n;
  while (l > 1) SiftDown(--l, r);
  while (r > 1) {
    TPntRec t = records[1];
    records[1] = records[r];
    records[r] = t;
    SiftDown(1, --r);
  }
  sorted = true;
  return true;
}

bool PntFindXY(std::int32_t x, std::int32_t y, std::int32_t& index) {
  std::int32_t lo = 1, hi = sPntNum;
  while (lo <= hi) {
    std::int32_t mid = lo + (hi - lo) / 2;
    const TPntRec& p = records[mid];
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

bool PntFindNearScan(std::int32_t x, std::int32_t y, std::int32_t tol, std::int32_t& index,
                     TPntRec& rec) {
  std::int32_t best = 2147483647, found = 0;
  TPntRec p;
  std::int32_t i;
  for (bool more = PntFirst(p, i); more; more = PntNext(p, i)) TryNear(i, x, y, tol, best, found);
  return FinishNear(best, tol, found, index, rec);
}

bool PntFindNear(std::int32_t x, std::int32_t y, std::int32_t tol, std::int32_t& index,
                 TPntRec& rec) {
  if (!sorted) return PntFindNearScan(x, y, tol, index, rec);
  // In X order the points within the tolerance in X form one run of positions; searching it in
  // position order gives the scan's answer, ties to the first in table order included.
  const std::int64_t low_x = static_cast<std::int64_t>(x) - tol;
  const std::int64_t high_x = static_cast<std::int64_t>(x) + tol;
  std::int32_t lo = 1, hi = sPntNum + 1;  // first position whose X is at least low_x
  while (lo < hi) {
    std::int32_t mid = lo + (hi - lo) / 2;
    if (records[mid].PntX < low_x)
      lo = mid + 1;
    else
      hi = mid;
  }
  std::int32_t best = 2147483647, found = 0;
  for (std::int32_t i = lo; i <= sPntNum && records[i].PntX <= high_x; ++i)
    TryNear(i, x, y, tol, best, found);
  sPntDef = sPntNum + 1;  // where the full walk leaves the cursor
  return FinishNear(best, tol, found, index, rec);
}

void PntName(const TPntRec& rec, std::string& name) {
  name.assign(PntNameView(rec));
}

std::string_view PntNameView(const TPntRec& rec) {
  return names.Get(rec.PntNamePos, rec.PntNameLen);
}

void PntDump(const std::string& file_name) {
  TextWriter out;
  out.Create(file_name);
  std::string line = "sPntNum=";
  AppendInt(line, sPntNum);
  line += " sPntMax=";
  AppendInt(line, sPntMax);
  line += " sPntDef=";
  AppendInt(line, sPntDef);
  line += " sPntSaveDef=";
  AppendInt(line, sPntSaveDef);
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
  for (std::int32_t i = 1; i <= sPntNum; ++i) {
    const TPntRec& p = records[i];
    line.clear();
    right_int(i, 6);
    AppendRight(line, PntNameView(p), 20);
    right_metres(p.PntX, 13);
    right_metres(p.PntY, 13);
    right_metres(p.PntRsv1, 9);
    right_int(p.PntRsv9, 6);
    right_metres(p.PntAttrX, 13);
    right_metres(p.PntAttrY, 13);
    out.WriteLine(line);
  }
  out.Close();
}

PntTableState PntState() {
  return {sPntNum, sPntMax, sPntDef, sPntSaveDef, names.num(), names.max()};
}

}  // namespace zelko
