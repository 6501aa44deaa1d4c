#include "app/error_log.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::ReadFile;

class ErrorLogTest : public test::ScratchTest {
 protected:
  void TearDown() override {
    CloseErrorLog();
    ScratchTest::TearDown();
  }
};

TEST_F(ErrorLogTest, SixFieldsPerLineAndACount) {
  OpenErrorLog(Path("out.sim"));
  EXPECT_EQ(ErrCount(), 0);
  LogError("m1", "f2", "", "", "", "");
  LogError("a,b", "2", "3", "4", "5", "6");  // commas go in unchanged
  EXPECT_EQ(ErrCount(), 2);
  CloseErrorLog();
  EXPECT_EQ(ReadFile(Path("out.err")), "m1,f2,,,,\r\na,b,2,3,4,5,6\r\n");
}

TEST_F(ErrorLogTest, EveryRunStartsWithAnEmptyLog) {
  test::WriteFile(Path("out.err"), "old line\r\n");
  OpenErrorLog(Path("out.sim"));
  EXPECT_EQ(ErrCount(), 0);
  CloseErrorLog();
  EXPECT_EQ(ReadFile(Path("out.err")), "");
}

TEST_F(ErrorLogTest, ARunEndedByAnErrorKeepsItsLinesAndTheNextRunCanStart) {
  try {
    ErrorLogScope log(Path("a.sim"));
    LogError("before", "", "", "", "", "");
    throw ConversionError("stop");
  } catch (const ConversionError&) {
  }
  EXPECT_EQ(ReadFile(Path("a.err")), "before,,,,,\r\n");
  // Without the scope (a caller that forgot it), the next open still works.
  OpenErrorLog(Path("b.sim"));
  LogError("x", "", "", "", "", "");
  OpenErrorLog(Path("b.sim"));
  EXPECT_EQ(ErrCount(), 0);
  CloseErrorLog();
  EXPECT_EQ(ReadFile(Path("b.err")), "");
}

TEST_F(ErrorLogTest, FailuresAreIoErrors) {
  EXPECT_THROW(OpenErrorLog(Path("missing/out.sim")), IoError);
  EXPECT_THROW(LogError("x", "", "", "", "", ""), IoError);  // no log open
  EXPECT_EQ(ErrCount(), 0);
}

}  // namespace
}  // namespace zelko
