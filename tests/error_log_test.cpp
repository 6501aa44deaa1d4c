#include "platform/error_log.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::ReadFile;

class ErrorLogTest : public test::ScratchTest {
 protected:
  void TearDown() override {
    log_.CloseErrorLog();
    ScratchTest::TearDown();
  }
  ErrorLog log_;
};

TEST_F(ErrorLogTest, SixFieldsPerLineAndACount) {
  log_.OpenErrorLog(DiskFiles(), Path("out.sim"));
  EXPECT_EQ(log_.ErrCount(), 0);
  log_.LogError("m1", "f2", "", "", "", "");
  log_.LogError("a,b", "2", "3", "4", "5", "6");  // commas go in unchanged
  EXPECT_EQ(log_.ErrCount(), 2);
  log_.CloseErrorLog();
  EXPECT_EQ(ReadFile(Path("out.err")), "m1,f2,,,,\r\na,b,2,3,4,5,6\r\n");
}

TEST_F(ErrorLogTest, EveryRunStartsWithAnEmptyLog) {
  test::WriteFile(Path("out.err"), "old line\r\n");
  log_.OpenErrorLog(DiskFiles(), Path("out.sim"));
  EXPECT_EQ(log_.ErrCount(), 0);
  log_.CloseErrorLog();
  EXPECT_EQ(ReadFile(Path("out.err")), "");
}

// A failed run's log would describe a SIMA file that was not written: the earlier log stays.
TEST_F(ErrorLogTest, ARunEndedByAnErrorLeavesTheEarlierLogAndTheNextRunCanStart) {
  test::WriteFile(Path("a.err"), "earlier\r\n");
  try {
    ErrorLogScope scope(log_, DiskFiles(), Path("a.sim"));
    log_.LogError("before", "", "", "", "", "");
    throw ConversionError("stop");
  } catch (const ConversionError&) {
  }
  EXPECT_EQ(ReadFile(Path("a.err")), "earlier\r\n");
  EXPECT_FALSE(std::filesystem::exists(Path("a.err.zelko-tmp")));
  // Without the scope (a caller that forgot it), the next open still works.
  log_.OpenErrorLog(DiskFiles(), Path("b.sim"));
  log_.LogError("x", "", "", "", "", "");
  log_.OpenErrorLog(DiskFiles(), Path("b.sim"));
  EXPECT_EQ(log_.ErrCount(), 0);
  log_.CloseErrorLog();
  EXPECT_EQ(ReadFile(Path("b.err")), "");
}

TEST_F(ErrorLogTest, FailuresAreIoErrors) {
  try {
    log_.OpenErrorLog(DiskFiles(), Path("missing/out.sim"));
    ADD_FAILURE();
  } catch (const IoError& e) {  // named as the user knows it, not by its temporary file
    EXPECT_EQ(std::string(e.what()), "ファイルを作成できません: " + Path("missing/out.err") +
                                         ": ファイルまたはフォルダーがありません");
  }
  EXPECT_THROW(log_.LogError("x", "", "", "", "", ""), IoError);  // no log open
  EXPECT_EQ(log_.ErrCount(), 0);
}

}  // namespace
}  // namespace zelko
