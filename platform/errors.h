// Errors that end a conversion run. Their texts are UTF-8, ready to be shown to a person.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/user_language.h"

namespace zelko {

class ZelkoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file could not be created, read, written or closed.
class IoError : public ZelkoError {
 public:
  using ZelkoError::ZelkoError;
};

// A number text in an input file is not a number, or not a usable coordinate.
class ConversionError : public ZelkoError {
 public:
  using ZelkoError::ZelkoError;
};

// The person who started the run asked to stop it; the run ends as one ended by an error does,
// leaving its outputs as they were.
class RunStopped : public ZelkoError {
 public:
  RunStopped() : ZelkoError("変換を中止しました") {}
};

enum class IoOp { kCreate, kRead, kWrite, kClose, kReplace, kMakeFolder };

// The errno value of a name that is not a regular file (a FIFO, a device) where one is read.
constexpr int kNotRegularFile = 100001;
// The file is open in another program that does not share it (Windows: a CSV or workbook open in
// Excel, a SIMA file open in a CAD program).
constexpr int kFileInUse = 100002;

// The reason of a failed operation (an errno value) in the given language.
std::string OsErrorText(int error_number, Language language);

// Builds the error for a failed file operation; its reason is in Japanese, as its message is.
IoError MakeIoError(IoOp op, const std::string& path, int error_number);

}  // namespace zelko
