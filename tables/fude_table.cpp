#include "tables/fude_table.h"

#include "mapinfo/mif_utils.h"
#include "platform/front_end.h"
#include "platform/growable_array.h"
#include "tables/name_pool.h"

namespace zelko {
namespace {

constexpr std::int32_t kStep = 1000;

std::int32_t sFudeNum = 0;
std::int32_t sFudeMax = 0;
std::int32_t sFudeDef = 0;
std::int32_t sVtxNum = 0;
std::int32_t sVtxMax = 0;
std::int32_t sVtxDef = 0;
GrowableArray<TFudeRec> parcels;   // parcel i at element i - 1
GrowableArray<TFudeVtx> vertices;  // vertex j at element j - 1
NamePool names;

TFudeRec& Parcel(std::int32_t index) {
  return parcels[static_cast<size_t>(index) - 1];
}

// Indexes outside the table: the message box of a caller's fault, and no vertex.
bool OutsideTable(std::int32_t fude_inx_pos) {
  if (fude_inx_pos <= sFudeNum && fude_inx_pos >= 1) return false;
  CurrentFrontEnd().MessageBox("FudeInxPosがおかしい");
  return true;
}

}  // namespace

void FudeInit() {
  FudeFree();
}

void FudeFree() {
  if (sFudeMax > 0) parcels.Release();
  sFudeMax = 0;
  sFudeNum = 0;
  if (sVtxMax > 0) vertices.Release();
  sVtxMax = 0;
  sVtxNum = 0;
  names.Free();
}

bool FudeAdd(TFudeRec& rec, std::int32_t oaza, std::int16_t oaza_sub, std::int32_t koaza,
             std::int16_t koaza_sub, std::string_view lot_no, std::int32_t& index) {
  ++sFudeNum;
  if (sFudeNum > sFudeMax) {
    sFudeMax += kStep;
    parcels.Resize(static_cast<size_t>(sFudeMax));
  }
  index = sFudeNum;
  std::int32_t pos;
  std::int16_t len;
  FudeNameAdd(CutName(lot_no), pos, len);
  rec.FudeOaza = oaza;
  rec.FudeOazaSub = oaza_sub;
  rec.FudeKoaza = koaza;
  rec.FudeKoazaSub = koaza_sub;
  rec.FudeNamePos = pos;
  rec.FudeNameLen = len;
  rec.FudeVtxFirst = 0;
  rec.FudeVtxCount = 0;
  rec.FudeMinX = 2147483647;
  rec.FudeMinY = 2147483647;
  rec.FudeMaxX = -2147483647;
  rec.FudeMaxY = -2147483647;
  rec.FudeRsv15 = 0;
  rec.FudeRsv17 = 0;
  rec.FudeRsv22 = 0;
  Parcel(index) = rec;
  return true;
}

bool FudeFirst(TFudeRec& rec, std::int32_t& index) {
  sFudeDef = 0;
  return FudeNext(rec, index);
}

bool FudeNext(TFudeRec& rec, std::int32_t& index) {
  ++sFudeDef;
  if (sFudeDef > sFudeNum) return false;
  index = sFudeDef;
  rec = Parcel(sFudeDef);
  return true;
}

bool FudeGet(std::int32_t index, TFudeRec& rec) {
  if (index < 1 || index > sFudeNum) return false;
  rec = Parcel(index);
  return true;
}

bool FudeAddVtx(std::int32_t fude_inx_pos, const TFudeVtx& vtx, std::int32_t& vtx_index) {
  if (fude_inx_pos < 1 || fude_inx_pos > sFudeNum) return false;
  ++sVtxNum;
  if (sVtxNum > sVtxMax) {
    sVtxMax += kStep;
    vertices.Resize(static_cast<size_t>(sVtxMax));
  }
  vtx_index = sVtxNum;
  vertices[static_cast<size_t>(sVtxNum) - 1] = vtx;
  TFudeRec& p = Parcel(fude_inx_pos);
  if (p.FudeVtxCount == 0) p.FudeVtxFirst = sVtxNum;
  ++p.FudeVtxCount;
  p.FudeMinX = IntMin(p.FudeMinX, vtx.VtxX);
  p.FudeMinY = IntMin(p.FudeMinY, vtx.VtxY);
  p.FudeMaxX = IntMax(p.FudeMaxX, vtx.VtxX);
  p.FudeMaxY = IntMax(p.FudeMaxY, vtx.VtxY);
  return true;
}

bool VtxFirst(std::int32_t fude_inx_pos, TFudeVtx& vtx, std::int32_t& vtx_index) {
  sVtxDef = 0;
  return VtxNext(fude_inx_pos, vtx, vtx_index);
}

bool VtxNext(std::int32_t fude_inx_pos, TFudeVtx& vtx, std::int32_t& vtx_index) {
  if (OutsideTable(fude_inx_pos)) return false;
  ++sVtxDef;
  const TFudeRec& p = Parcel(fude_inx_pos);
  if (p.FudeVtxCount < sVtxDef) return false;
  vtx_index = p.FudeVtxFirst + sVtxDef - 1;
  vtx = vertices[static_cast<size_t>(vtx_index) - 1];
  return true;
}

bool FudeNameAdd(std::string_view name, std::int32_t& pos, std::int16_t& len) {
  names.Add(name, pos, len);
  return true;
}

void FudeLotNo(const TFudeRec& rec, std::string& lot_no) {
  lot_no.assign(FudeLotNoView(rec));
}

std::string_view FudeLotNoView(const TFudeRec& rec) {
  return names.Get(rec.FudeNamePos, rec.FudeNameLen);
}

FudeTableState FudeState() {
  return {sFudeNum, sFudeMax, sFudeDef, sVtxNum, sVtxMax, sVtxDef, names.num(), names.max()};
}

}  // namespace zelko
