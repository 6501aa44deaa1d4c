#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli_main.h"
#include "platform/file_names.h"
#include "tests/test_util.h"
#include "tools/gen/gen_main.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

const fs::path kSource = ZELKO_SOURCE_DIR;
const char* const kPairs[] = {"fude.mif", "fude.mid", "ften.mif",
                              "ften.mid", "zten.mif", "zten.mid"};

class SampleTest : public test::ScratchTest {};

TEST_F(SampleTest, ConvertsToTheReviewedOutput) {
  for (const char* f : kPairs) fs::copy_file(kSource / "samples" / f, f);
  std::ostringstream out, err;
  ASSERT_EQ(cli::CliMain({"--fude", "fude", "--ften", "ften", "--zten", "zten", "--sima",
                          "sample.sim", "--title", "サンプル地区"},
                         out, err, false, Language::kEnglish, DiskFiles()),
            0)
      << err.str();
  // What was read and written, the problems by kind (the generator put 8 corner positions off
  // their point, 4 without one, and 36 points along the roads), and where every file is.
  EXPECT_EQ(err.str(),
            "zelko-cli: read 360 parcels, 977 boundary points and 30 control points\n"
            "zelko-cli: wrote 975 point records: 945 corner points + 30 control points\n"
            "zelko-cli: problems: 14 corners joined within the tolerance (at 8 positions), 10 "
            "corners without a point (at 4 positions), 36 boundary points unused; 28 log lines\n"
            "zelko-cli: files: SIMA sample.sim, log sample.err, point listing " +
                PointListingName() + "\n");
  // Compared whole: any difference in a byte is a difference the CAD import would see.
  EXPECT_TRUE(
      test::SameBytes(ReadFile("sample.sim"), ReadFile(kSource / "tests/expected/sample.sim")));
  EXPECT_TRUE(
      test::SameBytes(ReadFile("sample.err"), ReadFile(kSource / "tests/expected/sample.err")));
  EXPECT_TRUE(test::SameBytes(ReadFile(PointListingName()),
                              ReadFile(kSource / "tests/expected/sample-testften.csv")));
}

// Several boundary points on one position: which of them names a corner depends on where the
// heap sort puts equal points, on the re-sort at the end of the parcel file and on the pick of
// the binary and the near search. Any change there shows in these files.
TEST_F(SampleTest, SharedPositionsConvertToTheReviewedOutput) {
  for (const char* f : {"fude.mif", "fude.mid", "ften.mif", "ften.mid"})
    fs::copy_file(kSource / "tests/fixtures" / (std::string("shared_") + f), f);
  std::ostringstream out, err;
  ASSERT_EQ(cli::CliMain(
                {"--fude", "fude", "--ften", "ften", "--sima", "shared.sim", "--title", "共有位置"},
                out, err, false, Language::kEnglish, DiskFiles()),
            0)
      << err.str();
  EXPECT_TRUE(
      test::SameBytes(ReadFile("shared.sim"), ReadFile(kSource / "tests/expected/shared.sim")));
  EXPECT_TRUE(
      test::SameBytes(ReadFile("shared.err"), ReadFile(kSource / "tests/expected/shared.err")));
  EXPECT_TRUE(test::SameBytes(ReadFile(PointListingName()),
                              ReadFile(kSource / "tests/expected/shared-testften.csv")));
}

TEST_F(SampleTest, GeneratorWritesTheBundledSample) {
  std::ostringstream out, err;
  ASSERT_EQ(gen::GenMain({"--out", "gen"}, out, err), 0) << err.str();
  for (const char* f : kPairs)
    EXPECT_TRUE(test::SameBytes(ReadFile(fs::path("gen") / f), ReadFile(kSource / "samples" / f)))
        << f;
}

TEST_F(SampleTest, GeneratorHelpIsNoError) {
  std::ostringstream out, err;
  EXPECT_EQ(gen::GenMain({"--help"}, out, err), 0);
  EXPECT_TRUE(out.str().starts_with("Usage: zelko-gen")) << out.str();
  EXPECT_EQ(err.str(), "");
}

TEST_F(SampleTest, GeneratorRefusesCountsThatAreNotNumbers) {
  for (const char* value : {"abc", "12x", "-3", ""}) {
    std::ostringstream out, err;
    EXPECT_EQ(gen::GenMain({"--out", "gen", "--rows", value}, out, err), 2) << value;
    EXPECT_TRUE(err.str().starts_with("zelko-gen: --rows needs a whole number, not '" +
                                      std::string(value) + "'\n"))
        << err.str();
  }
}

// The generator writes the same district as MIF/MID pairs and as a registry map sheet: both give
// the same SIMA file. Geometric coordinates (the sheet has no attribute ones), corners without a
// boundary point and parcels outside the district among them; corners off their point only exist
// in the MIF files, where a corner and its point are two things.
TEST_F(SampleTest, AGeneratedSheetConvertsAsItsMifFilesDo) {
  std::ostringstream out, err;
  ASSERT_EQ(gen::GenMain({"--out", "gen", "--xml", "--offsets", "0", "--missing", "6", "--outside",
                          "9", "--seed", "7"},
                         out, err),
            0)
      << err.str();
  fs::create_directories("mif");
  fs::create_directories("xml");
  fs::current_path("mif");
  ASSERT_EQ(cli::CliMain({"--fude", "../gen/fude", "--ften", "../gen/ften", "--zten", "../gen/zten",
                          "--no-attr-xy", "--sima", "out.sim"},
                         out, err, false, Language::kEnglish, DiskFiles()),
            0)
      << err.str();
  fs::current_path("../xml");
  ASSERT_EQ(cli::CliMain({"--moj", "../gen/district.xml", "--keep-outside", "--sima", "out.sim"},
                         out, err, false, Language::kEnglish, DiskFiles()),
            0)
      << err.str();
  fs::current_path("..");
  const std::string sima = ReadFile("mif/out.sim");
  EXPECT_NE(sima.find("NON"), std::string::npos);  // the corners without a point are there
  EXPECT_NE(sima.find(test::S(",地区外")), std::string::npos);
  EXPECT_TRUE(test::SameBytes(ReadFile("xml/out.sim"), sima));
}

// On a terminal the command line shows how far it has come, unless told to be quiet.
TEST_F(SampleTest, ProgressOnATerminalUnlessQuiet) {
  for (const char* f : kPairs) fs::copy_file(kSource / "samples" / f, f);
  for (bool quiet : {false, true}) {
    std::vector<std::string> args = {"--fude", "fude", "--ften", "ften", "--sima", "s.sim"};
    if (quiet) args.push_back("--quiet");
    std::ostringstream out, err;
    ASSERT_EQ(cli::CliMain(args, out, err, true, Language::kEnglish, DiskFiles()), 0) << err.str();
    EXPECT_EQ(err.str().find("\r\x1b[K") != std::string::npos, !quiet) << err.str();
  }
}

}  // namespace
}  // namespace zelko
