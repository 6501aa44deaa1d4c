/*
 * Writes the log through one TextWriter, whose file is either committed or discarded at the end.
 * OpenErrorLog has to come first, since both logging methods throw without an open file.
 */
#include "platform/error_log.h"

#include "platform/errors.h"
#include "platform/file_names.h"

namespace zelko {

std::string ErrorLogName(std::string_view sima_name) {
  return ChangeFileExt(sima_name, ".err");
}

void ErrorLog::OpenErrorLog(FileSystem& files, std::string_view sima_name) {
  file_.Discard();  // a log left open by a run that ended through an error
  file_.CreateReplacing(files, ErrorLogName(sima_name));
  // Reset last: if creating the file throws, the count is still the earlier run's.
  err_count_ = 0;
}

void ErrorLog::LogError(std::string_view f1, std::string_view f2, std::string_view f3,
                        std::string_view f4, std::string_view f5, std::string_view f6) {
  if (!file_.IsOpen()) throw IoError("エラーログが開かれていません");
  file_.Write(f1);
  file_.Write(',');
  file_.Write(f2);
  file_.Write(',');
  file_.Write(f3);
  file_.Write(',');
  file_.Write(f4);
  file_.Write(',');
  file_.Write(f5);
  file_.Write(',');
  file_.WriteLine(f6);
  ++err_count_;
}

void ErrorLog::LogJoinedLines(std::string_view lines, std::int32_t count) {
  if (!file_.IsOpen()) throw IoError("エラーログが開かれていません");
  file_.Write(lines);
  // The lines are not counted here, so a wrong count makes ErrCount disagree with the file.
  err_count_ += count;
}

void ErrorLog::FinishErrorLog() {
  file_.Close();
}

void ErrorLog::CloseErrorLog() {
  file_.Commit();
}

ErrorLogScope::~ErrorLogScope() {
  // Runs on every way out of the scope, after Close as well.
  log_.AbandonErrorLog();
}

}  // namespace zelko
