#include "platform/errors.h"

#include <cstring>

namespace zelko {

IoError MakeIoError(IoOp op, const std::string& path, int error_number) {
  const char* what = "";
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
  }
  std::string reason = error_number != 0 ? std::strerror(error_number) : "unknown error";
  return IoError(std::string(what) + ": " + path + ": " + reason);
}

}  // namespace zelko
