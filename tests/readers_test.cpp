#include "mapinfo/readers.h"

#include "app/run_convert.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/mif_source.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/memory_files.h"
#include "tests/tables_fixture.h"

namespace zelko {
namespace {

using test::ReadFile;
using test::S;
using test::U;

class ReadersTest : public test::TablesTest {
 protected:
  // The readers read from memory: the pairs are text the test holds.
  void Pair(const std::string& name, const std::string& mif, const std::string& mid) {
    files_.Put(name + ".mif", test::SjisLines(mif));
    files_.Put(name + ".mid", test::SjisLines(mid));
  }
  void CopyFixture(const std::string& name) {
    files_.Put(name, ReadFile(std::string(ZELKO_SOURCE_DIR) + "/tests/fixtures/" + name));
  }
  void ReadPoints(const std::string& name, const std::string& x = "X座標",
                  const std::string& y = "Y座標", const std::string& n = "筆界点名称") {
    ReadFTen(std::move(*OpenMifPair(files_, name)), S(x), S(y), S(n), tables_.pnt, log_, observer_);
  }
  // The parcel pair as a run reads and joins it, after the boundary points already read.
  void ReadParcels(const std::string& name) {
    RunValues v;
    v.FudeName = name;
    v.OoazaFName = S("大字コード");
    v.KoazaFName = S("小字コード");
    v.KakuFName = S("地番");
    TextWriter listing;
    MifSource source(v, files_);
    ReadAll(source, files_, tables_, log_, observer_, RunJoinRules(v), &listing, PointListingName());
    listing.Commit();
  }
  void ReadControls(const std::string& name) {
    ReadZTen(std::move(*OpenMifPair(files_, name)), S("X座標"), S("Y座標"), S("図根点名称"),
             tables_.tcp, log_, observer_);
  }
  struct Point {
    std::int32_t x, y, ax, ay;
    std::string name;
    bool operator==(const Point&) const = default;
  };
  std::vector<Point> Points() {
    std::vector<Point> points;
    TPntRec r;
    std::int32_t i;
    PntTable& pnt = tables_.pnt;
    for (bool more = pnt.PntFirst(r, i); more; more = pnt.PntNext(r, i))
      points.push_back({r.PntX, r.PntY, r.PntAttrX, r.PntAttrY, U(std::string(pnt.PntName(r)))});
    return points;
  }
  // The point index of every vertex, parcel by parcel.
  std::vector<std::vector<std::int32_t>> Joins() {
    std::vector<std::vector<std::int32_t>> joins;
    TFudeRec r;
    TFudeVtx v;
    std::int32_t i, vi;
    FudeTable& fude = tables_.fude;
    for (bool more = fude.FudeFirst(r, i); more; more = fude.FudeNext(r, i)) {
      joins.emplace_back();
      for (bool m = fude.VtxFirst(i, v, vi); m; m = fude.VtxNext(i, v, vi))
        joins.back().push_back(v.VtxPnt);
    }
    return joins;
  }
  static std::string ConversionMessage(const std::function<void()>& read) {
    try {
      read();
    } catch (const ConversionError& e) {
      return e.what();
    }
    return "(no error)";
  }

  MemoryFiles files_;
};

TEST_F(ReadersTest, GisExportJoinsEveryVertexAndLogsEveryMiss) {
  for (const char* f : {"gis_ften.mif", "gis_ften.mid", "gis_fude.mif", "gis_fude.mid"})
    CopyFixture(f);
  ReadPoints("gis_ften.mif");
  std::string long_name(255, 'N');
  EXPECT_EQ(Points(),
            (std::vector<Point>{
                {-38250000, 21480000, -38250002, 21480001, "K1-1"},
                {-38249700, 21498300, -38249700, 21498300, "K1-4"},
                {-38238000, 21480000, -38238000, 21480000, "K1-2"},
                {-38237600, 21498001, -38237600, 21498001, "K1,3"},  // quoted, comma and all
                {-38226003, 21498000, -38226003, 21498000, long_name},
                {-38226000, 21480000, -38226000, 21480000, "K1-5"},
            }));

  ReadParcels("gis_fude.mif");
  EXPECT_EQ(Joins(), (std::vector<std::vector<std::int32_t>>{{1, 3, 4, 0, 1}, {3, 6, 5, 4, 3}}));
  TFudeRec r;
  ASSERT_TRUE(tables_.fude.FudeGet(2, r));
  EXPECT_EQ(U(std::string(tables_.fude.FudeLotNo(r))), "45番1");
  EXPECT_EQ(r.FudeOaza, 3);
  EXPECT_EQ(r.FudeKoaza, 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "フィールド筆界小字コードが未定義,gis_fude.mif,,,,",
                       "筆界点位置がずれています,gis_fude.mif 15行,大字：3 小字：0 地番：123-4,"
                       "1行属性, -38238.000   21498.000,ずれ：400mm",
                       "筆界点が見つかりません,gis_fude.mif 16行,大字：3 小字：0 地番：123-4,"
                       "1行属性, -38250.000   21498.000,",
                       "筆界点位置がずれています,gis_fude.mif 25行,大字：3 小字：0 地番：45番1,"
                       "2行属性, -38226.000   21498.000,ずれ：3mm",
                       "筆界点位置がずれています,gis_fude.mif 26行,大字：3 小字：0 地番：45番1,"
                       "2行属性, -38238.000   21498.000,ずれ：400mm",
                   }));
  // The listing is written before the parcel file is read.
  auto listing = test::Lines(files_.Get(PointListingName()).value_or(""));
  ASSERT_EQ(listing.size(), 7u);
  EXPECT_EQ(listing[1],
            "     1                K1-1   -38250.000    21480.000    0.000     0   -38250.002"
            "    21480.001");
}

TEST_F(ReadersTest, LogLineOfTheExample) {
  // Line 12 of fude.mif, 7th region, oaza 3, koaza 0, lot 45-6, 25 mm from its point.
  Pair("ften", "Columns 1\nX座標 Float\nPoint -123.431 67.890\n", "-123.431\n");
  ReadPoints("ften");
  std::string regions;
  for (int i = 0; i < 6; ++i) regions += "Region 0\n";
  Pair("fude",
       "Columns 2\n大字コード Integer\n地番 Char(9)\n" + regions + "Region 1\n1\n-123.456 67.890\n",
       std::string(",\n,\n,\n,\n,\n,\n") + "3,45-6\n");
  ReadParcels("fude.mif");
  EXPECT_EQ(Log().back(),
            "筆界点位置がずれています,fude.mif 12行,大字：3 小字：0 地番：45-6,7行属性,"
            "   -123.456      67.890,ずれ：25mm");
}

// Objects the reader does not convert count too: N行属性 is the object's row in the .mid.
TEST_F(ReadersTest, TheAttributeRowCountsEveryObject) {
  Pair("ften", "Columns 1\nX座標 Float\nPoint -123.431 67.890\n", "-123.431\n");
  ReadPoints("ften");
  Pair("fude",
       "Columns 2\n大字コード Integer\n地番 Char(9)\nData\nRegion 0\nNone\nLine 0 0 1 1\n"
       "Region 1\n1\n-123.456 67.890\n",
       "1,1\n2,none\n3,line\n4,45-6\n");
  ReadParcels("fude.mif");
  EXPECT_EQ(Log().back(),
            "筆界点位置がずれています,fude.mif 10行,大字：4 小字：0 地番：45-6,4行属性,"
            "   -123.456      67.890,ずれ：25mm");
  // The file's first object a point: its first region is the second row.
  Pair("fude", "Columns 2\n大字コード Integer\n地番 Char(9)\nData\nPoint 5 5\n"
               "Region 1\n1\n-123.456 67.890\n",
       "9,p\n4,45-6\n");
  ReadParcels("fude.mif");
  EXPECT_EQ(Log().back(),
            "筆界点位置がずれています,fude.mif 8行,大字：4 小字：0 地番：45-6,2行属性,"
            "   -123.456      67.890,ずれ：25mm");
}

TEST_F(ReadersTest, PointFileEdgeCases) {
  Pair("p",
       "Columns 3\n筆界点名称 Char(9)\nX座標 Float\nY座標 Float\n"
       "  pOiNt 1 2 3\nLine 0 0 1 1\nPoint 4 5\nPoint 4 5\n",
       "\" 名 前 \",1.0005,2\nline row,9,9\nB,7,8\nC,6,6\n");
  ReadPoints("p");
  EXPECT_EQ(Points(), (std::vector<Point>{
                          // Blanks kept, quotes dropped; 1.0005 kept in a double lies just
                          // below the half millimetre.
                          {1000, 2000, 1000, 2000, " 名 前 "},
                          // The Line keeps its own row ("line row"); equal positions may change
                          // places in the sort.
                          {4000, 5000, 6000, 6000, "C"},
                          {4000, 5000, 7000, 8000, "B"},
                      }));
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(ReadersTest, PointFileMissingColumns) {
  Pair("p", "Columns 1\n備考 Char(9)\nPoint 1 2\nPoint 3 4\n", "a\nb\n");
  ReadPoints("p");
  EXPECT_EQ(Points(), (std::vector<Point>{{1000, 2000, 0, 0, ""}, {3000, 4000, 0, 0, ""}}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"フィールド筆界点X座標値が未定義,p,,,,",
                                             "フィールド筆界点Y座標値が未定義,p,,,,",
                                             "フィールド筆界点名称が未定義,p,,,,"}));
  // No objects: nothing added, no message, still sorted and true.
  tables_.pnt = PntTable();
  Pair("e", "Columns 1\n備考 Char(9)\nData\n", "");
  ReadPoints("e");
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_THROW(ReadPoints("missing"), IoError);
}

TEST_F(ReadersTest, NumberErrorsEndTheRead) {
  struct Case {
    const char* mif;
    const char* mid;
    const char* message;
  } cases[] = {
      // Each names where its text stands: the .mif line, or the object's .mid line.
      {"Point 1\n", "", "'' は浮動小数点数ではありません（p.mif 1行）"},
      {"Point 1 x2\n", "", "'X2' は浮動小数点数ではありません（p.mif 1行）"},
      {"Columns 1\nX座標 F\nPoint 1 2\n", " \n", "'' は浮動小数点数ではありません（p.mid 1行）"},
      {"Columns 1\nX座標 F\nPoint 1 2\n", " 1.2.3 \n",
       "'1.2.3' は浮動小数点数ではありません（p.mid 1行）"},
      {"Point 4000000 2\n", "",
       "'4000000' は座標値の範囲外です（±2147483.647 m まで）（p.mif 1行）"},
  };
  for (const Case& c : cases) {
    tables_.pnt = PntTable();
    Pair("p", c.mif, c.mid);
    EXPECT_EQ(ConversionMessage([this] { ReadPoints("p"); }), c.message) << c.mif;
  }
}

TEST_F(ReadersTest, ParcelFileEdgeCases) {
  Pair("ften", "Columns 3\nX座標 F\nY座標 F\n筆界点名称 C\nPoint 0.5 0\nPoint 10 0\n",
       "0,0,a\n0,0,b\n");
  ReadPoints("ften");
  Pair("fude",
       "Columns 3\n大字コード Integer\n小字コード Integer\n地番 Char(9)\n"
       "Region 2\n 2\n0.5004 0\n0.5006 0\n1\n10 0\n"  // two polygons: 3 vertices, file order
       "Region\n"                                     // no count: no vertices
       "Region 0\n"
       "Region 1\n5 a\n10 0\n"  // not a whole integer: no vertices
       "Region 1\n1\n100 100\n",
       "1,2,A\n3,4,B\n5,6,C\n 7 , x ,D\n8\n");
  ReadParcels("fude");
  EXPECT_EQ(Joins(), (std::vector<std::vector<std::int32_t>>{{1, 1, 2}, {}, {}, {}, {0}}));
  TFudeRec r;
  ASSERT_TRUE(tables_.fude.FudeGet(4, r));
  EXPECT_EQ(r.FudeOaza, 7);
  EXPECT_EQ(r.FudeKoaza, 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "筆界点位置がずれています,fude 8行,大字：1 小字：2 地番：A,1行属性,"
                       "      0.501       0.000,ずれ：1mm",
                       "筆界点が見つかりません,fude 18行,大字：8 小字：0 地番：,5行属性,"
                       "    100.000     100.000,",
                       // A code that is no number is told (it reads 0), and a row short of
                       // fields.
                       "小字コードが整数ではありません,fude,地番：D,4行属性,,x",
                       "MID の行の項目が足りません,fude.mid 5行,,,,項目 1 / 列 3",
                   }));
}

TEST_F(ReadersTest, EmptyPointTableJoinsNothing) {
  Pair("fude", "Region 1\n2\n1 2\n-3 4\n", "\n");
  ReadParcels("fude");
  EXPECT_EQ(Joins(), (std::vector<std::vector<std::int32_t>>{{0, 0}}));
  EXPECT_EQ(Log().size(), 5u);  // three missing columns, then one line per vertex
}

// Corners are joined run by run and their log lines made while the next run is joined: over
// several runs every line keeps its place, and the count is the number of lines.
TEST_F(ReadersTest, LogLinesOfManyParcelsComeInFileOrder) {
  Pair("ften", "Point 10 0\n", "\n");
  ReadPoints("ften");
  Log();
  const int kParcels = 9000;
  std::string mif, mid;
  for (int i = 1; i <= kParcels; ++i) {
    mif += "Region 1\n1\n" + std::to_string(i % 2 ? 10.2 : 20.0).substr(0, 4) + " 0\n";
    mid += "\n";
  }
  Pair("fude", mif, mid);
  ReadParcels("fude");
  EXPECT_EQ(log_.ErrCount(), 3 + kParcels);
  const std::vector<std::string> lines = Log();
  ASSERT_EQ(lines.size(), 3u + kParcels);
  for (int i = 1; i <= kParcels; ++i) {
    const std::string where = ",fude " + std::to_string(3 * i) + "行,";
    const std::string& line = lines[2 + i];
    ASSERT_NE(line.find(where), std::string::npos) << line;
    ASSERT_EQ(line.starts_with("筆界点位置がずれています"), i % 2 == 1) << line;
    ASSERT_TRUE(line.ends_with(i % 2 ? ",ずれ：200mm" : ",")) << line;
  }
}

TEST_F(ReadersTest, ParcelFileCutOffOrHostile) {
  Pair("fude", "Region 1\n3\n1 2\n", "\n");
  EXPECT_EQ(ConversionMessage([this] { ReadParcels("fude"); }),
            "'' は浮動小数点数ではありません（fude.mif 4行）");  // the line past the end
  const size_t before = Joins().size();
  auto start = std::chrono::steady_clock::now();
  Pair("fude", "Region 2000000000\n1\n1 2\n", "\n");
  ReadParcels("fude");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(Joins().size(), before + 1);
  // A named pair that does not open is the run's error, not a table left out.
  try {
    ReadParcels("nothere");
    FAIL() << "a missing parcel pair was read";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("nothere.mif"), std::string::npos) << e.what();
  }
}

// A text of many megabytes is read past, not kept: the lot keeps its 255 bytes. A column the
// run needs that lies beyond what a row keeps is an error, never an empty value.
TEST_F(ReadersTest, AHugeTextIsReadPastNotKept) {
  const std::string huge(20 << 20, 'L');  // more than a row keeps
  Pair("fude", "Columns 3\n大字コード I\n小字コード I\n地番 C\nData\nRegion 1\n3\n1 2\n3 4\n1 2\n",
       "1,2," + huge + "\n");
  ReadParcels("fude");
  TFudeRec r;
  ASSERT_TRUE(tables_.fude.FudeGet(1, r));
  EXPECT_EQ(tables_.fude.FudeLotNo(r), std::string(255, 'L'));
  Pair("fude", "Columns 3\n地番 C\n大字コード I\n小字コード I\nData\nRegion 1\n3\n1 2\n3 4\n1 2\n",
       huge + ",1,2\n");
  EXPECT_EQ(ConversionMessage([this] { ReadParcels("fude"); }),
            "行が長すぎます（16 MB まで）（fude.mid 1行）");
  Pair("fude", "Columns 1\n地番 C\nData\nRegion 1\n3\n1 " + huge + "\n", "1\n");
  EXPECT_EQ(ConversionMessage([this] { ReadParcels("fude"); }),
            "行が長すぎます（16 MB まで）（fude.mif 6行）");
}

TEST_F(ReadersTest, ControlPointFile) {
  Pair("z", "Columns 1\n図根点名称 Char(9)\nPoint 1 2\nPoint 1 2\nPoint -5 6\n", "T1\nT2\n補1\n");
  ReadControls("z");
  std::vector<std::string> names;
  TTcpRec r;
  std::int32_t i;
  TcpTable& tcp = tables_.tcp;
  for (bool more = tcp.TcpFirst(r, i); more; more = tcp.TcpNext(r, i))
    names.push_back(U(std::string(tcp.TcpName(r))) + "@" + std::to_string(r.TcpX) + "," +
                    std::to_string(r.TcpY));
  EXPECT_EQ(names, (std::vector<std::string>{"T1@1000,2000", "T2@1000,2000", "補1@-5000,6000"}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"フィールド筆界点X座標値が未定義,z,,,,",
                                             "フィールド筆界点Y座標値が未定義,z,,,,"}));
  // X and Y columns are checked even though their values go nowhere.
  Pair("z", "Columns 2\nX座標 C\nY座標 C\nPoint 1 2\n", "north,east\n");
  EXPECT_EQ(ConversionMessage([this] { ReadControls("z"); }),
            "'north' は浮動小数点数ではありません（z.mid 1行）");
  EXPECT_THROW(ReadControls("missing"), IoError);
}

}  // namespace
}  // namespace zelko
