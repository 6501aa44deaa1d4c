// A run's plan: no output may be an input, the settings file or another output, whichever path
// the run takes, and what the summary names is what was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "app/convert.h"
#include "app/run_report.h"
#include "tests/map_sheet_builder.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::ReadFile;

// Every file below the current folder but the settings file, with its bytes.
std::map<std::string, std::string> Snapshot() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
    if (entry.is_regular_file() && entry.path().filename() != "s.Ini")
      files[entry.path().lexically_normal().generic_string()] = ReadFile(entry.path());
  return files;
}

// An output a run can be told to write somewhere: how to put it at `path`, and the paths that
// are its own (the SIMA file's log moves with it, and out.err is refused as a SIMA name). The
// problem layer is a pair: only a .mif or .mid name can land on another file.
struct OutputSetting {
  const char* name;
  std::function<void(RunValues&, const std::string&)> put;
  std::set<std::string> own;
  bool pair = false;
};

struct Scenario {
  const char* name;
  std::function<void()> write_inputs;
  std::function<void(RunValues&)> values;
  std::vector<std::string> inputs;   // every file the run reads
  std::vector<std::string> outputs;  // every file it writes, as planned
  std::vector<OutputSetting> settable;
};

void WriteMifInputs() {
  test::WriteSjisLines("ften.mif", "Columns 3\nX座標 F\nY座標 F\n筆界点名称 C\nData\nPoint 1 2\n");
  test::WriteSjisLines("ften.mid", "1,2,点1\n");
  test::WriteSjisLines("fude.mif",
                       "Columns 3\n大字 I\n小字 I\n地番 C\nData\nRegion 1\n4\n1 2\n3 4\n1 4\n1 2\n");
  test::WriteSjisLines("fude.mid", "1,2,12-3\n");
  test::WriteSjisLines("zten.mif", "Columns 1\n図根点名称 C\nData\nPoint 9 9\n");
  test::WriteSjisLines("zten.mid", "T1\n");
}

void MifValues(RunValues& v) {
  v.FudeName = "fude";
  v.FTenName = "ften";
  v.ZTenName = "zten";
  v.OoazaFName = test::S("大字");
  v.KoazaFName = test::S("小字");
  v.KakuFName = test::S("地番");
  v.FTenFName = test::S("筆界点名称");
  v.ZTenFName = test::S("図根点名称");
  v.XFName = test::S("X座標");
  v.YFName = test::S("Y座標");
}

// Every output that a value names on its own.
void NameEveryOutput(RunValues& v) {
  v.SimaName = "out.sim";
  v.ListingName = "list.csv";
  v.ProblemLayerName = "p.mif";
  v.ProblemPictureName = "p.svg";
  v.AreaTableName = "a.csv";
}

const std::vector<OutputSetting> kNamedOutputs = {
    {"SIMA file", [](RunValues& v, const std::string& p) { v.SimaName = p; },
     {"out.sim", "out.err"}},
    {"listing", [](RunValues& v, const std::string& p) { v.ListingName = p; }, {"list.csv"}},
    {"problem layer", [](RunValues& v, const std::string& p) { v.ProblemLayerName = p; },
     {"p.mif", "p.mid"}, true},
    {"picture", [](RunValues& v, const std::string& p) { v.ProblemPictureName = p; }, {"p.svg"}},
    {"area table", [](RunValues& v, const std::string& p) { v.AreaTableName = p; }, {"a.csv"}},
};
const std::vector<std::string> kMifInputs = {"fude.mif", "fude.mid", "ften.mif",
                                             "ften.mid", "zten.mif", "zten.mid"};
const std::vector<std::string> kMifOutputs = {"out.sim", "out.err", "list.csv", "p.mif",
                                              "p.mid",   "p.svg",   "a.csv"};

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> s;
  s.push_back({"MIF/MID pairs", WriteMifInputs,
               [](RunValues& v) {
                 MifValues(v);
                 NameEveryOutput(v);
               },
               kMifInputs, kMifOutputs, kNamedOutputs});
  s.push_back({"registry sheet",
               [] { test::WriteFile("sheet.xml", test::SquareParcel("8").Xml()); },
               [](RunValues& v) {
                 v.FudeName = "sheet.xml";
                 NameEveryOutput(v);
               },
               {"sheet.xml"},
               kMifOutputs,
               kNamedOutputs});
  // A split run's district files are known once the parcels are read: still before anything
  // is written. The SIMA name only names them (and the log).
  std::vector<std::string> split_outputs = kMifOutputs;
  split_outputs[0] = "out_1.sim";
  s.push_back({"--split", WriteMifInputs,
               [](RunValues& v) {
                 MifValues(v);
                 NameEveryOutput(v);
                 v.Split = SplitBy::kOaza;
               },
               kMifInputs, split_outputs, {kNamedOutputs.begin() + 1, kNamedOutputs.end()}});
  // A zip of sheets into a folder: each sheet's outputs are named after it there.
  s.push_back({"--sima-dir",
               [] {
                 test::WriteZip("city.zip", {{"a.xml", test::SquareParcel("1").Xml()},
                                             {"b.xml", test::SquareParcel("2").Xml()}});
                 std::filesystem::create_directory("sheets");
               },
               [](RunValues& v) {
                 v.FudeName = "city.zip";
                 v.SimaDir = "sheets";
                 v.ListingName = "list.csv";
                 v.ProblemLayer = v.ProblemPicture = v.AreaTable = true;
               },
               {"city.zip"},
               {"list.csv", "sheets/a.sim", "sheets/a.err", "sheets/a_problems.mif",
                "sheets/a_problems.mid", "sheets/a_problems.svg", "sheets/a_面積.csv",
                "sheets/b.sim", "sheets/b.err", "sheets/b_problems.mif", "sheets/b_problems.mid",
                "sheets/b_problems.svg", "sheets/b_面積.csv"},
               {kNamedOutputs[1]}});
  return s;
}

class RunPlanTest : public test::ScratchTest {
 protected:
  ConvertResult Convert(const RunValues& v) {
    Converter converter(SettingsFile("s.Ini", DiskFiles()), observer_, DiskFiles());
    return converter.Convert(v, ConvertMode::kCommandLine);
  }
  // The run is refused for a clash, and every file keeps its bytes; none is added.
  void ExpectRefused(const RunValues& v, const std::string& what) {
    const auto before = Snapshot();
    const ConvertResult r = Convert(v);
    EXPECT_FALSE(r.ok) << what;
    EXPECT_NE(r.error.find("と同じファイルです"), std::string::npos) << what << ": " << r.error;
    EXPECT_TRUE(Snapshot() == before) << what;
    // The settings file is written the run's status, and keeps what it held.
    EXPECT_NE(ReadFile("s.Ini").find("[x]\r\n"), std::string::npos) << what;
  }

  test::RecordingObserver observer_;
};

// Each output put on each input, on the settings file and on each other output of the same run:
// refused before anything is written, on every path a run can take.
TEST_F(RunPlanTest, EveryOutputOnEveryOtherFileIsRefusedBeforeAnythingIsWritten) {
  for (const Scenario& s : Scenarios()) {
    SCOPED_TRACE(s.name);
    for (const auto& entry : std::filesystem::directory_iterator("."))
      std::filesystem::remove_all(entry.path());
    test::WriteFile("s.Ini", "[x]\r\n");
    s.write_inputs();
    RunValues base;
    s.values(base);
    {  // the run as planned writes what the scenario says
      const ConvertResult r = Convert(base);
      ASSERT_TRUE(r.ok) << r.error;
      for (const std::string& output : s.outputs)
        EXPECT_TRUE(std::filesystem::exists(test::NativePath(output))) << output;
    }
    std::vector<std::string> targets = s.inputs;
    targets.push_back("s.Ini");
    targets.insert(targets.end(), s.outputs.begin(), s.outputs.end());
    for (const OutputSetting& setting : s.settable) {
      for (const std::string& target : targets) {
        if (setting.own.contains(target)) continue;
        if (setting.pair && !target.ends_with(".mif") && !target.ends_with(".mid")) continue;
        RunValues v = base;
        setting.put(v, target);
        ExpectRefused(v, std::string(setting.name) + " on " + target);
      }
    }
#ifndef _WIN32
    // Each planned output as a link to each input and to the settings file.
    for (const std::string& output : s.outputs) {
      for (const std::string& target : s.inputs) {
        const auto kept = std::filesystem::temp_directory_path() / "zelko-kept";
        std::filesystem::rename(test::NativePath(output), kept);
        std::filesystem::create_symlink(std::filesystem::absolute(target),
                                        test::NativePath(output));
        ExpectRefused(base, output + " linked to " + target);
        std::filesystem::remove(test::NativePath(output));
        std::filesystem::rename(kept, test::NativePath(output));
      }
    }
#endif
  }
}

// A zip of sheets into a folder, split by district, with every output: each sheet's summary names
// exactly the files it wrote, the command line's lines among them.
TEST_F(RunPlanTest, TheSummaryNamesWhatWasWritten) {
  test::WriteFile("s.Ini", "[x]\r\n");
  test::WriteZip("city.zip", {{"a.xml", test::SquareParcel("1").Xml()},
                              {"b.xml", test::SquareParcel("2").Xml()}});
  RunValues v;
  v.FudeName = "city.zip";
  v.SimaDir = "sheets";
  v.Split = SplitBy::kOaza;
  v.ListingName = "list.csv";
  v.ProblemLayerName = "p";  // each sheet's own instead
  v.AreaTableName = "a.csv";
  v.ProblemPicture = true;
  const ConvertResult r = Convert(v);
  ASSERT_TRUE(r.ok) << r.error;
  // Paths as the file system gives them ("sheets\\a.sim" on Windows), compared with '/'.
  auto generic = [](std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  };
  std::set<std::string> named;
  for (const SheetResult& sheet : r.sheets)
    for (const PlannedOutput& file : sheet.summary.files) named.insert(generic(file.path));
  for (const PlannedOutput& file : r.summary.files) named.insert(generic(file.path));  // the report
  std::set<std::string> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("sheets"))
    written.insert(entry.path().generic_string());
  written.insert("list.csv");
  EXPECT_EQ(named, written);
  EXPECT_TRUE(named.contains("sheets/a_15_作町.sim"));  // the district named as the sheet names it
  EXPECT_TRUE(named.contains("sheets/a_面積.csv"));
  const std::string report = generic(RunReport(r, Language::kEnglish));
  for (const char* file : {"sheets/a_15_作町.sim (1 parcel)", "log sheets/b.err",
                                  "problem layer sheets/a_problems.mif", "area table sheets/b_面積.csv",
                                  "picture sheets/a_problems.svg", "point listing",
                                  "run report sheets/変換結果.csv"})
    EXPECT_NE(report.find(file), std::string::npos) << file << "\n" << report;
}

}  // namespace
}  // namespace zelko
