// Every file operation of a run can fail: the k-th open, read, create, write, close or rename is
// made to fail, for every k up to the number of them a conversion of the sample makes. Whichever
// fails, the run ends with exit 1 and a message (or, where the failure changes nothing, as a
// good run), the inputs are untouched, the SIMA file and the point listing are the old ones or
// the whole new ones, and the settings file never says 終了状態=1 for a run that failed (unless
// it could not be written at all, when it stays whole as it was).
//
// The failures come from a file system put in the disk's place, as a caller of zelko-cli's
// function can: the same on every platform.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "app/ini_file.h"
#include "cli/cli_main.h"
#include "platform/file_names.h"
#include "platform/file_system.h"
#include "tests/map_sheet_builder.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

// The disk, but the k-th operation fails. A run reads and writes on two threads: which call is
// the k-th may differ from run to run, and every order must end cleanly.
class FailingFiles : public FileSystem {
 public:
  void Arm(int fail_at) {
    calls_ = 0;
    armed_at_ = fail_at;
    std::lock_guard<std::mutex> lock(mutex_);
    failed_.clear();
  }
  void Disarm() { armed_at_ = -1; }
  int Calls() const { return calls_; }
  // What failed: "read s.Ini", "write out.sim.zelko-tmp" ...; empty when nothing did.
  std::string Failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
  }

  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
    if (FailNow("open " + path, EACCES)) return nullptr;
    std::unique_ptr<ByteSource> source = DiskFiles().OpenForReading(path);
    if (!source) return nullptr;
    return std::make_unique<Source>(*this, path, std::move(source));
  }
  std::unique_ptr<ByteSink> Create(const std::string& path) override {
    if (FailNow("create " + path, EACCES)) return nullptr;
    std::unique_ptr<ByteSink> sink = DiskFiles().Create(path);
    if (!sink) return nullptr;
    return std::make_unique<Sink>(*this, path, std::move(sink));
  }
  std::unique_ptr<ByteSink> CreateNew(const std::string& path) override {
    if (FailNow("create " + path, EACCES)) return nullptr;
    std::unique_ptr<ByteSink> sink = DiskFiles().CreateNew(path);
    if (!sink) return nullptr;
    return std::make_unique<Sink>(*this, path, std::move(sink));
  }
  void CopyPermissions(const std::string& from, const std::string& to) override {
    DiskFiles().CopyPermissions(from, to);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    if (FailNow("rename " + from, EXDEV)) return false;
    return DiskFiles().Rename(from, to);
  }
  bool Remove(const std::string& path) override { return DiskFiles().Remove(path); }
  bool Exists(const std::string& path) override { return DiskFiles().Exists(path); }
  bool IsFolder(const std::string& path) override { return DiskFiles().IsFolder(path); }
  FileIdentity Identify(const std::string& path) override { return DiskFiles().Identify(path); }
  bool MakeFolders(const std::string& folder) override {
    if (FailNow("make " + folder, EACCES)) return false;
    return DiskFiles().MakeFolders(folder);
  }
  std::vector<std::string> ListFolder(const std::string& folder) override {
    return DiskFiles().ListFolder(folder);
  }

 private:
  bool FailNow(const std::string& what, int error) {
    if (armed_at_ < 0) return false;
    if (++calls_ != armed_at_) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    failed_ = what;
    errno = error;
    return true;
  }

  class Source : public ByteSource {
   public:
    Source(FailingFiles& files, std::string path, std::unique_ptr<ByteSource> source)
        : files_(files), path_(std::move(path)), source_(std::move(source)) {}
    std::int64_t Read(char* buffer, std::size_t n) override {
      if (files_.FailNow("read " + path_, EIO)) return -1;
      return source_->Read(buffer, n);
    }
    std::int64_t Size() const override { return source_->Size(); }
    bool Seek(std::int64_t offset) override { return source_->Seek(offset); }
    std::int64_t Tell() const override { return source_->Tell(); }

   private:
    FailingFiles& files_;
    std::string path_;
    std::unique_ptr<ByteSource> source_;
  };
  class Sink : public ByteSink {
   public:
    Sink(FailingFiles& files, std::string path, std::unique_ptr<ByteSink> sink)
        : files_(files), path_(std::move(path)), sink_(std::move(sink)) {}
    bool Write(const char* bytes, std::size_t n) override {
      if (files_.FailNow("write " + path_, ENOSPC)) return false;
      return sink_->Write(bytes, n);
    }
    bool Close() override {
      const bool closed = sink_->Close();
      if (files_.FailNow("close " + path_, EIO)) return false;
      return closed;
    }

   private:
    FailingFiles& files_;
    std::string path_;
    std::unique_ptr<ByteSink> sink_;
  };

  std::atomic<int> armed_at_ = -1;  // the call to fail, counted from 1; 0: count only; -1: off
  std::atomic<int> calls_ = 0;
  mutable std::mutex mutex_;
  std::string failed_;
};

namespace fs = std::filesystem;
using test::ReadFile;
using test::S;

class FaultInjectionTest : public test::ScratchTest {
 protected:
  void SetUp() override {
    test::ScratchTest::SetUp();
    for (const char* f : {"fude.mif", "fude.mid", "ften.mif", "ften.mid", "zten.mif", "zten.mid"})
      inputs_[f] = ReadFile(fs::path(ZELKO_SOURCE_DIR) / "samples" / f);
  }
  // The state an earlier, successful run left: its outputs and its status.
  void Prepare() {
    // Not copy_file: MinGW's refuses to overwrite even when told to.
    for (const auto& [name, bytes] : inputs_) test::WriteFile(name, bytes);
    for (const auto& group : groups_)
      for (const std::string& output : group) {
        const fs::path path = test::NativePath(output);
        if (path.has_parent_path()) fs::create_directories(path.parent_path());
        test::WriteFile(path, "old " + output);
      }
    std::filesystem::create_directories(std::filesystem::path(PointListingName()).parent_path());
    test::WriteFile(PointListingName(), "old listing");
    test::WriteFile("s.Ini", S("[変換プログラム]\r\n終了状態=1\r\n終了エラー=5\r\n"));
  }
  int Run(int fail_at) {
    std::ostringstream out;
    err_.str("");
    files_.Arm(fail_at);
    std::vector<std::string> args = {"--settings", "s.Ini"};
    args.insert(args.end(), args_.begin(), args_.end());
    int status = cli::CliMain(args, out, err_, false, Language::kEnglish, files_);
    files_.Disarm();
    return status;
  }
  // Fails each file operation of the run in turn, and asks of each run that it lost nothing:
  // every output is the earlier run's or the new one, each group of outputs together.
  void FailEachOperation() {
    Prepare();
    ASSERT_EQ(Run(0), 0) << err_.str();  // counts the calls of a good run
    const int calls = files_.Calls();
    const std::string listing = ReadFile(PointListingName());
    std::map<std::string, std::string> written;
    for (const auto& group : groups_)
      for (const std::string& output : group) written[output] = ReadFile(test::NativePath(output));
    ASSERT_GT(calls, 10);

    int failed_runs = 0, listing_notices = 0;
    for (int k = 1; k <= calls; ++k) {
      Prepare();
      int status = Run(k);
      SCOPED_TRACE("failing call " + std::to_string(k) + " (" + files_.Failed() +
                   "): " + err_.str());
      for (const auto& [name, bytes] : inputs_) EXPECT_EQ(ReadFile(name), bytes) << name;
      // The outputs of a group are replaced together, or none is.
      for (const auto& group : groups_) {
        size_t old = 0, now = 0;
        for (const std::string& output : group) {
          const std::string bytes = ReadFile(test::NativePath(output));
          old += bytes == "old " + output;
          now += bytes == written[output];
        }
        EXPECT_TRUE(old == group.size() || now == group.size())
            << group.front() << ": " << old << " old, " << now << " new";
        if (status == 0) {
          EXPECT_EQ(now, group.size()) << group.front();
        }
      }
      const std::string now_listing = ReadFile(PointListingName());
      EXPECT_TRUE(now_listing == "old listing" || now_listing == listing);
      std::optional<std::string> state =
          IniFile("s.Ini", DiskFiles()).Read(test::S("変換プログラム"), test::S("終了状態"));
      if (status == 0) {
        EXPECT_EQ(state, "1");
        // The listing is a diagnostic: its failure is told, and the run goes on. The only other
        // failure a run survives is the settings file's first reading, which gives the defaults
        // (the command line gives every value here); the status written later reads it again.
        if (err_.str().find("点の一覧を書けませんでした") != std::string::npos)
          ++listing_notices;
        else
          EXPECT_TRUE(files_.Failed() == "open s.Ini" || files_.Failed() == "read s.Ini")
              << "a failure went unnoticed";
      } else {
        ++failed_runs;
        EXPECT_EQ(status, 1);
        EXPECT_NE(err_.str().find("zelko-cli: error: "), std::string::npos);
        // An output that could not be put in place says that none was (the settings file's
        // status is no output).
        // (A zip's run report is put in place after its sheets, which its error says.)
        if (err_.str().find("ファイルを置き換えられません") != std::string::npos &&
            err_.str().find("s.Ini") == std::string::npos &&
            err_.str().find("各図葉の出力は書きましたが") == std::string::npos) {
          EXPECT_NE(err_.str().find("出力ファイルはどれも変換前のままです"), std::string::npos);
        }
        if (state == "1") {
          // Only a settings file that could not be written at all still holds the earlier
          // run's 1, whole as it was; the exit status tells what it cannot.
          EXPECT_NE(err_.str().find("s.Ini"), std::string::npos);
          EXPECT_EQ(ReadFile("s.Ini"), S("[変換プログラム]\r\n終了状態=1\r\n終了エラー=5\r\n"));
        }
      }
      // Nothing of the run is left beside the outputs: no temporary file, no earlier output
      // moved aside.
      for (const fs::directory_entry& e : fs::recursive_directory_iterator("."))
        EXPECT_EQ(e.path().string().find(".zelko-"), std::string::npos) << e.path();
    }
    EXPECT_GT(failed_runs, 0);
    EXPECT_GT(listing_notices, 0);
  }

  std::map<std::string, std::string> inputs_;
  std::vector<std::string> args_ = {"--fude", "fude", "--ften", "ften",
                                    "--zten", "zten", "--sima", "out.sim"};
  std::vector<std::vector<std::string>> groups_ = {{"out.sim", "out.err"}};
  std::ostringstream err_;
  FailingFiles files_;
};

TEST_F(FaultInjectionTest, EveryFailingFileOperationEndsTheRunCleanly) {
  FailEachOperation();
}

// A split run with every output: a dozen files that belong together.
TEST_F(FaultInjectionTest, ASplitRunWithEveryOutputIsReplacedWholeOrNotAtAll) {
  args_.insert(args_.end(), {"--split", "oaza", "--problems", "p", "--picture", "p.svg",
                             "--area-table", "a.csv"});
  groups_ = {{"out_1.sim", "out_2.sim", "out_3.sim", "out.err", "p.mif", "p.mid", "p.svg",
              "a.csv"}};
  FailEachOperation();
}

// A zip of sheets into a folder: each sheet's files are whole, whichever sheet a failure ends.
TEST_F(FaultInjectionTest, EachSheetOfAFolderIsReplacedWholeOrNotAtAll) {
  test::WriteZip("city.zip", {{"a.xml", test::SquareParcel("1").Xml()},
                              {"b.xml", test::SquareParcel("2").Xml()}});
  inputs_ = {{"city.zip", ReadFile("city.zip")}};
  args_ = {"--moj", "city.zip", "--sima-dir", "sheets", "--problems", "p", "--area-table", "a.csv"};
  groups_ = {{"sheets/a.sim", "sheets/a.err", "sheets/a_problems.mif", "sheets/a_problems.mid",
              "sheets/a_面積.csv"},
             {"sheets/b.sim", "sheets/b.err", "sheets/b_problems.mif", "sheets/b_problems.mid",
              "sheets/b_面積.csv"}};
  FailEachOperation();
}

}  // namespace
}  // namespace zelko
