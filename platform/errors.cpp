/*
 * Turns an error number into a sentence and wraps it in an IoError. OsErrorText searches one
 * table, which holds the codes defined in errors.h beside the errno values, and has fallbacks for
 * numbers not listed. MakeIoError puts the failed operation and the path in front of that reason.
 */
#include "platform/errors.h"

#include <cerrno>
#include <cstring>

namespace zelko {
namespace {

// Both texts must be set: either may be returned as a std::string, which cannot be built from a
// null pointer.
struct Reason {
  int error_number;
  const char* english;
  const char* japanese;
};

// Our own texts rather than strerror's: strerror speaks the C library's locale (which the window
// sets from the environment), and a run's messages keep to one language.
const Reason kReasons[] = {
    {ENOENT, "No such file or directory", "ファイルまたはフォルダーがありません"},
    {ENOTDIR, "Not a directory", "パスの途中にフォルダーでないものがあります"},
    {EISDIR, "Is a directory", "フォルダーです"},
    {EACCES, "Permission denied", "アクセスが拒否されました"},
    {EPERM, "Operation not permitted", "操作が許可されていません"},
    {EROFS, "Read-only file system", "読み取り専用のファイルシステムです"},
    {ENOSPC, "No space left on device", "ディスクの空き容量が足りません"},
    {EEXIST, "File exists", "ファイルが既にあります"},
    {ENAMETOOLONG, "File name too long", "ファイル名が長すぎます"},
    {EMFILE, "Too many open files", "開いているファイルが多すぎます"},
    {EBUSY, "Device or resource busy", "使用中です"},
    {EIO, "Input/output error", "入出力エラーです"},
    {EINVAL, "Invalid argument", "引数が正しくありません"},
    {ENOMEM, "Cannot allocate memory", "メモリが足りません"},
    {kNotRegularFile, "Not a regular file", "通常のファイルではありません"},
    {kFileInUse, "The file is open in another program (close it there, in Excel or a CAD program)",
     "ほかのプログラムがファイルを開いています（Excel や CAD で開いていれば閉じてください）"},
};

}  // namespace

std::string OsErrorText(int error_number, Language language) {
  for (const Reason& r : kReasons)
    if (r.error_number == error_number)
      return language == Language::kJapanese ? r.japanese : r.english;
  // Zero means that no reason was recorded; strerror would describe it as success.
  if (error_number == 0)
    return language == Language::kJapanese ? "原因不明のエラーです" : "unknown error";
  if (language == Language::kJapanese)
    return "エラー番号 " + std::to_string(error_number) + " です";
  // Reached for English only, so the messages of MakeIoError never depend on the C library's
  // locale.
  return std::strerror(error_number);
}

// Reading a.sim with ENOENT gives "ファイルを読み込めません: a.sim: ファイルまたはフォルダーがありません".
IoError MakeIoError(IoOp op, const std::string& path, int error_number) {
  const char* what = "";
  // Without a default the compiler can warn about an IoOp that has no text here; its message would
  // start with a bare colon.
  switch (op) {
    case IoOp::kCreate:
      what = "ファイルを作成できません";
      break;
    case IoOp::kRead:
      what = "ファイルを読み込めません";
      break;
    case IoOp::kWrite:
      what = "ファイルに書き込めません";
      break;
    case IoOp::kClose:
      what = "ファイルを閉じられません";
      break;
    case IoOp::kReplace:
      what = "ファイルを置き換えられません";
      break;
    case IoOp::kMakeFolder:
      what = "フォルダーを作成できません";
      break;
  }
  // One language per line: the message is Japanese, so is its reason.
  return IoError(std::string(what) + ": " + path + ": " +
                 OsErrorText(error_number, Language::kJapanese));
}

}  // namespace zelko
