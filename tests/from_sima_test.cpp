// A SIMA file as the run's input (--from-sima): Zelko's own files come back byte for byte, other
// writers' files as their points and parcels say, and a malformed file writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>

#include "cli/cli_main.h"
#include "platform/file_system.h"
#include "platform/user_language.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

class FromSimaTest : public test::ScratchTest {
 protected:
  int Run(std::vector<std::string> args) {
    err_.str("");
    return cli::CliMain(args, out_, err_, false, Language::kEnglish, DiskFiles());
  }
  // The file's lines but the second, the Z00 line naming the file.
  static std::vector<std::string> AllButItsName(const std::string& path) {
    std::vector<std::string> lines = test::Lines(test::ReadFile(path));
    lines.erase(lines.begin() + 1);
    return lines;
  }
  std::ostringstream out_, err_;
};

// The sample has corners joined to points off them and corners without a point: the file read
// back keeps its numbers, its NON records and its title, and passes --verify.
TEST_F(FromSimaTest, ZelkosOwnFileComesBackByteForByte) {
  test::WriteSampleSettings("s.Ini", "a.sim");
  ASSERT_EQ(Run({"--settings", "s.Ini", "--title", "サンプル地区", "--no-listing"}), 0) << err_.str();
  ASSERT_EQ(Run({"--from-sima", "a.sim", "--sima", "b.sim", "--verify", "--no-listing"}), 0)
      << err_.str();
  EXPECT_EQ(AllButItsName("b.sim"), AllButItsName("a.sim"));
  EXPECT_EQ(test::Lines(test::ReadFile("b.sim"))[1], "Z00,b.sim");
  // A title given wins over the file's.
  ASSERT_EQ(Run({"--from-sima", "a.sim", "--sima", "c.sim", "--title", "別", "--no-listing"}), 0);
  EXPECT_EQ(test::U(test::Lines(test::ReadFile("c.sim"))[0]), "G00,01,別");
}

// As another writer writes: LF line ends, records Zelko does not write, elevations, numbers
// that are not 1 to n (numbered anew by position), a point no corner names (a control point)
// and a corner repeating the first to close its parcel.
TEST_F(FromSimaTest, AnotherWritersFileIsReadAsItsRecordsSay) {
  test::WriteFile("in.sim", test::S("G00,01,現場,\n"
                                    "Z00,座標ﾃﾞｰﾀ,\n"
                                    "A00,\n"
                                    "A01,30,P3,10.000,20.000,5.2,\n"
                                    "A01,10,P1,0.000,0.000,5.0,\n"
                                    "A01,20,P2,0.000,20.000,5.1,\n"
                                    "A01,99,T1,50.000,50.000,\n"
                                    "A99,\n"
                                    "C00,1,x,\n"
                                    "D00,7,12-3,1,\n"
                                    "B01,10,P1,\n"
                                    "B01,20,P2,\n"
                                    "B01,30,P3,\n"
                                    "B01,10,P1,\n"
                                    "D99,\n"
                                    "E00,1,\n"
                                    "E01,2,\n"));
  ASSERT_EQ(Run({"--from-sima", "in.sim", "--sima", "out.sim", "--no-listing"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("in.sim: 読まなかったレコードがあります（C00 1 件、E00 1 件、E01 1 件）"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(AllButItsName("out.sim"),
            (std::vector<std::string>{
                test::S("G00,01,現場"), test::S("Z00,/SIMA共通フォーマットデータ/,"),
                test::S("Z00,/座標点数:3 筆個数:1/,"), test::S("Z00,/座標/,"), "A00,",
                "A01,1,P1,0.000,0.000,,", "A01,2,P2,0.000,20.000,,", "A01,3,P3,10.000,20.000,,",
                "A01,4,T1,50.000,50.000,,", "A99,", "D00, 1,12-3,1,",
                "Z00, Oaza=0/Koaza=0,", "B01,1,P1,", "B01,2,P2,", "B01,3,P3,", "D99,",
                "Z00,"}));
}

// Back to the GIS the pairs came from: the three pairs, read by Zelko, give the same points and
// the same parcels with the same corners (numbered anew: a corner that stood off its point now
// stands on it).
TEST_F(FromSimaTest, TheTablesGoBackToTheMifPairsZelkoReads) {
  test::WriteSampleSettings("s.Ini", "a.sim");
  ASSERT_EQ(Run({"--settings", "s.Ini", "--no-listing"}), 0) << err_.str();
  ASSERT_EQ(Run({"--from-sima", "a.sim", "--sima", "b.sim", "--mif", "district.mif",
                 "--no-listing"}),
            0)
      << err_.str();
  EXPECT_NE(err_.str().find("MIF/MID district.mif"), std::string::npos) << err_.str();
  ASSERT_EQ(Run({"--fude", "district", "--ften", "district_ften", "--zten", "district_zten",
                 "--sima", "c.sim", "--no-listing"}),
            0)
      << err_.str();
  // Each point record without its number, in order; each parcel's lot and corner names.
  auto content = [](const std::string& path) {
    std::vector<std::string> points, parcels;
    for (const std::string& line : test::Lines(test::ReadFile(path))) {
      if (line.starts_with("A01,"))
        points.push_back(line.substr(line.find(',', 4)));
      else if (line.starts_with("D00,"))
        parcels.push_back(line.substr(line.find(',', 5)));
      else if (line.starts_with("B01,"))
        parcels.back() += line.substr(line.find(',', 4));
    }
    std::sort(points.begin(), points.end());
    return std::pair(points, parcels);
  };
  EXPECT_EQ(content("c.sim"), content("a.sim"));
}

TEST_F(FromSimaTest, AMalformedFileWritesNothing) {
  test::WriteFile("out.sim", "earlier");
  test::WriteFile("in.sim", "G00,01,t,\r\nA00,\r\nA01,1,P1,0.000,x,\r\nA99,\r\n");
  EXPECT_EQ(Run({"--from-sima", "in.sim", "--sima", "out.sim", "--no-listing"}), 1);
  EXPECT_NE(err_.str().find("in.sim 3行"), std::string::npos) << err_.str();
  EXPECT_EQ(test::ReadFile("out.sim"), "earlier");
}

}  // namespace
}  // namespace zelko
