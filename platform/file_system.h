// Where a run's files are read and written. Readers take a ByteSource and writers a ByteSink, and
// only a FileSystem turns a path into either: the disk for the programs, memory or a disk that
// fails on purpose for tests and fuzzers. Opening, and refusing what is no regular file, happens
// here and nowhere else; so do the questions a run asks of paths (is anything there, a folder,
// the same file as another) and the making of folders.
//
// Failures are results with errno set, as the C library gives them; the caller knows which file
// the person asked for and raises the IoError that names it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_identity.h"

namespace zelko {

// Bytes to read, from the start. Threads: one thread at a time.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `n` bytes into `buffer`: their count, 0 at the end, -1 with errno set on a read error.
  virtual std::int64_t Read(char* buffer, std::size_t n) = 0;
  // The whole size in bytes, where it is known before reading; else -1.
  virtual std::int64_t Size() const = 0;
  // Moves to `offset` from the start (for a zip's directory); false with errno set where it
  // cannot be done.
  virtual bool Seek(std::int64_t offset) = 0;
  virtual std::int64_t Tell() const = 0;
};

// A new file being written. Threads: one thread at a time.
class ByteSink {
 public:
  virtual ~ByteSink() = default;  // closes without telling of failures
  // False with errno set when not all `n` bytes could be written.
  virtual bool Write(const char* bytes, std::size_t n) = 0;
  // Writes out and closes; false with errno set on failure. Called at most once.
  virtual bool Close() = 0;
};

// Threads: every call may come from any thread; a run reads one file on a second thread while it
// writes another on the first.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // A regular file to read; nullptr with errno set (EISDIR for a folder, kNotRegularFile for a
  // FIFO or a device, which are refused without waiting or reading).
  virtual std::unique_ptr<ByteSource> OpenForReading(const std::string& path) = 0;
  // A new file, or the existing one emptied; nullptr with errno set.
  virtual std::unique_ptr<ByteSink> Create(const std::string& path) = 0;
  // A file that this call creates: nullptr with errno EEXIST where anything is at `path`
  // already (a link is never followed), so that nobody else's file is ever written to.
  virtual std::unique_ptr<ByteSink> CreateNew(const std::string& path) = 0;
  // Renames `from` to `to`, replacing `to`; false with errno set.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // False when nothing was removed.
  virtual bool Remove(const std::string& path) = 0;
  // Gives `to` the permissions of `from`, where the platform has them and `from` exists: a file
  // that takes another's place keeps what its owner allowed.
  virtual void CopyPermissions(const std::string& from, const std::string& to) = 0;

  // Whether anything is at `path`.
  virtual bool Exists(const std::string& path) = 0;
  // Whether `path` is a folder (a link to one counts).
  virtual bool IsFolder(const std::string& path) = 0;
  // What tells whether two names name one file (FileIdentity::SameFileAs).
  virtual FileIdentity Identify(const std::string& path) = 0;
  // Makes `folder` and its missing parents; false with errno set on failure.
  virtual bool MakeFolders(const std::string& folder) = 0;
  // The names of the files in `folder` ("" the current one), in no order; none where it cannot
  // be read.
  virtual std::vector<std::string> ListFolder(const std::string& folder) = 0;
};

// Whether this user may create files in `folder` of `files` (tried, not guessed from permission
// bits, which say nothing of root on Linux or of access rules on Windows).
bool FolderWritable(FileSystem& files, const std::string& folder);

// The files on disk, by native (UTF-8) paths. It keeps no state.
FileSystem& DiskFiles();

// `bytes` as a source: for text a test or fuzzer holds.
std::unique_ptr<ByteSource> MemorySource(std::string bytes);

}  // namespace zelko
