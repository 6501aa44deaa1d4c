#include "platform/text_writer.h"

#include <cerrno>

#include "platform/errors.h"

namespace zelko {

constexpr size_t kWriteBuffer = 1 << 18;

TextWriter::~TextWriter() {
  if (!target_.empty()) {
    Discard();
    return;
  }
  if (!file_) return;
  try {
    Flush();
  } catch (const IoError&) {
    // Destruction runs on an error path already; the first error is the one that is reported.
  }
}

void TextWriter::Discard() noexcept {
  file_.reset();
  if (!target_.empty()) RemoveNative(path_);
  target_.clear();
}

void TextWriter::CreateReplacing(const std::string& path) {
  Open(path + ".zelko-tmp", path);
  target_ = path;
}

void TextWriter::Commit() {
  if (target_.empty()) {
    Close();
    return;
  }
  try {
    Close();
  } catch (...) {
    Discard();
    throw;
  }
  if (!RenameReplacing(path_, target_)) {
    int err = errno;
    std::string target = target_;
    Discard();
    throw MakeIoError(IoOp::kReplace, target, err);
  }
  target_.clear();
}

void TextWriter::Create(const std::string& path) {
  Open(path, path);
}

void TextWriter::Open(const std::string& path, const std::string& shown) {
  if (!target_.empty()) Discard();
  file_.reset();
  path_ = path;
  shown_ = shown;
  file_.reset(OpenNative(path, "wb"));
  if (!file_) throw MakeIoError(IoOp::kCreate, shown, errno);
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  if (size_ != kWriteBuffer) {
    buf_ = std::make_unique_for_overwrite<char[]>(kWriteBuffer);
    size_ = kWriteBuffer;
  }
  used_ = 0;
}

void TextWriter::Flush() {
  if (used_ == 0 || !file_) return;
  size_t n = std::fwrite(buf_.get(), 1, used_, file_.get());
  if (n != used_) {
    int err = errno;
    used_ = 0;
    throw MakeIoError(IoOp::kWrite, shown_, err);
  }
  used_ = 0;
}

void TextWriter::FlushAndWrite(std::string_view bytes) {
  Flush();
  if (bytes.size() <= size_) {
    bytes.copy(buf_.get(), bytes.size());
    used_ = bytes.size();
    return;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
    throw MakeIoError(IoOp::kWrite, shown_, errno);
}

void TextWriter::Close() {
  if (!file_) return;
  try {
    Flush();
  } catch (...) {
    file_.reset();
    throw;
  }
  std::FILE* f = file_.release();
  // A closed writer may wait long for its Commit (one per district of a split run): it keeps
  // no buffer meanwhile.
  buf_.reset();
  size_ = 0;
  if (std::fclose(f) != 0) throw MakeIoError(IoOp::kClose, shown_, errno);
}

}  // namespace zelko
