// The error log: one line of six comma-joined fields per problem found in the data, next to the
// SIMA file, and the count of those lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_writer.h"

namespace zelko {

// The SIMA name with its extension replaced by ".err".
std::string ErrorLogName(std::string_view sima_name);

// Threads: one thread at a time. The join has a second thread write a run of corners' lines
// (LogJoinedLines) and writes nothing to the log itself until that has finished.
class ErrorLog {
 public:
  // Starts the log for `sima_name` in `files` and sets ErrCount to 0. The lines go to a temporary
  // file beside it that CloseErrorLog puts in place, so a run that fails leaves the earlier log as
  // it was, as it leaves the earlier SIMA file. A log still open from a run that ended through an
  // error is dropped first. Throws IoError (a missing or unwritable folder among the reasons).
  void OpenErrorLog(FileSystem& files, std::string_view sima_name);

  // Appends one line. Fields are written as given (Shift-JIS bytes, no quoting). Throws IoError,
  // also when no log is open.
  void LogError(std::string_view f1, std::string_view f2, std::string_view f3, std::string_view f4,
                std::string_view f5, std::string_view f6);

  // Appends `count` lines, each of six fields already joined with commas and ended with CR LF.
  void LogJoinedLines(std::string_view lines, std::int32_t count);

  // Writes out what is buffered and closes the temporary file: after this only the putting in
  // place can fail. Throws IoError.
  void FinishErrorLog();
  // Finishes the log and puts it in place of the earlier one. Does nothing when no log is open.
  void CloseErrorLog();
  // Drops this run's log; the earlier one stays.
  void AbandonErrorLog() noexcept { file_.Discard(); }
  // The log's file, finished, for putting it in place together with the run's other outputs
  // (ReplaceTogether) instead of CloseErrorLog.
  TextWriter& FinishedFile() { return file_; }

  // Lines written since the last OpenErrorLog.
  std::int32_t ErrCount() const { return err_count_; }

 private:
  TextWriter file_;
  std::int32_t err_count_ = 0;
};

// Opens the log for one run; a run that ends through an error drops it, so the earlier log stays
// beside the earlier SIMA file.
class ErrorLogScope {
 public:
  ErrorLogScope(ErrorLog& log, FileSystem& files, std::string_view sima_name) : log_(log) {
    log_.OpenErrorLog(files, sima_name);
  }
  ErrorLogScope(const ErrorLogScope&) = delete;
  ErrorLogScope& operator=(const ErrorLogScope&) = delete;
  ~ErrorLogScope();
  // The closing of a run that reached its end: a failure here is the run's error.
  void Close() { log_.CloseErrorLog(); }

 private:
  ErrorLog& log_;
};

}  // namespace zelko
