// Every file operation of a run can fail: the k-th create, write, flush, close or rename is made
// to fail, for every k up to the number of them a conversion of the sample makes. Whichever
// fails, the run ends with exit 1 and a message (or, where the failure changes nothing, as a
// good run), the inputs are untouched, the SIMA file and the point listing are the old ones or
// the whole new ones, and the settings file never says 終了状態=1 for a run that failed (unless
// it could not be written at all, when it stays whole as it was).
//
// The operations are intercepted at link time (--wrap), so the product code carries no hook.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <string_view>

#include "app/ini_file.h"
#include "cli/cli_main.h"
#include "platform/file_names.h"
#include "tests/test_util.h"

namespace {

// A run reads and writes on two threads: which call is the k-th may differ from run to run,
// and every order must end cleanly.
std::atomic<int> g_armed_at = 0;  // the call to fail, counted from 1; 0: none
std::atomic<int> g_calls = 0;     // calls counted since the run began
// The streams opened to be written, and whether the call made to fail closed one that was only
// read (an input, the settings file as loaded): nothing is lost then, and the run goes on.
std::mutex g_streams_mutex;
std::set<std::FILE*> g_writing;
std::atomic<bool> g_failed_a_read_close = false;

bool FailNow() {
  if (g_armed_at < 0) return false;
  return ++g_calls == g_armed_at;
}

}  // namespace

extern "C" {
std::FILE* __real_fopen(const char* path, const char* mode);
std::size_t __real_fwrite(const void* data, std::size_t size, std::size_t n, std::FILE* f);
int __real_fflush(std::FILE* f);
int __real_fclose(std::FILE* f);
int __real_rename(const char* from, const char* to);

std::FILE* __wrap_fopen(const char* path, const char* mode) {
  if (FailNow()) {
    errno = EACCES;
    return nullptr;
  }
  std::FILE* f = __real_fopen(path, mode);
  if (f != nullptr && std::string_view(mode).find_first_of("wa") != std::string_view::npos) {
    std::lock_guard<std::mutex> lock(g_streams_mutex);
    g_writing.insert(f);
  }
  return f;
}
std::size_t __wrap_fwrite(const void* data, std::size_t size, std::size_t n, std::FILE* f) {
  if (FailNow()) {
    errno = ENOSPC;
    return 0;
  }
  return __real_fwrite(data, size, n, f);
}
int __wrap_fflush(std::FILE* f) {
  if (FailNow()) {
    errno = EIO;
    return EOF;
  }
  return __real_fflush(f);
}
int __wrap_fclose(std::FILE* f) {
  bool writing;
  {
    std::lock_guard<std::mutex> lock(g_streams_mutex);
    writing = g_writing.erase(f) > 0;
  }
  if (FailNow()) {
    if (!writing) g_failed_a_read_close = true;
    __real_fclose(f);
    errno = EIO;
    return EOF;
  }
  return __real_fclose(f);
}
int __wrap_rename(const char* from, const char* to) {
  if (FailNow()) {
    errno = EXDEV;
    return -1;
  }
  return __real_rename(from, to);
}
}

namespace zelko {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::S;

class FaultInjectionTest : public test::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    g_armed_at = -1;
  }
  void TearDown() override {
    g_armed_at = -1;
    ScratchTest::TearDown();
  }
  // The state an earlier, successful run left: its outputs and its status.
  void Prepare() {
    for (const char* f : {"fude.mif", "fude.mid", "ften.mif", "ften.mid", "zten.mif", "zten.mid"})
      fs::copy_file(fs::path(ZELKO_SOURCE_DIR) / "samples" / f, f,
                    fs::copy_options::overwrite_existing);
    test::WriteFile("out.sim", "old SIMA");
    test::WriteFile("out.err", "old log");
    std::filesystem::create_directories(std::filesystem::path(PointListingName()).parent_path());
    test::WriteFile(PointListingName(), "old listing");
    test::WriteFile("s.Ini", S("[変換プログラム]\r\n終了状態=1\r\n終了エラー=5\r\n"));
  }
  int Run(int fail_at) {
    std::ostringstream out;
    err_.str("");
    g_calls = 0;
    g_failed_a_read_close = false;
    g_armed_at = fail_at;
    int status = cli::CliMain({"--settings", "s.Ini", "--fude", "fude", "--ften", "ften", "--zten",
                               "zten", "--sima", "out.sim"},
                              out, err_, false, Language::kEnglish);
    g_armed_at = -1;
    return status;
  }
  std::ostringstream err_;
};

TEST_F(FaultInjectionTest, EveryFailingFileOperationEndsTheRunCleanly) {
  Prepare();
  ASSERT_EQ(Run(0), 0) << err_.str();  // counts the calls of a good run
  const int calls = g_calls;
  const std::string sima = ReadFile("out.sim"), listing = ReadFile(PointListingName());
  const std::string log = ReadFile("out.err");
  ASSERT_GT(calls, 10);
  std::vector<std::string> inputs;
  for (const char* f : {"fude.mif", "fude.mid", "ften.mif", "ften.mid", "zten.mif", "zten.mid"})
    inputs.push_back(ReadFile(f));

  int failed_runs = 0, listing_notices = 0;
  for (int k = 1; k <= calls; ++k) {
    Prepare();
    int status = Run(k);
    SCOPED_TRACE("failing call " + std::to_string(k) + ": " + err_.str());
    int i = 0;
    for (const char* f : {"fude.mif", "fude.mid", "ften.mif", "ften.mid", "zten.mif", "zten.mid"})
      EXPECT_EQ(ReadFile(f), inputs[static_cast<size_t>(i++)]) << f;
    std::string now_sima = ReadFile("out.sim"), now_listing = ReadFile(PointListingName());
    EXPECT_TRUE(now_sima == "old SIMA" || now_sima == sima);
    // The SIMA file and its log are replaced together, or neither is; only the last step, the
    // log's own rename, can fail in between, and its error then names the log.
    const std::string now_log = ReadFile("out.err");
    EXPECT_TRUE(now_log == "old log" || now_log == log);
    if ((now_sima == sima) != (now_log == log)) {
      EXPECT_NE(err_.str().find("ファイルを置き換えられません: out.err"), std::string::npos);
    }
    EXPECT_TRUE(now_listing == "old listing" || now_listing == listing);
    std::optional<std::string> state =
        IniFile("s.Ini").Read(test::S("変換プログラム"), test::S("終了状態"));
    if (status == 0) {
      EXPECT_EQ(now_sima, sima);
      EXPECT_EQ(state, "1");
      // The listing is a diagnostic: its failure is told, and the run goes on. Any other
      // failure that a run survives lost nothing: the close of a stream that was only read.
      if (err_.str().find("点の一覧を書けませんでした") != std::string::npos)
        ++listing_notices;
      else
        EXPECT_TRUE(g_failed_a_read_close) << "a failed write went unnoticed";
    } else {
      ++failed_runs;
      EXPECT_EQ(status, 1);
      EXPECT_NE(err_.str().find("zelko-cli: error: "), std::string::npos);
      if (state == "1") {
        // Only a settings file that could not be written at all still holds the earlier run's
        // 1, whole as it was; the exit status tells what it cannot.
        EXPECT_NE(err_.str().find("s.Ini"), std::string::npos);
        EXPECT_EQ(ReadFile("s.Ini"), S("[変換プログラム]\r\n終了状態=1\r\n終了エラー=5\r\n"));
      }
    }
    for (const fs::directory_entry& e : fs::directory_iterator("."))
      EXPECT_FALSE(e.path().string().ends_with(".zelko-tmp")) << e.path();
  }
  EXPECT_GT(failed_runs, 0);
  EXPECT_GT(listing_notices, 0);
}

}  // namespace
}  // namespace zelko
