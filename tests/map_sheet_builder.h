// Registry map sheets and the zips they come in, written by a test element by element.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zelko::test {

// A sheet, element by element. A curve's positions are point ids, or "=X,Y" for a position
// given directly; coordinates are the file's X (northing) and Y (easting) in metres.
class Sheet {
 public:
  explicit Sheet(std::string coord_system = "公共座標9系") : coord_(std::move(coord_system)) {}

  Sheet& Point(const std::string& id, const std::string& x, const std::string& y) {
    shapes_ += "<zmn:GM_Point id=\"" + id +
               "\"><zmn:GM_Point.position><zmn:DirectPosition><zmn:X>" + x + "</zmn:X><zmn:Y>" + y +
               "</zmn:Y></zmn:DirectPosition></zmn:GM_Point.position></zmn:GM_Point>\n";
    return *this;
  }
  Sheet& Curve(const std::string& id, const std::vector<std::string>& positions,
               const std::string& orientation = "+") {
    shapes_ += "<zmn:GM_Curve id=\"" + id + "\"><zmn:GM_OrientablePrimitive.orientation>" +
               orientation +
               "</zmn:GM_OrientablePrimitive.orientation><zmn:GM_Curve.segment><zmn:GM_LineString>"
               "<zmn:GM_LineString.controlPoint>\n";
    for (const std::string& p : positions) {
      shapes_ += "<zmn:GM_PointArray.column>";
      if (p.starts_with("=")) {
        const size_t comma = p.find(',');
        shapes_ += "<zmn:GM_Position.direct><zmn:X>" + p.substr(1, comma - 1) + "</zmn:X><zmn:Y>" +
                   p.substr(comma + 1) + "</zmn:Y></zmn:GM_Position.direct>";
      } else {
        shapes_ += "<zmn:GM_Position.indirect><zmn:GM_PointRef.point idref=\"" + p +
                   "\"/></zmn:GM_Position.indirect>";
      }
      shapes_ += "</zmn:GM_PointArray.column>\n";
    }
    shapes_ +=
        "</zmn:GM_LineString.controlPoint></zmn:GM_LineString></zmn:GM_Curve.segment></"
        "zmn:GM_Curve>\n";
    return *this;
  }
  Sheet& Surface(const std::string& id, const std::vector<std::vector<std::string>>& exterior,
                 const std::vector<std::vector<std::string>>& interior = {}) {
    shapes_ += "<zmn:GM_Surface id=\"" + id +
               "\"><zmn:GM_Surface.patch><zmn:GM_Polygon><zmn:GM_Polygon.boundary><zmn:GM_"
               "SurfaceBoundary>\n";
    auto rings = [this](const char* kind, const std::vector<std::vector<std::string>>& list) {
      for (const auto& ring : list) {
        shapes_ += std::string("<zmn:GM_SurfaceBoundary.") + kind + "><zmn:GM_Ring>\n";
        for (const std::string& c : ring)
          shapes_ += "<zmn:GM_CompositeCurve.generator idref=\"" + c + "\"/>\n";
        shapes_ += std::string("</zmn:GM_Ring></zmn:GM_SurfaceBoundary.") + kind + ">\n";
      }
    };
    rings("exterior", exterior);
    rings("interior", interior);
    shapes_ +=
        "</zmn:GM_SurfaceBoundary></zmn:GM_Polygon.boundary></zmn:GM_Polygon></"
        "zmn:GM_Surface.patch></zmn:GM_Surface>\n";
    return *this;
  }
  Sheet& Fude(const std::string& id, const std::string& lot, const std::string& surface,
              const std::string& oaza = "015", const std::string& koaza = "0000") {
    District d;
    d.oaza = oaza;
    d.koaza = koaza;
    return Fude(id, lot, surface, d);
  }
  // A 筆's 地番区域: its four codes and the names of its parts (an empty name is left out).
  struct District {
    std::string oaza = "015", chome = "000", koaza = "0000", spare = "00";
    std::string oaza_name = "作町", chome_name, koaza_name;
    std::string coord_kind;  // 座標値種別; empty: none
  };
  Sheet& Fude(const std::string& id, const std::string& lot, const std::string& surface,
              const District& d) {
    auto named = [](const char* tag, const std::string& name) {
      return name.empty() ? std::string() : "<" + std::string(tag) + ">" + name + "</" + tag + ">";
    };
    themes_ += "<筆 id=\"" + id + "\"><大字コード>" + d.oaza + "</大字コード><丁目コード>" +
               d.chome + "</丁目コード><小字コード>" + d.koaza + "</小字コード><予備コード>" +
               d.spare + "</予備コード>" + named("大字名", d.oaza_name) +
               named("丁目名", d.chome_name) + named("小字名", d.koaza_name) + "<地番>" + lot +
               "</地番><形状 idref=\"" + surface + "\"/><精度区分>甲一</精度区分>" +
               named("座標値種別", d.coord_kind) + "</筆>\n";
    return *this;
  }
  Sheet& Boundary(const std::string& name, const std::string& point) {
    themes_ += "<筆界点><点番名>" + name + "</点番名><形状 idref=\"" + point + "\"/></筆界点>\n";
    return *this;
  }
  Sheet& Control(const std::string& name, const std::string& point) {
    themes_ += "<基準点><名称>" + name + "</名称><形状 idref=\"" + point +
               "\"/><基準点種別>数値図根点</基準点種別></基準点>\n";
    return *this;
  }
  // A 図郭 with its lower-left and upper-right corners (the file's X and Y, metres) and the 筆 it
  // holds; a sheet given none has one 図郭 "A" of no 筆.
  Sheet& Frame(const std::string& number, const std::string& x0, const std::string& y0,
               const std::string& x1, const std::string& y1,
               const std::vector<std::string>& parcels) {
    auto corner = [](const char* tag, const std::string& x, const std::string& y) {
      return std::string("<") + tag + "><zmn:X>" + x + "</zmn:X><zmn:Y>" + y + "</zmn:Y></" + tag +
             ">";
    };
    frames_ += "<図郭><地図番号>" + number + "</地図番号>" + corner("左下座標", x0, y0) +
               corner("左上座標", x1, y0) + corner("右下座標", x0, y1) +
               corner("右上座標", x1, y1);
    for (const std::string& id : parcels) frames_ += "<筆参照 idref=\"" + id + "\"/>";
    frames_ += "</図郭>\n";
    return *this;
  }
  std::string Xml() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<地図 xmlns=\"http://www.moj.go.jp/MINJI/tizuxml\" "
           "xmlns:zmn=\"http://www.moj.go.jp/MINJI/tizuzumen\">\n"
           "<地図名>t</地図名><市区町村コード>12103</市区町村コード><市区町村名>町</市区町村名>"
           "<座標系>" +
           coord_ +
           "</座標系><測地系判別>測量</測地系判別>\n"
           "<空間属性>\n" +
           shapes_ + "</空間属性>\n<主題属性>\n" + themes_ +
           "</主題属性>\n" +
           (frames_.empty() ? "<図郭><地図番号>A</地図番号><左下座標><zmn:X>9</zmn:X><zmn:Y>9</zmn:Y>"
                              "</左下座標></図郭>\n"
                            : frames_) +
           "</地図>\n";
  }

 private:
  std::string coord_;
  std::string shapes_, themes_, frames_;
};

// Four points of a 10 m square, named A1..A4, and its four curves C1..C4 (A1→A2→A3→A4→A1).
Sheet Square(Sheet sheet = Sheet());
// The square as one parcel of lot `lot`.
Sheet SquareParcel(const std::string& lot);

// A zip of `entries` (name, bytes), deflated or stored.
void WriteZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& entries,
              bool deflate = true);

}  // namespace zelko::test
