// Buffered writer for Zelko's output files. Bytes are written as given; WriteLine ends a line
// with CR LF. Every failure raises an IoError naming the file and the operating system's reason.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/aside_files.h"
#include "platform/file_system.h"

namespace zelko {

// Threads: one thread at a time; a writer may be handed to another thread (the area table is
// written on one) and back once that thread is done with it.
class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();  // closes without raising; call Close() to learn of failures

  // Creates the file in `files`, or empties it if it exists.
  void Create(FileSystem& files, const std::string& path);
  // Writes to a temporary file beside `path` instead, one of this run's own (AsideName), created
  // new so that nothing else is ever written to; Commit puts it in place of `path` whole, so that
  // `path` is either the old file or the complete new one (a link there is replaced, not written
  // through), with the old file's permissions. Without Commit the temporary file is removed, on
  // an interruption too.
  void CreateReplacing(FileSystem& files, const std::string& path);
  // Closes the temporary file of CreateReplacing and renames it over the target; a writer made
  // by Create is only closed.
  void Commit();
  // For putting several files in place together (ReplaceTogether): the temporary file and its
  // target while Pending(), and the word that it has been put in place by other means.
  const std::string& TempPath() const { return path_; }
  const std::string& Target() const { return target_; }
  void Placed() noexcept;
  // Drops what CreateReplacing wrote, leaving the target as it was; closes a Create's file.
  void Discard() noexcept;
  bool IsOpen() const { return static_cast<bool>(sink_); }
  // Whether a CreateReplacing's file waits for its Commit.
  bool Pending() const { return !target_.empty(); }

  void Write(std::string_view bytes) {
    if (bytes.size() > size_ - used_)
      FlushAndWrite(bytes);
    else {
      bytes.copy(buf_.get() + used_, bytes.size());
      used_ += bytes.size();
    }
  }
  void Write(char c) {
    if (used_ == size_) Flush();
    buf_[used_++] = c;
  }
  void WriteLine(std::string_view bytes) {
    Write(bytes);
    Write(std::string_view("\r\n", 2));
  }

  void Flush();
  void Close();

 private:
  void FlushAndWrite(std::string_view bytes);
  // Writes to `sink`, opened for `path`; failures name `shown`, the file the caller asked for.
  void Open(FileSystem& files, std::unique_ptr<ByteSink> sink, const std::string& path,
            const std::string& shown);

  FileSystem* files_ = nullptr;
  std::unique_ptr<ByteSink> sink_;
  std::string path_;
  std::string shown_;   // the name errors give: the target, not its temporary file
  std::string target_;  // CreateReplacing's target while uncommitted
  AsideFile aside_;     // ... and its temporary file, taken back on an interruption
  // Not zeroed when made: a split run opens a writer per district, and zeroing a quarter of a
  // megabyte for each cost more than writing its file.
  std::unique_ptr<char[]> buf_;
  size_t size_ = 0;
  size_t used_ = 0;
};

}  // namespace zelko
