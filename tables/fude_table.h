// The parcel table: every parcel of one run with its oaza and koaza codes, lot number, bounding
// box and run of vertices in one shared vertex list. One table per process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

void FudeInit();
void FudeFree();
bool FudeAdd(TFudeRec& rec, std::int32_t oaza, std::int16_t oaza_sub, std::int32_t koaza,
             std::int16_t koaza_sub, std::string_view lot_no, std::int32_t& index);
bool FudeFirst(TFudeRec& rec, std::int32_t& index);
bool FudeNext(TFudeRec& rec, std::int32_t& index);
bool FudeGet(std::int32_t index, TFudeRec& rec);
bool FudeAddVtx(std::int32_t fude_inx_pos, const TFudeVtx& vtx, std::int32_t& vtx_index);
bool VtxFirst(std::int32_t fude_inx_pos, TFudeVtx& vtx, std::int32_t& vtx_index);
bool VtxNext(std::int32_t fude_inx_pos, TFudeVtx& vtx, std::int32_t& vtx_index);
bool FudeNameAdd(std::string_view name, std::int32_t& pos, std::int16_t& len);
void FudeLotNo(const TFudeRec& rec, std::string& lot_no);
// The lot number's bytes in the pool, valid until the pool next grows.
std::string_view FudeLotNoView(const TFudeRec& rec);

struct FudeTableState {
  std::int32_t sFudeNum, sFudeMax, sFudeDef, sVtxNum, sVtxMax, sVtxDef, sFudeNameNum, sFudeNameMax;
};
FudeTableState FudeState();

}  // namespace zelko
