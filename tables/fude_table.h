// The parcel table: every parcel of one run with its oaza and koaza codes, lot number and run of
// vertices in one shared vertex list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/name_pool.h"
#include "tables/record_table.h"

namespace zelko {

// A parcel as the run uses it. The records it was designed with carried a bounding box, sub
// codes and reserved fields as well; nothing reads them, and at a city's size they were most
// of the table's memory.
struct TFudeRec {
  std::int32_t FudeOaza = 0;
  std::int32_t FudeKoaza = 0;
  std::int32_t FudeNamePos = 0;
  std::int16_t FudeNameLen = 0;
  std::int32_t FudeVtxFirst = 0;
  // 32 bits wide: a surveyed outline may have more corners than a 16-bit count holds.
  std::int32_t FudeVtxCount = 0;
  // The first vertex of the parcel's last ring (the last polygon that gave it a vertex): the
  // parcel's last vertex closes that ring only when it lies on the same position.
  std::int32_t FudeLastRing = 0;
};

// A parcel vertex: its position and the boundary point joined to it (0: none).
struct TFudeVtx {
  std::int32_t VtxPnt = 0;
  std::int32_t VtxX = 0;
  std::int32_t VtxY = 0;
};

class FudeTable {
 public:

  // Threads: the const members may be called from several threads at once while no thread
  // changes the table (the SIMA writer and the area table read it side by side). Everything
  // else, the walks (FudeFirst, VtxNext ...) among it, belongs to one thread at a time.

  // Adds a parcel without vertices: its lot number (cut to 255 bytes) goes to the name pool,
  // and `rec` gets the codes, the name's place and no vertices before a copy of it is stored.
  // Returns the parcel's index. Throws std::bad_alloc.
  std::int32_t FudeAdd(TFudeRec& rec, std::int32_t oaza, std::int32_t koaza,
                       std::string_view lot_no);
  bool FudeFirst(TFudeRec& rec, std::int32_t& index) { return parcels_.First(rec, index); }
  bool FudeNext(TFudeRec& rec, std::int32_t& index) { return parcels_.Next(rec, index); }
  bool FudeGet(std::int32_t index, TFudeRec& rec) const { return parcels_.Get(index, rec); }

  // Appends a vertex to parcel `fude_inx_pos` (in practice the one added last). False, with
  // nothing stored, for an index outside the table.
  bool FudeAddVtx(std::int32_t fude_inx_pos, const TFudeVtx& vtx, std::int32_t& vtx_index);
  // Room for `count` vertices in all before they are added: a block sized once is never copied
  // as it grows. Room that is never filled takes address space only, not memory.
  void VtxReserve(std::int32_t count) { vertices_.ReserveRoom(count); }
  // The same for parcels, with `name_bytes` further bytes of their lot numbers.
  void FudeReserve(std::int32_t count, size_t name_bytes) {
    parcels_.ReserveRoom(count);
    names_.Reserve(name_bytes);
  }
  // The next vertex added to parcel `fude_inx_pos` starts a new ring (a further polygon of its
  // region). Its first vertex starts the first ring without this.
  void FudeStartRing(std::int32_t fude_inx_pos) { ring_pending_ = fude_inx_pos; }
  // Where each ring of the parcel starts (vertex indexes, in order; the first is its first
  // vertex), into `starts`.
  void FudeRingStarts(const TFudeRec& rec, std::vector<std::int32_t>& starts) const;
  // Vertex `vtx_index` of the shared list, 1 to VtxCount(); no cursor moves.
  bool VtxGet(std::int32_t vtx_index, TFudeVtx& vtx) const { return vertices_.Get(vtx_index, vtx); }
  // Moves vertex `vtx_index` (1 to VtxCount(), unchecked) to another position.
  void VtxMove(std::int32_t vtx_index, std::int32_t x, std::int32_t y) {
    vertices_.At(vtx_index).VtxX = x;
    vertices_.At(vtx_index).VtxY = y;
  }
  // Joins vertex `vtx_index` (1 to VtxCount(), unchecked) to boundary point `pnt`.
  void VtxSetPnt(std::int32_t vtx_index, std::int32_t pnt) { vertices_.At(vtx_index).VtxPnt = pnt; }
  // The walk over one parcel's vertices; it must start with VtxFirst for the parcel it walks.
  // An index outside the table is a fault of the caller: it throws ZelkoError
  // "FudeInxPosがおかしい", and the cursor stays where it was.
  bool VtxFirst(std::int32_t fude_inx_pos, TFudeVtx& vtx, std::int32_t& vtx_index);
  bool VtxNext(std::int32_t fude_inx_pos, TFudeVtx& vtx, std::int32_t& vtx_index);

  void FudeNameAdd(std::string_view name, std::int32_t& pos, std::int16_t& len) {
    names_.Add(name, pos, len);
  }
  // By boundary point index (1 to `point_count`; element 0 unused), whether a vertex is joined
  // to it.
  std::vector<bool> FudeUsedPoints(std::int32_t point_count) const;
  // The corners its SIMA block lists: the vertices, less the last where it repeats the first
  // of the last ring.
  std::int32_t FudeCornerCount(const TFudeRec& rec) const;
  // The lot number's bytes in the pool, valid until the pool next grows.
  std::string_view FudeLotNo(const TFudeRec& rec) const {
    return names_.Get(rec.FudeNamePos, rec.FudeNameLen);
  }

  std::int32_t FudeCount() const { return parcels_.Num(); }
  std::int32_t VtxCount() const { return vertices_.Num(); }

 private:
  static constexpr std::int32_t kStep = 1000;

  // Throws for an index outside the table.
  void CheckInTable(std::int32_t fude_inx_pos) const;

  RecordTable<TFudeRec> parcels_{kStep};
  RecordTable<TFudeVtx> vertices_{kStep};
  NamePool names_;
  std::int32_t sVtxDef_ = 0;               // counts within the parcel being walked
  std::int32_t ring_pending_ = 0;          // the parcel whose next vertex starts a ring
  std::vector<std::int32_t> later_rings_;  // where each ring after a parcel's first starts
};

}  // namespace zelko
