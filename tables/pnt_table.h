// The parcel-point table: every parcel-boundary point of one run, sorted by position for the
// exact and the near search. One table per process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelko {

struct TPntRec {
  std::int32_t PntNamePos = 0;
  std::int16_t PntNameLen = 0;
  std::int32_t PntX = 0;
  std::int32_t PntY = 0;
  std::int32_t PntRsv1 = 0;
  std::int16_t PntRsv2 = 0;
  char PntRsv3 = ' ';
  std::int16_t PntRsv4 = 0;
  std::int16_t PntRsv5 = 0;
  std::int16_t PntRsv6 = 0;
  std::int16_t PntRsv7 = 0;
  std::int32_t PntRsv8 = 0;
  std::int32_t PntRsv9 = 0;
  std::int32_t PntAttrX = 0;
  std::int32_t PntAttrY = 0;
  std::int16_t PntCode = 0;
};

void PntInit();
void PntFree();
bool PntNameAdd(std::string_view name, std::int32_t& pos, std::int16_t& len);
bool PntAdd(const TPntRec& rec, std::int32_t& index);
bool PntFirst(TPntRec& rec, std::int32_t& index);
bool PntNext(TPntRec& rec, std::int32_t& index);
bool PntGet(std::int32_t index, TPntRec& rec);
bool PntSort();
bool PntFindXY(std::int32_t x, std::int32_t y, std::int32_t& index);
bool PntFindNear(std::int32_t x, std::int32_t y, std::int32_t tol, std::int32_t& index,
                 TPntRec& rec);
void PntDump(const std::string& file_name);
void PntName(const TPntRec& rec, std::string& name);
// The name's bytes in the pool, valid until the pool next grows.
std::string_view PntNameView(const TPntRec& rec);

// The module counters, for the listing and for tests.
struct PntTableState {
  std::int32_t sPntNum, sPntMax, sPntDef, sPntSaveDef, sPntNameNum, sPntNameMax;
};
PntTableState PntState();

// The near search by a scan of the whole table, kept as the reference for the search over the
// sorted run of candidates that PntFindNear uses.
bool PntFindNearScan(std::int32_t x, std::int32_t y, std::int32_t tol, std::int32_t& index,
                     TPntRec& rec);

}  // namespace zelko
