#include "tables/tcp_table.h"

#include "platform/growable_array.h"
#include "tables/name_pool.h"

namespace zelko {
namespace {

constexpr std::int32_t kStep = 1000;

std::int32_t sTcpNum = 0;
std::int32_t sTcpMax = 0;
std::int32_t sTcpDef = 0;
GrowableArray<TTcpRec> records;  // record i at element i - 1
NamePool names;

}  // namespace

void TcpInit() {
  TcpFree();
}

void TcpFree() {
  if (sTcpMax > 0) records.Release();
  sTcpMax = 0;
  sTcpNum = 0;
  names.Free();
}

bool TcpAdd(const TTcpRec& rec, std::string_view name, std::int32_t& index) {
  ++sTcpNum;
  if (sTcpNum > sTcpMax) {
    sTcpMax += kStep;
    records.Resize(static_cast<size_t>(sTcpMax));
  }
  index = sTcpNum;
  TTcpRec stored = rec;
  TcpNameAdd(CutName(name), stored.TcpNamePos, stored.TcpNameLen);
  stored.TcpCode = 20;
  records[static_cast<size_t>(index) - 1] = stored;
  return true;
}

bool TcpFirst(TTcpRec& rec, std::int32_t& index) {
  sTcpDef = 0;
  return TcpNext(rec, index);
}

bool TcpNext(TTcpRec& rec, std::int32_t& index) {
  ++sTcpDef;
  if (sTcpDef > sTcpNum) return false;
  index = sTcpDef;
  rec = records[static_cast<size_t>(sTcpDef) - 1];
  return true;
}

bool TcpNameAdd(std::string_view name, std::int32_t& pos, std::int16_t& len) {
  names.Add(name, pos, len);
  return true;
}

void TcpName(const TTcpRec& rec, std::string& name) {
  name.assign(TcpNameView(rec));
}

std::string_view TcpNameView(const TTcpRec& rec) {
  return names.Get(rec.TcpNamePos, rec.TcpNameLen);
}

TcpTableState TcpState() {
  return {sTcpNum, sTcpMax, sTcpDef, names.num(), names.max()};
}

}  // namespace zelko
