// The control-point table: every control point of one run, in file order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/name_pool.h"
#include "tables/record_table.h"

namespace zelko {

struct TTcpRec {
  std::int32_t TcpNamePos = 0;
  std::int16_t TcpNameLen = 0;
  std::int32_t TcpX = 0;
  std::int32_t TcpY = 0;
  std::int32_t TcpRsv1 = 0;
  std::uint8_t TcpRsv2 = 0;
  std::uint8_t TcpRsv3 = 0;
  char TcpRsv4 = ' ';
  std::uint8_t TcpRsv5 = 0;
  std::int16_t TcpRsv6 = 0;
  std::uint8_t TcpRsv7 = 0;
  std::int32_t TcpRsv8 = 0;
  std::int32_t TcpRsv9 = 0;
  std::int16_t TcpCode = 0;
};

class TcpTable {
 public:
  // Stores a copy of `rec` with its name (cut to 255 bytes) and TcpCode 20; `rec` itself is
  // left as it was. Returns the index. Throws std::bad_alloc.
  std::int32_t TcpAdd(const TTcpRec& rec, std::string_view name);
  bool TcpFirst(TTcpRec& rec, std::int32_t& index) { return records_.First(rec, index); }
  bool TcpNext(TTcpRec& rec, std::int32_t& index) { return records_.Next(rec, index); }

  void TcpNameAdd(std::string_view name, std::int32_t& pos, std::int16_t& len) {
    names_.Add(name, pos, len);
  }
  // The name's bytes in the pool, valid until the pool next grows.
  std::string_view TcpName(const TTcpRec& rec) const {
    return names_.Get(rec.TcpNamePos, rec.TcpNameLen);
  }

  std::int32_t TcpCount() const { return records_.Num(); }
  // Control point `index` (1 to TcpCount()), and its move to another position.
  bool TcpGet(std::int32_t index, TTcpRec& rec) const { return records_.Get(index, rec); }
  void TcpMove(std::int32_t index, std::int32_t x, std::int32_t y) {
    records_.At(index).TcpX = x;
    records_.At(index).TcpY = y;
  }

 private:
  static constexpr std::int32_t kStep = 1000;

  RecordTable<TTcpRec> records_{kStep};
  NamePool names_;
};

}  // namespace zelko
