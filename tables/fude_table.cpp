/*
 * Keeps each parcel's vertices as one run in a list shared by all parcels, recorded only as first
 * index and count. A parcel is therefore added first and its vertices directly after it; adding to
 * an earlier parcel once another has vertices would break both runs. Ring starts share one
 * ascending list too, and are found for a parcel by searching within its run.
 */
#include "tables/fude_table.h"

#include <algorithm>

#include "platform/errors.h"

namespace zelko {

void FudeTable::CheckInTable(std::int32_t fude_inx_pos) const {
  if (fude_inx_pos > parcels_.Num() || fude_inx_pos < 1) throw ZelkoError("FudeInxPosがおかしい");
}

std::int32_t FudeTable::FudeAdd(TFudeRec& rec, std::int32_t oaza, std::int32_t koaza,
                                std::string_view lot_no) {
  std::int32_t pos;
  std::int16_t len;
  FudeNameAdd(CutName(lot_no), pos, len);
  rec.FudeOaza = oaza;
  rec.FudeKoaza = koaza;
  rec.FudeNamePos = pos;
  rec.FudeNameLen = len;
  rec.FudeVtxFirst = 0;
  rec.FudeVtxCount = 0;
  rec.FudeLastRing = 0;
  return parcels_.Add(rec);
}

bool FudeTable::FudeAddVtx(std::int32_t fude_inx_pos, const TFudeVtx& vtx,
                           std::int32_t& vtx_index) {
  if (fude_inx_pos < 1 || fude_inx_pos > parcels_.Num()) return false;
  vtx_index = vertices_.Add(vtx);
  TFudeRec& p = parcels_.At(fude_inx_pos);
  // The first vertex fixes where the run begins and opens the first ring.
  if (p.FudeVtxCount == 0) p.FudeVtxFirst = p.FudeLastRing = vtx_index;
  // A pending ring waits for its own parcel's next vertex. If that is the parcel's first vertex,
  // nothing goes to later_rings_, since FudeRingStarts supplies that start itself.
  if (ring_pending_ == fude_inx_pos) {
    p.FudeLastRing = vtx_index;
    ring_pending_ = 0;
    if (vtx_index != p.FudeVtxFirst) later_rings_.push_back(vtx_index);
  }
  ++p.FudeVtxCount;
  return true;
}

bool FudeTable::VtxFirst(std::int32_t fude_inx_pos, TFudeVtx& vtx, std::int32_t& vtx_index) {
  sVtxDef_ = 0;
  return VtxNext(fude_inx_pos, vtx, vtx_index);
}

bool FudeTable::VtxNext(std::int32_t fude_inx_pos, TFudeVtx& vtx, std::int32_t& vtx_index) {
  CheckInTable(fude_inx_pos);
  ++sVtxDef_;
  const TFudeRec& p = parcels_.At(fude_inx_pos);
  if (p.FudeVtxCount < sVtxDef_) return false;
  // The cursor counts from 1: with the run starting at 11, cursor 3 reads vertex 13.
  vtx_index = p.FudeVtxFirst + sVtxDef_ - 1;
  vtx = vertices_.At(vtx_index);
  return true;
}

void FudeTable::FudeRingStarts(const TFudeRec& rec, std::vector<std::int32_t>& starts) const {
  starts.clear();
  if (rec.FudeVtxCount <= 0) return;
  starts.push_back(rec.FudeVtxFirst);
  const std::int32_t end = rec.FudeVtxFirst + rec.FudeVtxCount;
  // Vertex indexes only grow, so later_rings_ is sorted and can be searched by halves. A run of 9
  // from 11 ends before 20: of the entries 15 and 20 it takes 15, and 20 belongs to a later
  // parcel.
  for (auto it = std::upper_bound(later_rings_.begin(), later_rings_.end(), rec.FudeVtxFirst);
       it != later_rings_.end() && *it < end; ++it)
    starts.push_back(*it);
}

std::int32_t FudeTable::FudeCornerCount(const TFudeRec& rec) const {
  TFudeVtx first, last;
  // Only the last ring's closing vertex is dropped; closing vertices of earlier rings still count.
  const bool closed = rec.FudeVtxCount > 0 && VtxGet(rec.FudeLastRing, first) &&
                      VtxGet(rec.FudeVtxFirst + rec.FudeVtxCount - 1, last) &&
                      first.VtxX == last.VtxX && first.VtxY == last.VtxY;
  return closed ? rec.FudeVtxCount - 1 : rec.FudeVtxCount;
}

std::vector<bool> FudeTable::FudeUsedPoints(std::int32_t point_count) const {
  std::vector<bool> used(static_cast<size_t>(point_count) + 1, false);
  for (std::int32_t v = 1; v <= VtxCount(); ++v) {
    TFudeVtx vtx;
    // Skips unjoined vertices (0) and indexes beyond the caller's count, which would fall outside
    // `used`.
    if (VtxGet(v, vtx) && vtx.VtxPnt > 0 && vtx.VtxPnt <= point_count)
      used[static_cast<size_t>(vtx.VtxPnt)] = true;
  }
  return used;
}

}  // namespace zelko
