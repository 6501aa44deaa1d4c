/*
 * Checks the coordinate system a sheet declares in two independent ways, by its city code and by
 * its coordinates. ZoneMismatch sets the number from DeclaredZone against the zones ZonesOfCity
 * gives, and OutsideZoneExtent compares one position with a fixed box round the zone's origin.
 * Both return the text of a notice, empty when there is nothing to report, and leave it to the
 * caller to show it.
 */
#include "moj/plane_zones.h"

#include <algorithm>
#include <array>

#include "platform/number_text.h"
#include "platform/numbers.h"

namespace zelko {

const PrefectureZones* ZonesOfCity(std::string_view city_code) {
  // The zones of each prefecture as the Ministry of Land, Infrastructure, Transport and
  // Tourism's notice on the plane rectangular coordinate systems (平成十四年国土交通省告示第九号)
  // assigns them. Tokyo's islands: 小笠原 in 14, 沖ノ鳥島 in 18, 南鳥島 in 19; Kagoshima's south
  // islands in 1; Okinawa in 15 to 17; Hokkaido in 11 to 13.
  static const std::array<PrefectureZones, 47> kPrefectures = {{
      {"北海道", {11, 12, 13}}, {"青森県", {10}},         {"岩手県", {10}},
      {"宮城県", {10}},         {"秋田県", {10}},         {"山形県", {10}},
      {"福島県", {9}},          {"茨城県", {9}},          {"栃木県", {9}},
      {"群馬県", {9}},          {"埼玉県", {9}},          {"千葉県", {9}},
      {"東京都", {9, 14, 18, 19}}, {"神奈川県", {9}},     {"新潟県", {8}},
      {"富山県", {7}},          {"石川県", {7}},          {"福井県", {6}},
      {"山梨県", {8}},          {"長野県", {8}},          {"岐阜県", {7}},
      {"静岡県", {8}},          {"愛知県", {7}},          {"三重県", {6}},
      {"滋賀県", {6}},          {"京都府", {6}},          {"大阪府", {6}},
      {"兵庫県", {5}},          {"奈良県", {6}},          {"和歌山県", {6}},
      {"鳥取県", {5}},          {"島根県", {3}},          {"岡山県", {5}},
      {"広島県", {3}},          {"山口県", {3}},          {"徳島県", {4}},
      {"香川県", {4}},          {"愛媛県", {4}},          {"高知県", {4}},
      {"福岡県", {2}},          {"佐賀県", {2}},          {"長崎県", {1}},
      {"熊本県", {2}},          {"大分県", {2}},          {"宮崎県", {2}},
      {"鹿児島県", {1, 2}},     {"沖縄県", {15, 16, 17}},
  }};
  const std::string_view code = Trim(city_code);
  std::int32_t prefecture = 0;
  // The size is tested first, so substr has two characters to give. "13101" is read as 13; what
  // follows the first two digits is not looked at.
  if (code.size() < 2 || !ParseInt(code.substr(0, 2), prefecture) || prefecture < 1 ||
      prefecture > 47)
    return nullptr;
  // The table is in order of prefecture code, so 13 is element 12, 東京都. It is static, so the
  // pointer stays good after the call.
  return &kPrefectures[static_cast<size_t>(prefecture - 1)];
}

std::int32_t DeclaredZone(std::string_view coord_system) {
  constexpr std::string_view kHead = "公共座標", kTail = "系";
  coord_system = Trim(coord_system);
  if (!coord_system.starts_with(kHead) || !coord_system.ends_with(kTail)) return 0;
  std::int32_t zone = 0;
  // The subtraction cannot wrap: in UTF-8 no ending of 公共座標 begins 系, so a text that passes both
  // tests holds them one after the other.
  const std::string_view digits =
      coord_system.substr(kHead.size(), coord_system.size() - kHead.size() - kTail.size());
  if (!ParseInt(digits, zone) || zone < 1 || zone > 19) return 0;
  return zone;
}

std::string ZoneMismatch(std::string_view sheet, std::string_view city_code,
                         std::string_view coord_system) {
  const std::int32_t zone = DeclaredZone(coord_system);
  const PrefectureZones* prefecture = ZonesOfCity(city_code);
  if (zone == 0 || prefecture == nullptr) return "";
  const std::vector<std::int32_t>& zones = prefecture->zones;
  if (std::find(zones.begin(), zones.end(), zone) != zones.end()) return "";
  std::string expected;
  // For Tokyo this gives "9・14・18・19".
  for (std::int32_t z : zones) expected += (expected.empty() ? "" : "・") + std::to_string(z);
  return std::string(sheet) + ": 座標系は公共座標" + std::to_string(zone) + "系ですが、市区町村コード " +
         std::string(Trim(city_code)) + "（" + std::string(prefecture->name) + "）の座標系は " +
         expected + " 系です。座標系の誤りかもしれません（変換は続けました）";
}

std::string OutsideZoneExtent(std::string_view sheet, std::int32_t zone, std::int32_t x,
                              std::int32_t y) {
  // 300 km is 300,000,000 mm. The limits themselves count as inside, so an x of exactly
  // 300,000,000 brings no notice.
  constexpr std::int64_t kEastWest = 300'000'000, kNorth = 300'000'000, kSouth = 800'000'000;  // mm
  if (x >= -kEastWest && x <= kEastWest && y >= -kSouth && y <= kNorth) return "";
  std::string at;
  AppendMetres(at, y);  // the survey's X first, as SIMA gives it
  at += ", ";
  AppendMetres(at, x);
  return std::string(sheet) + ": 座標 (" + at + ") は公共座標" + std::to_string(zone) +
         "系の原点から東西 300 km、北 300 km、南 800 km の外にあります。座標系の誤りかもしれません"
         "（変換は続けました）";
}

}  // namespace zelko
