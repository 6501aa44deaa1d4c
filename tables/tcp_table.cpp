/*
 * Pools the name first, because the stored record carries its position and length.
 */
#include "tables/tcp_table.h"

namespace zelko {

std::int32_t TcpTable::TcpAdd(const TTcpRec& rec, std::string_view name) {
  TTcpRec stored = rec;
  TcpNameAdd(CutName(name), stored.TcpNamePos, stored.TcpNameLen);
  stored.TcpCode = 20;
  return records_.Add(stored);
}

}  // namespace zelko
