/*
 * Writes the error log as lines of six comma-separated fields and counts them. The open file and
 * the count are shared by the whole process, so one log is open at a time, and OpenErrorLog must
 * come before LogError.
 */
#include "app/error_log.h"

#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/text_writer.h"

namespace zelko {
namespace {

TextWriter log_file;
std::int32_t err_count = 0;

}  // namespace

std::string ErrorLogName(std::string_view sima_name) {
  return ChangeFileExt(sima_name, ".err");
}

void OpenErrorLog(std::string_view sima_name) {
  if (log_file.IsOpen()) {
    try {
      log_file.Close();
    } catch (const IoError&) {
      // That run has ended already; its log is as complete as it could be made.
    }
  }
  log_file.Create(ErrorLogName(sima_name));
  // Reset only once the new file exists; closing leaves the count readable.
  err_count = 0;
}

void LogError(std::string_view f1, std::string_view f2, std::string_view f3, std::string_view f4,
              std::string_view f5, std::string_view f6) {
  if (!log_file.IsOpen()) throw IoError("エラーログが開かれていません");
  log_file.Write(f1);
  log_file.Write(',');
  log_file.Write(f2);
  log_file.Write(',');
  log_file.Write(f3);
  log_file.Write(',');
  log_file.Write(f4);
  log_file.Write(',');
  log_file.Write(f5);
  log_file.Write(',');
  log_file.WriteLine(f6);
  ++err_count;
}

void CloseErrorLog() {
  log_file.Close();
}

std::int32_t ErrCount() {
  return err_count;
}

ErrorLogScope::~ErrorLogScope() {
  // An exception leaving a destructor would end the program, so a failed close is dropped here.
  try {
    CloseErrorLog();
  } catch (const IoError&) {
  }
}

}  // namespace zelko
