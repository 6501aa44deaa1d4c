#include "platform/text_writer.h"

#include <cerrno>
#include <utility>

#include "platform/errors.h"

namespace zelko {

constexpr size_t kWriteBuffer = 1 << 18;

TextWriter::~TextWriter() {
  if (!target_.empty()) {
    Discard();
    return;
  }
  if (!sink_) return;
  try {
    Flush();
  } catch (const IoError&) {
    // Destruction runs on an error path already; the first error is the one that is reported.
  }
}

void TextWriter::Discard() noexcept {
  sink_.reset();
  if (!target_.empty()) files_->Remove(path_);
  target_.clear();
  aside_.Release();
}

void TextWriter::Placed() noexcept {
  target_.clear();
  aside_.Release();
}

void TextWriter::CreateReplacing(FileSystem& files, const std::string& path) {
  if (!target_.empty()) Discard();
  // A name another run or an earlier file holds is passed over: each try is a new name.
  for (int tries = 1;; ++tries) {
    std::string temp = AsideName(path, kTempKind);
    std::unique_ptr<ByteSink> sink = files.CreateNew(temp);
    if (sink) {
      Open(files, std::move(sink), temp, path);
      break;
    }
    if (errno != EEXIST || tries == 100) throw MakeIoError(IoOp::kCreate, path, errno);
  }
  target_ = path;
  aside_ = AsideFile::Temporary(path_);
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
  files_->CopyPermissions(target_, path_);
  if (!files_->Rename(path_, target_)) {
    int err = errno;
    std::string target = target_;
    Discard();
    throw MakeIoError(IoOp::kReplace, target, err);
  }
  Placed();
}

void TextWriter::Create(FileSystem& files, const std::string& path) {
  if (!target_.empty()) Discard();
  sink_.reset();
  std::unique_ptr<ByteSink> sink = files.Create(path);
  if (!sink) throw MakeIoError(IoOp::kCreate, path, errno);
  Open(files, std::move(sink), path, path);
}

void TextWriter::Open(FileSystem& files, std::unique_ptr<ByteSink> sink, const std::string& path,
                      const std::string& shown) {
  files_ = &files;
  path_ = path;
  shown_ = shown;
  sink_ = std::move(sink);
  if (size_ != kWriteBuffer) {
    buf_ = std::make_unique_for_overwrite<char[]>(kWriteBuffer);
    size_ = kWriteBuffer;
  }
  used_ = 0;
}

void TextWriter::Flush() {
  if (used_ == 0 || !sink_) return;
  if (!sink_->Write(buf_.get(), used_)) {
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
  if (!sink_->Write(bytes.data(), bytes.size())) throw MakeIoError(IoOp::kWrite, shown_, errno);
}

void TextWriter::Close() {
  if (!sink_) return;
  try {
    Flush();
  } catch (...) {
    sink_.reset();
    throw;
  }
  const std::unique_ptr<ByteSink> sink = std::move(sink_);
  // A closed writer may wait long for its Commit (one per district of a split run): it keeps
  // no buffer meanwhile.
  buf_.reset();
  size_ = 0;
  if (!sink->Close()) throw MakeIoError(IoOp::kClose, shown_, errno);
}

}  // namespace zelko
