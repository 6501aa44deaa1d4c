#include "mapinfo/mif_pair.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/error_log.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::ReadFile;
using test::S;
using test::U;
using Fields = std::vector<std::pair<int, std::string>>;

// A pair as text, for the reader to take without a file.
MifPairInput Pair(std::string name, std::string mif, std::string mid) {
  return {std::move(name), MemorySource(std::move(mif)), MemorySource(std::move(mid))};
}

class MifPairTest : public test::ScratchTest {
 protected:
  void TearDown() override {
    log_file_.CloseErrorLog();
    ScratchTest::TearDown();
  }

  // Reads a POINT pair with the column settings X, Y, 名称 (in that order) and gives, per
  // object, the fields delivered to the columns (0 = X, 1 = Y, 2 = 名称).
  std::vector<Fields> Read(const std::string& mif, const std::string& mid,
                           std::array<std::string, 3> names = {"X", "Y", "名称"}) {
    for (auto& n : names) n = S(n);
    MifColumns columns{{names[0], names[1], names[2]},
                       {kNoFieldPntX, kNoFieldPntY, kNoFieldPntName}};
    log_file_.OpenErrorLog(DiskFiles(), Path("log.sim"));
    MifPairReader reader("POINT", columns, Pair("p", test::SjisLines(mif), test::SjisLines(mid)),
                         log_file_);
    std::vector<Fields> objects;
    std::array<AttrField, kMaxColumns> fields;
    while (reader.NextObject()) {
      Fields got;
      int n = reader.ReadAttributes(fields);
      for (int i = 0; i < n; ++i)
        got.emplace_back(fields[i].column, U(std::string(fields[i].text)));
      objects.push_back(got);
    }
    log_file_.CloseErrorLog();
    log_ = U(ReadFile(Path("log.err")));
    return objects;
  }

  ErrorLog log_file_;
  std::string log_;
};

const char kHeader[] =
    "Version 300\nCharset \"WindowsJapanese\"\nColumns 4\n  名称 Char(10)\n  X Float\n"
    "  Y Float\n  備考 Char(20)\nData\n\n";

TEST_F(MifPairTest, FieldsGoToTheirColumnsInFieldOrder) {
  auto objects = Read(std::string(kHeader) + "Point 1 2\n    Symbol (35,0,12)\n point 3 4\n",
                      "\"K1\",10.5,20.5,x\nK2,11,21\n");
  EXPECT_EQ(objects, (std::vector<Fields>{{{2, "K1"}, {0, "10.5"}, {1, "20.5"}},
                                          {{2, "K2"}, {0, "11"}, {1, "21"}}}));
  // The second row has three fields of the four columns.
  EXPECT_EQ(log_, "MID の行の項目が足りません,p.mid 2行,,,,項目 3 / 列 4\r\n");
}

TEST_F(MifPairTest, ColumnNameMatching) {
  struct Case {
    const char* columns;  // the lines after "Columns n"
    std::array<std::string, 3> names;
    Fields fields;  // for the attribute line a,b,c
  } cases[] = {
      // Name, blank, type; leading blanks dropped.
      {"  X Float\n  Y Float\n  名称 Char(8)\n",
       {"X", "Y", "名称"},
       {{0, "a"}, {1, "b"}, {2, "c"}}},
      // A tab does not separate: "名称\tChar(8)" matches nothing.
      {"X Float\nY Float\n名称\tChar(8)\n", {"X", "Y", "名称"}, {{0, "a"}, {1, "b"}}},
      // Case and a trailing blank in the setting count.
      {"X Float\nY Float\n名称 Char(8)\n", {"x", "Y ", "名称"}, {{2, "c"}}},
      // Several columns of one name: the last wins.
      {"X Float\nX Float\nY Float\n", {"X", "Y", "名称"}, {{0, "b"}, {1, "c"}}},
      // A column named like two settings serves the first of them only.
      {"X Float\nY Float\n名称 Char(8)\n", {"X", "X", "名称"}, {{0, "a"}, {2, "c"}}},
  };
  for (const Case& c : cases) {
    auto objects =
        Read(std::string("Columns 3\n") + c.columns + "Data\nPoint 1 2\n", "a,b,c\n", c.names);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0], c.fields) << c.columns;
  }
}

TEST_F(MifPairTest, FirstObjectLogsMissingColumnsOnce) {
  Read("Columns 1\n  名称 Char(10)\nPoint 1 2\nPoint 3 4\n", "a\nb\n");
  EXPECT_EQ(log_,
            "フィールド筆界点X座標値が未定義,p,,,,\r\n"
            "フィールド筆界点Y座標値が未定義,p,,,,\r\n");
  Read("Columns 0\nData\n", "");  // no object: no message
  EXPECT_EQ(log_, "");
}

// Fields as MapInfo (and GDAL) write them: a text in double quotes holds its delimiters, and a
// doubled quote inside is one quote; a field that does not begin with a quote is taken as it
// stands.
TEST_F(MifPairTest, QuotedFieldsAsMapInfoWritesThem) {
  struct Case {
    const char* field;
    const char* value;
  } cases[] = {{"\"ABC\"", "ABC"},        {"\"\"", ""},          {"ABC\"", "ABC\""},
               {" \"A\" ", " \"A\" "},   {"\"a\"\"b\"", "a\"b"},  {"\"\"\"\"", "\""},
               {"\"甲町,字北\"", "甲町,字北"}, {"\"ab\"c", "ab"}};
  for (const Case& c : cases) {
    auto objects = Read("Columns 1\n名称 Char(9)\nPoint 1 2\n", std::string(c.field) + "\n");
    EXPECT_EQ(objects[0], (Fields{{2, c.value}})) << c.field;
  }
  // A quoted text holding a comma is one field: the columns after it keep their places.
  auto objects = Read("Columns 3\n所在 Char(40)\n名称 Char(9)\nX Float\nPoint 1 2\n",
                      "\"甲町,字北\",\"1,000.5\",7\n");
  EXPECT_EQ(objects[0], (Fields{{2, "1,000.5"}, {0, "7"}}));
  // A quote left open is an error naming the row.
  for (const char* open : {"\"", "\"ABC", "\"a\"\"b"}) {
    try {
      Read("Columns 1\n名称 Char(9)\nPoint 1 2\n", std::string(open) + "\n");
      ADD_FAILURE() << open;
    } catch (const ConversionError& e) {
      EXPECT_STREQ(e.what(), "引用符が閉じていません（p.mid 1行）") << open;
    }
  }
}

TEST_F(MifPairTest, ColumnCountsThatReadNoColumns) {
  for (const char* count : {"Columns 0", "Columns", "COLUMNS many", "columns -3"}) {
    // The would-be column lines are then ordinary header lines; attribute lines are still used
    // up one per object.
    auto objects = Read(std::string(count) + "\nX Float\nPoint 1 2\nPoint 3 4\n", "a\nb\n");
    EXPECT_EQ(objects, (std::vector<Fields>{{}, {}})) << count;
  }
  // Objects before the COLUMNS line are read with a count of 0.
  auto objects = Read("Point 1 2\nColumns 1\nX Float\nPoint 3 4\n", "a\nb\n");
  EXPECT_EQ(objects, (std::vector<Fields>{{}, {{0, "b"}}}));
}

// Every MapInfo object has its row in the .mid, also those a reader does not convert: a None
// (a record without geometry), a Line, a Text whose string looks like a keyword, a Collection
// (whose parts are not objects of their own). Otherwise every later object would take its
// neighbour's name.
TEST_F(MifPairTest, EveryObjectTakesItsAttributeLine) {
  auto objects = Read(
      "Columns 1\nX Float\nData\nPoint 1 2\nNONE\nLine 0 0 1 1\nPen (1,2,0)\nText\n"
      "    \"Point 9 9\"\n    0 0 1 1\nCollection 2\nMultipoint 2\n0 0\n1 1\nRegion 1\n  3\n"
      "0 0\n1 1\n0 0\nPoint 3 4\n",
      "a\nb\nc\nd\ne\nf\n");
  EXPECT_EQ(objects, (std::vector<Fields>{{{0, "a"}}, {{0, "f"}}}));
}

TEST_F(MifPairTest, ShortAttributeLinesGiveEmptyFields) {
  auto objects = Read(std::string(kHeader) + "Point 1 2\nPoint 3 4\nPoint 5 6\n", "K1\n,,\n\n");
  EXPECT_EQ(objects, (std::vector<Fields>{{{2, "K1"}, {0, ""}, {1, ""}},
                                          {{2, ""}, {0, ""}, {1, ""}},
                                          {{2, ""}, {0, ""}, {1, ""}}}));
}

// A .mid with more or fewer rows than the .mif has objects: which row belongs to which object
// cannot be told. A last row without its line end counts; nothing after a final line end does.
TEST_F(MifPairTest, RowsAndObjectsMustAgree) {
  struct Case {
    const char* mid;
    int rows;  // -1: the counts agree
  } cases[] = {
      {"a\r\nb\r\n", -1}, {"a\r\nb", -1}, {"a\r\n", 1}, {"a\r\nb\r\nc\r\n", 3}, {"", 0},
  };
  for (const Case& c : cases) {
    log_file_.OpenErrorLog(DiskFiles(), Path("log.sim"));
    MifPairReader reader(
        "POINT", {{"X", "Y", "N"}, {kNoFieldPntX, kNoFieldPntY, kNoFieldPntName}},
        Pair(Path("p"), "Columns 1\r\nX Float\r\nData\r\nPoint 1 2\r\nNone\r\n", c.mid), log_file_);
    std::array<AttrField, kMaxColumns> fields;
    std::string error;
    try {
      while (reader.NextObject()) reader.ReadAttributes(fields);
    } catch (const ConversionError& e) {
      error = e.what();
    }
    log_file_.CloseErrorLog();
    EXPECT_EQ(error, c.rows < 0 ? ""
                                : Path("p.mid") + ": " + std::to_string(c.rows) + " 行 / " +
                                      Path("p.mif") + ": 2 図形")
        << c.mid;
  }
}

TEST_F(MifPairTest, ASecondColumnsBlockKeepsEarlierMatches) {
  auto objects = Read("Columns 3\nA x\nX x\nY x\nPoint 1 2\nColumns 2\n名称 x\nB x\nPoint 3 4\n",
                      "a,b,c\nd,e,f\n");
  // X stays column 2; Y (column 3) is beyond the new count and no longer cut.
  EXPECT_EQ(objects, (std::vector<Fields>{{{0, "b"}, {1, "c"}}, {{2, "d"}, {0, "e"}}}));
}

TEST_F(MifPairTest, HostileColumnCountEndsAtTheEndOfTheFile) {
  auto start = std::chrono::steady_clock::now();
  auto objects = Read("Point 1 2\nColumns 2000000000\nX Float\n", "a\n", {"X", "", "名称"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(objects, (std::vector<Fields>{{}}));
}

TEST_F(MifPairTest, LinesEndingInLineFeedsAlone) {
  log_file_.OpenErrorLog(DiskFiles(), Path("log.sim"));
  MifPairReader reader("POINT", {{"X", "Y", "N"}, {kNoFieldPntX, kNoFieldPntY, kNoFieldPntName}},
                       Pair("lf", "Columns 1\nX Float\nData\nPoint 1 2\nPoint 3 4\n", "a\nb\n"),
                       log_file_);
  int objects = 0;
  std::array<AttrField, kMaxColumns> fields;
  while (reader.NextObject()) {
    ASSERT_EQ(reader.ReadAttributes(fields), 1);
    EXPECT_EQ(fields[0].text, objects == 0 ? "a" : "b");
    ++objects;
  }
  EXPECT_EQ(objects, 2);
}

TEST(MifPairNameTest, PairNames) {
  struct Case {
    const char* name;
    const char* mif;
    const char* mid;
  } cases[] = {{"survey", "survey.mif", "survey.mid"},
               {"a.b\\survey.MIF", "a.b\\survey.mif", "a.b\\survey.mid"},
               {"a.b\\survey", "a.b\\survey.mif", "a.b\\survey.mid"},
               {"/data/a.b/survey", "/data/a.b/survey.mif", "/data/a.b/survey.mid"},
               {"", ".mif", ".mid"}};
  for (const Case& c : cases) {
    EXPECT_EQ(MifName(c.name), c.mif);
    EXPECT_EQ(MidName(c.name), c.mid);
  }
}

// Programs that write another delimiter say so in the header; the fields are cut at it.
TEST_F(MifPairTest, DeclaredDelimiter) {
  struct Case {
    const char* delimiter_line;
    const char* mid;
    const char* name;
  } cases[] = {{"Delimiter \";\"\n", "\"A,1\";1.5;2.5\n", "A,1"},
               {"Delimiter \"\\t\"\n", "\"A,1\"\t1.5\t2.5\n", "A,1"},
               {"DELIMITER \"\t\"\n", "\"A,1\"\t1.5\t2.5\n", "A,1"},  // a tab itself
               {"Delimiter \",\"\n", "\"A;1\",1.5,2.5\n", "A;1"}};
  for (const Case& c : cases) {
    auto objects = Read(std::string("Version 300\n") + c.delimiter_line +
                            "Columns 3\n名称 C\nX F\nY F\nData\nPoint 1 2\n",
                        c.mid);
    EXPECT_EQ(objects, (std::vector<Fields>{{{2, c.name}, {0, "1.5"}, {1, "2.5"}}}))
        << c.delimiter_line;
  }
}

// GIS programs write FUDE.MIF and FUDE.MID; on Linux ".mid" would not find the attributes.
TEST_F(MifPairTest, ExtensionsInAnotherCase) {
  struct Case {
    const char* mif;
    const char* mid;
    const char* name;
  } cases[] = {{"UP.MIF", "UP.MID", "UP"},
               {"UP.MIF", "UP.MID", "UP.MIF"},
               {"mixed.Mif", "mixed.mID", "mixed"},
               {"low.mif", "low.MID", "low.mif"}};
  for (const Case& c : cases) {
    test::WriteFile(Path(c.mif), "Columns 1\r\nN Char(4)\r\nPoint 1 2\r\n");
    test::WriteFile(Path(c.mid), "a\r\n");
    std::optional<MifPairInput> pair = OpenMifPair(DiskFiles(), Path(c.name));
    ASSERT_TRUE(pair) << c.name;
    MifPairReader reader("POINT", {{"X", "Y", "N"}, {kNoFieldPntX, kNoFieldPntY, kNoFieldPntName}},
                         std::move(*pair), log_file_);
    log_file_.OpenErrorLog(DiskFiles(), Path("log.sim"));
    ASSERT_TRUE(reader.NextObject());
    std::array<AttrField, kMaxColumns> fields;
    ASSERT_EQ(reader.ReadAttributes(fields), 1) << c.name;
    EXPECT_EQ(fields[0].text, "a") << c.name;
    log_file_.CloseErrorLog();
  }
}

TEST_F(MifPairTest, APairWithAFileMissingDoesNotOpen) {
  test::WriteFile(Path("only.mif"), "Point 1 2\r\n");
  try {
    OpenMifPair(DiskFiles(), Path("only"));
    FAIL() << "a pair without its .mid opened";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "ファイルを読み込めません: " + Path("only.mid") +
                                         ": ファイルまたはフォルダーがありません");
  }
  EXPECT_FALSE(OpenMifPair(DiskFiles(), ""));  // no name, no input
}

}  // namespace
}  // namespace zelko
