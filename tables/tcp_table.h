// The control-point table: every control point of one run, in file order. One per process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

void TcpInit();
void TcpFree();
bool TcpAdd(const TTcpRec& rec, std::string_view name, std::int32_t& index);
bool TcpFirst(TTcpRec& rec, std::int32_t& index);
bool TcpNext(TTcpRec& rec, std::int32_t& index);
bool TcpNameAdd(std::string_view name, std::int32_t& pos, std::int16_t& len);
void TcpName(const TTcpRec& rec, std::string& name);
std::string_view TcpNameView(const TTcpRec& rec);

struct TcpTableState {
  std::int32_t sTcpNum, sTcpMax, sTcpDef, sTcpNameNum, sTcpNameMax;
};
TcpTableState TcpState();

}  // namespace zelko
