// Errors that end a conversion run. Their texts are UTF-8, ready to be shown to a person.
#pragma once

#include <stdexcept>
#include <string>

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

enum class IoOp { kCreate, kRead, kWrite, kClose, kReplace };

// Builds the error for a failed file operation from errno (or the given error number).
IoError MakeIoError(IoOp op, const std::string& path, int error_number);

}  // namespace zelko
