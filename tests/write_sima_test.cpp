#include "sima/write_sima.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/errors.h"
#include "platform/memory_files.h"
#include "sima/read_sima.h"
#include "sima/verify_sima.h"
#include "tests/test_util.h"
#include "tests/tables_fixture.h"

namespace zelko {
namespace {

using test::ReadFile;
using test::S;
using test::U;

class WriteSimaTest : public test::TablesTest {
 protected:
  // x and y are the geometric position, ax and ay the attribute coordinates, all in millimetres.
  // The use_attr_xy argument of Write decides which pair reaches the A01 line.
  void Point(const std::string& name, std::int32_t x, std::int32_t y, std::int32_t ax,
             std::int32_t ay) {
    TPntRec r;
    // The name is stored apart from the record, which carries only its position and length, so
    // this has to come before PntAdd.
    tables_.pnt.PntNameAdd(S(name), r.PntNamePos, r.PntNameLen);
    r.PntX = x;
    r.PntY = y;
    r.PntAttrX = ax;
    r.PntAttrY = ay;
    tables_.pnt.PntAdd(r);
  }
  // A parcel whose vertices are (x, y, point index).
  void Parcel(const std::string& lot, std::int32_t oaza, std::int32_t koaza,
              std::vector<std::array<std::int32_t, 3>> vertices) {
    // Index 0 marks a vertex without a point; such a corner is written under a NON name. A last
    // vertex equal to the first closes the ring and gets no B01 line of its own.
    TFudeRec r;
    std::int32_t index = tables_.fude.FudeAdd(r, oaza, koaza, S(lot)), vi;
    for (auto [x, y, p] : vertices) tables_.fude.FudeAddVtx(index, TFudeVtx{p, x, y}, vi);
  }
  // Control points join no parcel. They are numbered after the corners and are left out of the
  // point count in the header.
  void Control(const std::string& name, std::int32_t x, std::int32_t y) {
    TTcpRec r;
    r.TcpX = x;
    r.TcpY = y;
    tables_.tcp.TcpAdd(r, S(name));
  }
  std::vector<std::string> Write(bool use_attr_xy, const std::string& title = "",
                                 const std::string& name = "out.sim") {
    WriteSima(DiskFiles(), name, S(title), use_attr_xy, tables_, log_, observer_);
    // The file is read under its native path because a test may pass a name with a backslash in
    // it. Decoding each line lets the expectations stand as plain UTF-8 literals.
    std::vector<std::string> lines;
    for (const std::string& l : test::Lines(ReadFile(test::NativePath(name))))
      lines.push_back(U(l));
    return lines;
  }
};

// A file read back is what its tables say; each kind of damage is named by the first difference.
TEST_F(WriteSimaTest, VerifyFindsTheFirstDifference) {
  Point("P1", 0, 0, 1, 2);
  Point("P2", 10000, 0, 10000, 0);
  Point("P3", 10000, 10000, 10000, 10000);
  // Corners are numbered by X then Y, not by ring order: (0,0) is 1, the pointless (0,10000) is 2
  // and so NON2, P2 is 3 and P3 is 4. T1 follows as 5. The damage cases below rely on these
  // numbers.
  Parcel("5-1", 1, 2, {{0, 0, 1}, {10000, 0, 2}, {10000, 10000, 3}, {0, 10000, 0}, {0, 0, 1}});
  Control("T1", 500, 600);
  Write(true, "町");
  const std::string good = ReadFile("out.sim");
  const std::string title = S("町");
  // The expectation has to repeat what Write was given, the attribute flag and the encoded title
  // included; otherwise the undamaged file would already differ.
  const SimaExpectation want{tables_.fude, tables_.pnt, tables_.tcp, true, title, nullptr};
  MemoryFiles memory;
  memory.Put("out.sim", good);
  VerifySima(memory, "out.sim", "out.sim", want);  // as written: no difference

  struct Case {
    std::string from, to;  // the damage, in UTF-8
    std::string error;
  } cases[] = {
      {"A01,1,P1,0.002,0.001,,", "A01,1,P1,0.002,0.009,,",
       "筆 1（地番 5-1） の 1 番目の角（書くはずの点 P1 0.002,0.001、ファイルの点 P1 0.002,0.009）"},
      {"B01,4,P3,", "B01,4,P2,", "筆 1（地番 5-1） の 3 番目の角の B01 の点名"},
      {"Oaza=1/", "Oaza=7/", "筆 1（地番 5-1） の D00 か大字・小字"},
      {"B01,2,2,\r\n", "", "筆 1（地番 5-1） の 4 番目の角がありません"},
      {"A01,2,NON2,10.000,0.000,,", "A01,2,NON2,10.000,0.001,,",
       "筆 1（地番 5-1） の 4 番目の角（書くはずの点 NON2 10.000,0.000、ファイルの点 NON2 10.000,0.001）"},
      {"A01,5,T1,0.600,0.500,,", "A01,5,T2,0.600,0.500,,",
       "図根点（書くはずの点 T1 0.600,0.500、ファイルの点 T2 0.600,0.500）"},
      {"G00,01,町", "G00,01,村", "G00 の題名"},
  };
  for (const Case& c : cases) {
    // Each case damages a new copy of the good text, so the reported difference comes from that
    // one change.
    std::string bad = good;
    const size_t at = bad.find(S(c.from));
    ASSERT_NE(at, std::string::npos) << c.from << "\n" << U(good);
    // The length is that of the encoded text, since Japanese characters take a different number of
    // bytes there than in UTF-8.
    bad.replace(at, S(c.from).size(), S(c.to));
    try {
      memory.Put("out.sim", bad);
      VerifySima(memory, "out.sim", "out.sim", want);
      // Reached only when the damage went unnoticed, as VerifySima reports a difference by
      // throwing.
      ADD_FAILURE() << c.from;
    } catch (const ZelkoError& e) {
      EXPECT_EQ(std::string(e.what()), "SIMA ファイル out.sim を読み返すと、書いた表と違います: " + c.error);
    }
  }
}

// Read in parts on several threads, a file is found as read whole: as written, and for each
// damage with the same first difference, or with none where reading it whole finds none.
TEST_F(WriteSimaTest, VerifyInPartsFindsWhatReadingWholeFinds) {
  // Six squares on a grid of points 10 m apart, a name holding a comma, long names, a corner
  // without a point.
  auto name = [](std::int32_t i, std::int32_t j) -> std::string {
    if (i == 2 && j == 1) return "K,7";
    if ((i == 1 && j == 2) || i == 3)
      return "コンクリート杭の境界点" + std::to_string(3 * i + j + 1);
    return "K" + std::to_string(3 * i + j + 1);
  };
  for (std::int32_t i = 0; i < 4; ++i)
    for (std::int32_t j = 0; j < 3; ++j)
      Point(name(i, j), 10000 * i, 10000 * j, 10000 * i + 1, 10000 * j + 2);
  tables_.pnt.PntSort();
  auto at = [](std::int32_t i, std::int32_t j) -> std::array<std::int32_t, 3> {
    return {10000 * i, 10000 * j, 3 * i + j + 1};
  };
  for (std::int32_t i = 0; i < 3; ++i)
    for (std::int32_t j = 0; j < 2; ++j)
      Parcel(std::to_string(i + 1) + "-" + std::to_string(j + 1), 1, j + 1,
             {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), at(i, j)});
  Parcel("7", 2, 0, {{50000, 0, 0}, {60000, 0, 0}, {60000, 10000, 0}});
  Control("T1", 500, 600);
  Control("T2", 700, 800);
  Write(true, "町");
  const std::string good = ReadFile("out.sim"), title = S("町");
  // The parts are read on threads of their own; the observer hears only the run's thread.
  const SimaExpectation whole{tables_.fude, tables_.pnt, tables_.tcp, true, title, nullptr,
                              &observer_};
  // Parts of a line or two each, and of a few lines.
  SimaExpectation in_parts = whole, in_larger_parts = whole;
  in_parts.part_bytes = 8;
  in_larger_parts.part_bytes = 120;
  MemoryFiles memory;
  auto outcome = [&](const std::string& bytes, const SimaExpectation& want) {
    memory.Put("out.sim", bytes);
    try {
      VerifySima(memory, "out.sim", "out.sim", want);
      return std::string("as written");
    } catch (const ZelkoError& e) {
      return std::string(e.what());
    }
  };
  memory.Put("out.sim", good);
  EXPECT_EQ(VerifySima(memory, "out.sim", "out.sim", whole), 1u);
  EXPECT_GT(VerifySima(memory, "out.sim", "out.sim", in_parts), 8u);
  EXPECT_GT(VerifySima(memory, "out.sim", "out.sim", in_larger_parts), 4u);

  // Bytes of the file from the first `from` to the end of its line, or of the D99 line after.
  auto line = [&](const std::string& from, const std::string& until = "\r\n") {
    const size_t begin = good.find(from);
    EXPECT_NE(begin, std::string::npos) << from;
    return good.substr(begin, good.find(until, begin) + until.size() - begin);
  };
  auto block = [&](const std::string& d00) { return line(d00, "D99,\r\n"); };
  auto replaced = [](std::string bytes, const std::string& from, const std::string& to) {
    const size_t found = bytes.find(from);
    EXPECT_NE(found, std::string::npos) << from;
    return found == std::string::npos ? bytes : bytes.replace(found, from.size(), to);
  };
  auto swapped = [&](const std::string& a, const std::string& b) {
    return replaced(replaced(replaced(good, a, "@"), b, a), "@", b);
  };
  const std::string point2 = line("A01,2,");
  std::string lf_only;
  for (char c : good)
    if (c != '\r') lf_only += c;
  // Each file, and whether reading it whole takes it for the one written.
  const std::pair<std::string, bool> cases[] = {
      {replaced(good, block("D00, 2,"), ""), false},                   // a parcel missing
      {swapped(block("D00, 2,"), block("D00, 3,")), false},            // two parcels swapped
      {replaced(good, "D00, 4,", "D00, 5,"), false},                   // numbered wrongly
      {replaced(good, "A01,5,", "A01,4,"), false},                     // a point number twice
      {replaced(good, "A01,3,K3,", "A01,3,K5,"), false},               // a name
      {replaced(good, S("A01,6,コンクリート杭の境界点6"), S("A01,6,コンクリート杭の境界点9")),
       false},                                                          // a long name
      {replaced(good, "T1,0.600", "T1,0.601"), false},                 // a control point
      {swapped(line("A01,3,"), line("A01,4,")), true},                 // numbers out of order
      {replaced(good, "D00, 3,", S("G00,01,村\r\nD00, 3,")), true},   // a second title
      {replaced(good, "D00, 3,", "C00,1,\r\nD00, 3,"), false},        // a record Zelko never writes
      {replaced(good, "D00, 5,", "\x1a" "D00, 5,"), false},            // the end of the file, early
      {replaced(replaced(good, point2, ""), "D99,\r\n", "D99,\r\n" + point2), false},  // late
      {replaced(good, "D99,\r\nZ00,\r\n", "Z00,\r\n"), false},      // the last parcel left open
      {replaced(good, S("G00,01,町"), S("G00,01,村")), false},
      {lf_only, true},                                                  // as other writers end lines
  };
  for (const auto& [bytes, as_written] : cases) {
    const std::string found = outcome(bytes, whole);
    EXPECT_EQ(found == "as written", as_written) << found << "\n" << U(bytes);
    EXPECT_EQ(outcome(bytes, in_parts), found) << U(bytes);
    EXPECT_EQ(outcome(bytes, in_larger_parts), found) << U(bytes);
  }
}

TEST_F(WriteSimaTest, EmptyTables) {
  // Empty tables still give the whole header, an empty A00 to A99 section and the closing Z00.
  EXPECT_EQ(Write(true), (std::vector<std::string>{
                             "G00,01,", "Z00,out.sim", "Z00,/SIMA共通フォーマットデータ/,",
                             "Z00,/座標点数:0 筆個数:0/,", "Z00,/座標/,", "A00,", "A99,", "Z00,"}));
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(WriteSimaTest, ControlPointsOnlyAreNumberedFromOne) {
  Control("T1", 1000, 2000);
  // X -1 and Y 0 become 0.000,-0.001: Y first, and the sign survives below one metre. The repeated
  // T1 is kept as a record of its own, not merged.
  Control("補2", -1, 0);
  Control("T1", 1000, 2000);
  auto lines = Write(true);
  // Skips the five header lines, so the comparison starts at A00.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
            (std::vector<std::string>{"A00,", "A01,1,T1,2.000,1.000,,", "A01,2,補2,0.000,-0.001,,",
                                      "A01,3,T1,2.000,1.000,,", "A99,", "Z00,"}));
}

TEST_F(WriteSimaTest, CornersParcelsAndControlPoints) {
  // Sorted point table: indexes follow X then Y.
  Point("K1", 0, 0, 5, 6);                  // 1
  Point("K2", 0, 10000, 0, 10000);          // 2
  // A comma in a name is written as it stands, so this point's A01 line has one field more than
  // the others.
  Point("K,3", 10000, 0, 10003, 0);         // 3
  Point("K4", 10000, 10000, 10000, 10000);  // 4
  tables_.pnt.PntSort();
  Parcel("1-1", 3, 7, {{0, 0, 1}, {10000, 0, 3}, {10000, 10000, 4}, {0, 10000, 2}, {0, 0, 1}});
  // Shares two corners; one corner 200 mm off K4 (joined by nearness), one without a point.
  Parcel("2番", 3, 8, {{10000, 0, 3}, {20000, -1, 0}, {10000, 10200, 4}, {10000, 0, 3}});
  Parcel("空", 0, 0, {});
  // A parcel with a single vertex gets its D00, Z00 and D99 lines but no B01, just like the one
  // with no vertices.
  Parcel("点", 0, 0, {{0, 0, 1}});
  Control("T1", 5000, 5000);

  auto lines = Write(true, "地区,1");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "G00,01,地区,1",
                       "Z00,out.sim",
                       "Z00,/SIMA共通フォーマットデータ/,",
                       "Z00,/座標点数:6 筆個数:4/,",
                       "Z00,/座標/,",
                       "A00,",
                       "A01,1,K1,0.006,0.005,,",  // attribute coordinates, Y first
                       "A01,2,K2,10.000,0.000,,",
                       "A01,3,K,3,0.000,10.003,,",
                       "A01,4,K4,10.000,10.000,,",
                       "A01,5,K4,10.000,10.000,,",  // the point's coordinates, not the vertex's
                       "A01,6,NON6,-0.001,20.000,,",
                       "A01,7,T1,5.000,5.000,,",
                       "A99,",
                       "D00, 1,1-1,1,",
                       "Z00, Oaza=3/Koaza=7,",
                       "B01,1,K1,",
                       "B01,3,K,3,",
                       "B01,4,K4,",
                       "B01,2,K2,",
                       "D99,",
                       "D00, 2,2番,1,",
                       "Z00, Oaza=3/Koaza=8,",
                       "B01,3,K,3,",
                       "B01,6,6,",
                       "B01,5,K4,",
                       "D99,",
                       "D00, 3,空,1,",
                       "Z00, Oaza=0/Koaza=0,",
                       "D99,",
                       "D00, 4,点,1,",
                       "Z00, Oaza=0/Koaza=0,",
                       "D99,",
                       "Z00,",
                   }));
  // The one corner without a point is logged under its NON name. The corner 200 mm off K4 is not,
  // because its index still leads to a point.
  EXPECT_EQ(Log(), std::vector<std::string>{
                       "筆界点がみつかりませんでした。,NON6      -0.001      20.000,,,,"});
  // The writer has to call the observer while it works, which keeps a window responsive during a
  // long run.
  EXPECT_GT(observer_.pumps, 0);
}

// Parcel blocks are made in runs of parcels on two threads and written in order: every block of
// a district of several runs comes whole and in its place.
TEST_F(WriteSimaTest, ManyParcelsComeInOrder) {
  const std::int32_t kParcels = 10000;
  // No two parcels share a corner, so each adds three new numbers: parcel 2 has (20,0), (20,5) and
  // (25,0), numbered 4, 5 and 6, which is 3 * i - 2 up to 3 * i.
  for (std::int32_t i = 1; i <= kParcels; ++i)
    Parcel(std::to_string(i), i, 0, {{i * 10, 0, 0}, {i * 10, 5, 0}, {i * 10 + 5, 0, 0}});
  WriteSima(DiskFiles(), "out.sim", "", false, tables_, log_, observer_);
  std::string expected;
  for (std::int32_t i = 1; i <= kParcels; ++i) {
    const std::string n = std::to_string(i), a = std::to_string(3 * i - 2),
                      b = std::to_string(3 * i - 1), c = std::to_string(3 * i);
    expected += "D00, " + n + "," + n + ",1,\r\nZ00, Oaza=" + n + "/Koaza=0,\r\nB01," + a + "," +
                a + ",\r\nB01," + b + "," + b + ",\r\nB01," + c + "," + c + ",\r\nD99,\r\n";
  }
  expected += "Z00,\r\n";
  const std::string written = ReadFile("out.sim");
  // The 6 is the length of the A99 line with its line end, so the comparison starts at the first
  // D00.
  const size_t blocks = written.find("A99,\r\n") + 6;
  // A plain truth check keeps a failure from printing two texts of 10000 parcels.
  EXPECT_TRUE(written.substr(blocks) == expected);
}

TEST_F(WriteSimaTest, GeometricCoordinatesWithoutAttributeUse) {
  Point("K1", 1, 2, 5, 6);
  tables_.pnt.PntSort();
  Parcel("1", 0, 0, {{1, 2, 1}, {3, 4, 0}});
  Control("T", 7, 8);
  auto lines = Write(false);
  // These are the three A01 lines after A00. K1 shows 0.002,0.001 from its position (1, 2), not
  // 0.006,0.005 from its attributes (5, 6).
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 9),
            (std::vector<std::string>{"A01,1,K1,0.002,0.001,,", "A01,2,NON2,0.004,0.003,,",
                                      "A01,3,T,0.008,0.007,,"}));
}

TEST_F(WriteSimaTest, FileNamePartOfTheSimaName) {
  // In Shift-JIS the second byte of 表 and of ソ equals a backslash. A search for the last separator
  // byte by byte would cut these names in the middle, while a real backslash still has to split
  // the path.
  struct Case {
    std::string path;
    std::string z00;
  } cases[] = {
      {"sub/表.sim", "Z00,表.sim"}, {"ソフト.sim", "Z00,ソフト.sim"}, {"sub\\x.sim", "Z00,x.sim"}};
  // The folder has to exist beforehand, because WriteSima reports a missing one as an error.
  std::filesystem::create_directory("sub");
  for (const Case& c : cases) EXPECT_EQ(Write(true, "", c.path)[1], c.z00) << c.path;
}

TEST_F(WriteSimaTest, UnwritableFileIsAnIoError) {
  EXPECT_THROW(WriteSima(DiskFiles(), "missing/out.sim", "", true, tables_, log_, observer_),
               IoError);
  // A write that fails at its end leaves the earlier file whole and no temporary file.
  Control("T", 1, 2);
  // A folder that is not empty stands where the output belongs, so a finished temporary file
  // cannot take its place.
  std::filesystem::create_directory("out.sim");
  test::WriteFile("out.sim/earlier", "x");
  EXPECT_THROW(WriteSima(DiskFiles(), "out.sim", "", true, tables_, log_, observer_), IoError);
  EXPECT_EQ(ReadFile("out.sim/earlier"), "x");
  EXPECT_FALSE(std::filesystem::exists("out.sim.zelko-tmp"));
}

}  // namespace
}  // namespace zelko

namespace zelko {
namespace {

// SIMA files as other writers write them: LF line ends, an elevation after the coordinates,
// records Zelko does not write (skipped and counted), corners named by their bare number, a
// parcel's lot and a point's name with commas as Zelko writes them.
TEST(ReadSimaTest, ReadsTheShapesWritersProduce) {
  // With the format line present, the coordinates are the fourth and third fields from the end.
  // That makes "P,2" the name in the second A01 and leaves 12.5 in the first as an extra.
  const std::string text = test::S(
      "G00,01,見本,地区\n"
      "Z00,other.sim\n"
      "Z00,/SIMA共通フォーマットデータ/,\n"
      "A00,\n"
      "A01,1,P1,100.000,200.000,12.5,\n"
      "A01,2,P,2,101.5,-200.0004,,\r\n"
      "A01,3,NON3,102.000,202.000,,\n"
      "A99,\n"
      "C00,1,X,Y,\n"
      "E00,\n"
      "E00,\n"
      "D00, 7,12-3,番外,1,\n"
      "Z00, Oaza=4/Koaza=5,\n"
      "B01,1,P1,\n"
      "B01,2,P,2,\n"
      "B01,3,3,\n"
      "D99,\n"
      "D00,8,9\n"
      "B01,1,P1\n"
      "D99\n");
  const SimaFile f = ReadSimaText(text, "other.sim");
  EXPECT_EQ(f.title, test::S("見本,地区"));
  ASSERT_EQ(f.points.size(), 3u);
  EXPECT_EQ(f.points[0].name, "P1");
  EXPECT_EQ(f.points[0].y, 100000);
  EXPECT_EQ(f.points[0].x, 200000);
  EXPECT_EQ(f.points[1].name, "P,2");
  EXPECT_EQ(f.points[1].y, 101500);
  // -200.0004 m is finer than a millimetre and is rounded to -200000.
  EXPECT_EQ(f.points[1].x, -200000);
  // Lines are counted from one, and LF and CRLF ends count alike.
  EXPECT_EQ(f.points[2].line, 7);
  ASSERT_EQ(f.parcels.size(), 2u);
  EXPECT_EQ(f.parcels[0].number, 7);
  EXPECT_EQ(f.parcels[0].lot, test::S("12-3,番外"));
  EXPECT_EQ(f.parcels[0].oaza, 4);
  EXPECT_EQ(f.parcels[0].koaza, 5);
  // A span owns nothing, so f has to outlive it.
  const std::span<const SimaCorner> first = f.Corners(f.parcels[0]);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[1].name, "P,2");
  EXPECT_EQ(first[2].number, 3);
  // The corner keeps the bare name from its B01 line, although point 3 is called NON3.
  EXPECT_EQ(first[2].name, "3");
  EXPECT_EQ(f.parcels[1].lot, "9");
  EXPECT_EQ(f.Corners(f.parcels[1])[0].name, "P1");
  EXPECT_EQ(f.skipped, (std::map<std::string, std::int32_t>{{"C00", 1}, {"E00", 2}}));
}

// Without Zelko's format line the coordinates are the third and fourth fields, whatever follows.
TEST(ReadSimaTest, OtherWritersCoordinatesStandThird) {
  // Counting from the end would take 2.0 and 3.5 as the first line's coordinates. The second line
  // shows that the trailing commas may be absent.
  const SimaFile f = ReadSimaText("A01,1,P,1.0,2.0,3.5,,\nA01,2,Q,1.25,-2.5\n", "o.sim");
  ASSERT_EQ(f.points.size(), 2u);
  EXPECT_EQ(f.points[0].y, 1000);
  EXPECT_EQ(f.points[0].x, 2000);
  EXPECT_EQ(f.points[1].x, -2500);
}

// A malformed file ends the read with an error naming the file and line.
TEST(ReadSimaTest, AMalformedFileIsNamedWithItsLine) {
  // A duplicate is reported at its second A01, but a corner without its point and an unclosed
  // parcel are reported at the parcel's D00.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"A01,1,P,abc,2.0,,\n", "A01 の座標「abc」「2.0」が数値ではありません（s.sim 1行）"},
      {"A01,x,P,1.0,2.0,,\n", "点番号「x」が整数ではありません（s.sim 1行）"},
      {"A01,1,P,1.0,2.0,,\nA01,1,Q,1.0,2.0,,\n", "点番号 1 の A01 が二つあります（s.sim 2行）"},
      {"D00,1,5,1,\nB01,2,Q,\nD99,\n",
       "区画の角が点番号 2 の点を指していますが、その A01 がありません（s.sim 1行 の区画）"},
      {"A01,1,P,1.0,2.0,,\nD00,1,5,1,\nB01,1,P,\n", "区画が D99 で閉じていません（s.sim 2行 の D00）"},
      {"B01,1,P,\n", "D00 の外に B01 があります（s.sim 1行）"},
      {"D00,1,5,1,\nD00,2,6,1,\n", "D99 の前に次の D00 があります（s.sim 2行）"},
      {"A01,1,P\n", "A01 の項目が足りません（s.sim 1行）"},
  };
  for (const Case& c : cases) {
    try {
      ReadSimaText(c.text, "s.sim");
      ADD_FAILURE() << c.text;
    } catch (const ZelkoError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("SIMA ファイルを読めません: ") + c.error)
          << c.text;
    }
  }
}

// Zelko's own file reads back whole: every corner's point has its A01, named alike, and the
// counts the file states.
TEST(ReadSimaTest, ReadsZelkosOwnFile) {
  const SimaFile f = ReadSimaFile(
      DiskFiles(), std::string(ZELKO_SOURCE_DIR) + "/tests/expected/sample.sim");
  EXPECT_EQ(f.points.size(), 975u);
  EXPECT_EQ(f.parcels.size(), 360u);
  EXPECT_TRUE(f.skipped.empty());
  std::map<std::int32_t, std::string> names;
  // The map has to be complete before the corners are checked against it.
  for (const SimaPoint& p : f.points) names[p.number] = p.name;
  for (const SimaParcel& parcel : f.parcels)
    for (const SimaCorner& c : f.Corners(parcel)) {
      // For a number without an A01 the lookup yields an empty name, which then fails the
      // comparison.
      const std::string& name = names[c.number];
      // A corner without a surveyed point is written as its bare number, so corner "6" belongs to
      // point "NON6".
      EXPECT_TRUE(name == c.name || name == "NON" + c.name) << name << " " << c.name;
    }
  EXPECT_EQ(f.parcels[0].oaza, 1);
}

}  // namespace
}  // namespace zelko
