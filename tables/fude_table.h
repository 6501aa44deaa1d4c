// The parcel table: every parcel of one run with its oaza and koaza codes, lot number, bounding
// box and run of vertices in one shared vertex list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/run_observer.h"
#include "tables/name_pool.h"
#include "tables/record_table.h"

namespace zelko {

struct ShortText {
  std::uint8_t len = 0;
  char text[6] = {};
};

struct TFudeRec {
  std::int32_t FudeOaza = 0;
  std::int16_t FudeOazaSub = 0;
  std::int32_t FudeKoaza = 0;
  std::int16_t FudeKoazaSub = 0;
  std::int32_t FudeNamePos = 0;
  std::int16_t FudeNameLen = 0;
  std::int32_t FudeVtxFirst = 0;
  // 32 bits wide: a surveyed outline may have more corners than a 16-bit count holds.
  std::int32_t FudeVtxCount = 0;
  // The first vertex of the parcel's last ring (the last polygon that gave it a vertex): the
  // parcel's last vertex closes that ring only when it lies on the same position.
  std::int32_t FudeLastRing = 0;
  std::int32_t FudeMinX = 0;
  std::int32_t FudeMinY = 0;
  std::int32_t FudeMaxX = 0;
  std::int32_t FudeMaxY = 0;
  std::int32_t FudeRsv1 = 0;
  std::int32_t FudeRsv2 = 0;
  std::int32_t FudeRsv3 = 0;
  std::int16_t FudeRsv4 = 0;
  char FudeRsv5 = ' ';
  char FudeRsv6 = ' ';
  std::uint8_t FudeRsv7 = 0;
  std::uint8_t FudeRsv8 = 0;
  std::uint8_t FudeRsv9 = 0;
  std::uint8_t FudeRsv10 = 0;
  ShortText FudeRsv11;
  ShortText FudeRsv12;
  ShortText FudeRsv13;
  ShortText FudeRsv14;
  std::int32_t FudeRsv15 = 0;
  std::int32_t FudeRsv16 = 0;
  std::int16_t FudeRsv17 = 0;
  std::int32_t FudeRsv18 = 0;
  std::int32_t FudeRsv19 = 0;
  std::int16_t FudeRsv20 = 0;
  std::int16_t FudeRsv21 = 0;
  std::int32_t FudeRsv22 = 0;
};

struct TFudeVtx {
  std::int32_t VtxPnt = 0;
  std::int16_t VtxCode = 0;
  std::int32_t VtxX = 0;
  std::int32_t VtxY = 0;
};

class FudeTable {
 public:
  // `observer` shows the message of a walk asked for a parcel that is not in the table.
  explicit FudeTable(RunObserver& observer) : observer_(observer) {}

  // Both empty the table and release its storage; the cursors carry over.
  void FudeInit() { FudeFree(); }
  void FudeFree();

  // Adds a parcel without vertices: its lot number (cut to 255 bytes) goes to the name pool,
  // and `rec` gets the codes, the name's place, no vertices and an empty box before a copy of
  // it is stored. Returns the parcel's index. Throws std::bad_alloc.
  std::int32_t FudeAdd(TFudeRec& rec, std::int32_t oaza, std::int16_t oaza_sub, std::int32_t koaza,
                       std::int16_t koaza_sub, std::string_view lot_no);
  bool FudeFirst(TFudeRec& rec, std::int32_t& index) { return parcels_.First(rec, index); }
  bool FudeNext(TFudeRec& rec, std::int32_t& index) { return parcels_.Next(rec, index); }
  bool FudeGet(std::int32_t index, TFudeRec& rec) const { return parcels_.Get(index, rec); }

  // Appends a vertex to parcel `fude_inx_pos` (in practice the one added last), widening its
  // box. False, with nothing stored, for an index outside the table.
  bool FudeAddVtx(std::int32_t fude_inx_pos, const TFudeVtx& vtx, std::int32_t& vtx_index);
  // The next vertex added to parcel `fude_inx_pos` starts a new ring (a further polygon of its
  // region). Its first vertex starts the first ring without this.
  void FudeStartRing(std::int32_t fude_inx_pos) { ring_pending_ = fude_inx_pos; }
  // Vertex `vtx_index` of the shared list, 1 to VtxCount(); no cursor moves.
  bool VtxGet(std::int32_t vtx_index, TFudeVtx& vtx) const { return vertices_.Get(vtx_index, vtx); }
  // The walk over one parcel's vertices; it must start with VtxFirst for the parcel it walks.
  // An index outside the table shows "FudeInxPosがおかしい" and gives false without moving the
  // cursor.
  bool VtxFirst(std::int32_t fude_inx_pos, TFudeVtx& vtx, std::int32_t& vtx_index);
  bool VtxNext(std::int32_t fude_inx_pos, TFudeVtx& vtx, std::int32_t& vtx_index);

  void FudeNameAdd(std::string_view name, std::int32_t& pos, std::int16_t& len) {
    names_.Add(name, pos, len);
  }
  // The lot number's bytes in the pool, valid until the pool next grows.
  std::string_view FudeLotNo(const TFudeRec& rec) const {
    return names_.Get(rec.FudeNamePos, rec.FudeNameLen);
  }

  std::int32_t FudeCount() const { return parcels_.Num(); }
  std::int32_t VtxCount() const { return vertices_.Num(); }

 private:
  static constexpr std::int32_t kStep = 1000;

  // Indexes outside the table: the message box of a caller's fault, and no vertex.
  bool OutsideTable(std::int32_t fude_inx_pos);

  RunObserver& observer_;
  RecordTable<TFudeRec> parcels_{kStep};
  RecordTable<TFudeVtx> vertices_{kStep};
  NamePool names_;
  std::int32_t sVtxDef_ = 0;       // counts within the parcel being walked
  std::int32_t ring_pending_ = 0;  // the parcel whose next vertex starts a ring
};

}  // namespace zelko
