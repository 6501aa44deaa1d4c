// One sheet of the registry map XML (地図XML) as Zelko uses it: the positions, the curves that
// join them, the surfaces the curves bound, and the parcels (筆), boundary points (筆界点) and
// control points (基準点) that refer to them by id. Texts are UTF-8 as in the file; coordinates
// are millimetres, already in the order of Zelko's tables: x is the file's Y (easting) and y its
// X (northing), as a MIF exported from the same data holds them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelko {

struct MapSheet {
  std::string map_name;      // 地図名
  std::string city_code;     // 市区町村コード
  std::string city_name;     // 市区町村名
  std::string coord_system;  // 座標系: "公共座標9系", "任意座標系"
  std::string datum;         // 測地系判別: "測量" (surveyed in the system) or "変換" (converted)

  // Every id of the file, defined or only referred to, has a slot.
  enum class Kind : std::uint8_t { kUndefined, kPoint, kCurve, kSurface };
  struct Slot {
    Kind kind = Kind::kUndefined;
    std::int32_t index = 0;  // into points, curves or surfaces
  };
  struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
  };
  // A curve's position: a point by reference, or given directly.
  struct Position {
    std::int32_t point = -1;  // the slot of a GM_Point; -1 for a direct position
    std::int32_t x = 0;       // of a direct position
    std::int32_t y = 0;
    std::int32_t line = 0;  // where it stands in the file
  };
  struct Curve {
    std::int32_t first = 0;  // into positions
    std::int32_t count = 0;
    bool backwards = false;  // orientation "-"
  };
  struct Generator {
    std::int32_t curve = -1;  // slot
    std::int32_t line = 0;
  };
  struct Ring {
    bool interior = false;
    std::int32_t first = 0;  // into generators
    std::int32_t count = 0;
  };
  struct Surface {
    std::int32_t first = 0;  // into rings
    std::int32_t count = 0;
  };
  struct Parcel {  // 筆
    std::string id;
    std::string oaza;         // 大字コード
    std::string chome;        // 丁目コード
    std::string koaza;        // 小字コード
    std::string spare;        // 予備コード
    std::string oaza_name;    // 大字名
    std::string chome_name;   // 丁目名
    std::string koaza_name;   // 小字名
    std::string lot;          // 地番
    std::string accuracy;     // 精度区分
    std::string coord_kind;   // 座標値種別: "測量成果" (surveyed) or "図上測量" (from a map)
    std::int32_t shape = -1;  // slot of its surface
    std::int32_t line = 0;
  };
  struct NamedPoint {         // 筆界点 or 基準点
    std::string name;         // 点番名 or 名称
    std::int32_t shape = -1;  // slot of its point
    std::int32_t line = 0;
  };

  std::vector<Slot> slot_table;
  std::vector<Point> points;
  std::vector<Position> positions;
  std::vector<Curve> curves;
  std::vector<Generator> generators;
  std::vector<Ring> rings;
  std::vector<Surface> surfaces;
  std::vector<Parcel> parcels;
  std::vector<NamedPoint> boundary_points;
  std::vector<NamedPoint> control_points;
  // 図郭: the old map sheets the data was digitised from, each with its corners and the 筆 it
  // holds; a map in 任意座標系 has coordinates of its own in each.
  struct Frame {
    std::string number;  // 地図番号
    bool has_extent = false;
    std::int32_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;  // of its corner coordinates
    std::vector<std::string> parcels;  // the ids its 筆参照 name
    std::int32_t line = 0;
  };
  std::vector<Frame> frames;

  // The slot of `id`, made on first sight.
  std::int32_t SlotOf(std::string_view id);
  // The id of a slot, for messages.
  const std::string& IdOf(std::int32_t slot) const {
    return *ids_of_slots_[static_cast<size_t>(slot)];
  }
  // The point a slot stands for, or nullptr where the id is no point.
  const Point* PointAt(std::int32_t slot) const {
    const Slot& s = slot_table[static_cast<size_t>(slot)];
    return s.kind == Kind::kPoint ? &points[static_cast<size_t>(s.index)] : nullptr;
  }

 private:
  // Looked up by the parser's views without a string made for each reference.
  struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  std::unordered_map<std::string, std::int32_t, IdHash, std::equal_to<>> ids_;
  std::vector<const std::string*> ids_of_slots_;  // the map's own keys, which never move
};

}  // namespace zelko
