// A scratch folder with fresh tables and an error log open, as a run hands them to its readers
// and its writer, and the log's lines read back.
#pragma once

#include <string>
#include <vector>

#include "platform/error_log.h"
#include "tables/survey_tables.h"
#include "tests/test_util.h"

namespace zelko::test {

class TablesTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    log_.OpenErrorLog(DiskFiles(), LogSimaName());
  }
  void TearDown() override {
    log_.CloseErrorLog();
    ScratchTest::TearDown();
  }
  // The lines logged since the last call, as UTF-8; the log goes on in a file of its own.
  std::vector<std::string> Log() {
    log_.CloseErrorLog();
    std::vector<std::string> lines;
    for (const std::string& l : Lines(ReadFile(ErrorLogName(LogSimaName())))) lines.push_back(U(l));
    ++log_generation_;
    log_.OpenErrorLog(DiskFiles(), LogSimaName());
    return lines;
  }

  RecordingObserver observer_;
  SurveyTables tables_;
  ErrorLog log_;

 private:
  std::string LogSimaName() const { return "log" + std::to_string(log_generation_) + ".sim"; }
  int log_generation_ = 0;
};

}  // namespace zelko::test
