#include "report/gpkg_rtree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/errors.h"

namespace zelko {
namespace {

// The module's layout: a node is a blob of a fixed size holding a 2-byte depth (the root's:
// the tree's height less one), a 2-byte count, then cells of an 8-byte id and the box as four
// 4-byte floats, all big-endian. Each leaf entry's id is listed in <rtree>_rowid with its leaf,
// each node but the root in <rtree>_parent with its parent; the root is node 1.
constexpr size_t kHeader = 4, kCell = 8 + 4 * 4;

void PutBigEndian(std::string& blob, size_t at, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, value >>= 8)
    blob[at + static_cast<size_t>(i)] = static_cast<char>(value & 0xFF);
}

// The float the module would store for `d`: rounded down for a minimum, up for a maximum, so
// that the box still holds the feature.
float Rounded(double d, bool up) {
  float f = static_cast<float>(d);
  if (up ? f < d : f > d) f = std::nextafter(f, up ? INFINITY : -INFINITY);
  return f;
}

struct Cell {
  std::int64_t id;  // a feature's fid, or a child node's number
  float box[4];     // min x, max x, min y, max y
};

void PutCell(std::string& blob, size_t at, const Cell& cell) {
  PutBigEndian(blob, at, static_cast<std::uint64_t>(cell.id), 8);
  for (int i = 0; i < 4; ++i)
    PutBigEndian(blob, at + 8 + 4 * static_cast<size_t>(i), std::bit_cast<std::uint32_t>(cell.box[i]),
                 4);
}

// The position of cell (x, y) of a 65536-square grid along the Hilbert curve.
std::uint64_t HilbertKey(std::uint32_t x, std::uint32_t y) {
  constexpr std::uint32_t kSide = 1u << 16;
  std::uint64_t key = 0;
  for (std::uint32_t s = kSide / 2; s > 0; s /= 2) {
    const std::uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
    key += static_cast<std::uint64_t>(s) * s * ((3 * rx) ^ ry);
    if (ry == 0) {
      if (rx == 1) {
        x = kSide - 1 - x;
        y = kSide - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return key;
}

}  // namespace

void FillRtree(SqliteDb& db, const std::string& rtree, std::vector<RtreeEntry> entries,
               RunObserver& observer) {
  if (entries.empty()) return;
  // The node size the module chose when it made the table (its empty root).
  size_t node_size = 0;
  {
    SqliteStatement size(db, "SELECT length(data) FROM \"" + rtree + "_node\" WHERE nodeno = 1");
    size.Step();
    node_size = static_cast<size_t>(size.ColumnInt(0));
  }
  const size_t fan = (node_size - kHeader) / kCell;
  if (fan < 2) throw IoError("R-tree の節が小さすぎます（" + std::to_string(node_size) + "）");

  GpkgEnvelope extent;
  for (const RtreeEntry& e : entries) extent.Add(e.box);
  const double width = std::max(extent.max_x - extent.min_x, 1e-9);
  const double height = std::max(extent.max_y - extent.min_y, 1e-9);
  auto key = [&](const GpkgEnvelope& b) {
    const auto cell = [](double centre, double low, double size) {
      return static_cast<std::uint32_t>(std::clamp((centre - low) / size, 0.0, 1.0) * 65535);
    };
    return HilbertKey(cell((b.min_x + b.max_x) / 2, extent.min_x, width),
                      cell((b.min_y + b.max_y) / 2, extent.min_y, height));
  };
  std::vector<std::pair<std::uint64_t, size_t>> order(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) order[i] = {key(entries[i].box), i};
  std::sort(order.begin(), order.end());
  observer.ProcessMessages();

  // Levels from the leaves up: each node's cells; a node's number is given once all are made,
  // the root's being 1.
  std::vector<std::vector<std::vector<Cell>>> levels(1);
  for (size_t i = 0; i < order.size(); ++i) {
    const RtreeEntry& e = entries[order[i].second];
    if (i % fan == 0) levels[0].emplace_back();
    levels[0].back().push_back({e.id,
                                {Rounded(e.box.min_x, false), Rounded(e.box.max_x, true),
                                 Rounded(e.box.min_y, false), Rounded(e.box.max_y, true)}});
  }
  entries = {};
  while (levels.back().size() > 1) {
    const auto& below = levels.back();
    std::vector<std::vector<Cell>> above;
    for (size_t n = 0; n < below.size(); ++n) {
      if (n % fan == 0) above.emplace_back();
      Cell parent{static_cast<std::int64_t>(n), {INFINITY, -INFINITY, INFINITY, -INFINITY}};
      for (const Cell& c : below[n]) {
        parent.box[0] = std::min(parent.box[0], c.box[0]);
        parent.box[1] = std::max(parent.box[1], c.box[1]);
        parent.box[2] = std::min(parent.box[2], c.box[2]);
        parent.box[3] = std::max(parent.box[3], c.box[3]);
      }
      above.back().push_back(parent);  // its id: the child's place in its level, for now
    }
    levels.push_back(std::move(above));
  }
  // Numbers from the root down, level by level.
  std::vector<std::vector<std::int64_t>> number(levels.size());
  std::int64_t next = 1;
  for (size_t l = levels.size(); l-- > 0;)
    for (size_t n = 0; n < levels[l].size(); ++n) number[l].push_back(next++);

  const std::string q = "\"" + rtree;
  db.Exec("DELETE FROM " + q + "_node\"; DELETE FROM " + q + "_rowid\"; DELETE FROM " + q +
          "_parent\";");
  SqliteStatement node(db, "INSERT INTO " + q + "_node\" VALUES (?, ?)");
  SqliteStatement rowid(db, "INSERT INTO " + q + "_rowid\" VALUES (?, ?)");
  SqliteStatement parent(db, "INSERT INTO " + q + "_parent\" VALUES (?, ?)");
  const size_t depth = levels.size() - 1;
  std::string blob;
  for (size_t l = 0; l < levels.size(); ++l) {
    for (size_t n = 0; n < levels[l].size(); ++n) {
      std::vector<Cell>& cells = levels[l][n];
      blob.assign(node_size, '\0');
      if (l == depth) PutBigEndian(blob, 0, depth, 2);
      PutBigEndian(blob, 2, cells.size(), 2);
      for (size_t c = 0; c < cells.size(); ++c) {
        if (l > 0) {  // a child node: by its number now, and its parent is this node
          const std::int64_t child = number[l - 1][static_cast<size_t>(cells[c].id)];
          cells[c].id = child;
          parent.Bind(1, child);
          parent.Bind(2, number[l][n]);
          parent.Run();
        } else {
          rowid.Bind(1, cells[c].id);
          rowid.Bind(2, number[l][n]);
          rowid.Run();
        }
        PutCell(blob, kHeader + c * kCell, cells[c]);
      }
      observer.PumpMessages();
      node.Bind(1, number[l][n]);
      node.BindBlob(2, blob);
      node.Run();
    }
  }
}

}  // namespace zelko
