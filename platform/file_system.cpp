/*
 * Implements FileSystem on the real disk by handing each call to the native functions of
 * file_handle.h and file_identity.h, and offers a ByteSource over a string in memory. Opening
 * yields a C stream that is made unbuffered and then owned by a FileSource or FileSink until it is
 * closed or destroyed. FolderWritable goes through the FileSystem it is given, so it works with
 * other implementations too.
 */
#include "platform/file_system.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file_handle.h"

namespace zelko {
namespace {

// Unbuffered C streams: every reader and writer keeps a buffer of a megabyte or so of its own.
class FileSource : public ByteSource {
 public:
  FileSource(FilePtr file, std::int64_t size) : file_(std::move(file)), size_(size) {}
  std::int64_t Read(char* buffer, std::size_t n) override {
    const size_t got = std::fread(buffer, 1, n, file_.get());
    // A count of 0 means either the end or an error, and ferror tells them apart. After a partial
    // read the bytes are returned first. A result of -1 promises errno, so a zero there becomes
    // EIO.
    if (got == 0 && std::ferror(file_.get())) {
      if (errno == 0) errno = EIO;
      return -1;
    }
    return static_cast<std::int64_t>(got);
  }
  std::int64_t Size() const override { return size_; }
  bool Seek(std::int64_t offset) override { return SeekFile(file_.get(), offset); }
  std::int64_t Tell() const override { return TellFile(file_.get()); }

 private:
  FilePtr file_;
  std::int64_t size_;
};

class FileSink : public ByteSink {
 public:
  explicit FileSink(FilePtr file) : file_(std::move(file)) {}
  bool Write(const char* bytes, std::size_t n) override {
    return std::fwrite(bytes, 1, n, file_.get()) == n;
  }
  // release gives up ownership before fclose, so the destructor does not close the stream again.
  // file_ is null afterwards, which is why no Write or second Close may follow.
  bool Close() override { return std::fclose(file_.release()) == 0; }

 private:
  FilePtr file_;
};

class Disk : public FileSystem {
 public:
  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
    FilePtr file(OpenRegularForReading(path));
    if (!file) return nullptr;
    const std::int64_t size = OpenFileSize(file.get());
    if (size < 0) return nullptr;
    // setvbuf must come before any reading or writing on the stream; OpenFileSize asks only the
    // descriptor, so it may go first.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return std::make_unique<FileSource>(std::move(file), size);
  }
  std::unique_ptr<ByteSink> Create(const std::string& path) override {
    FilePtr file(OpenNative(path, "wb"));
    if (!file) return nullptr;
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return std::make_unique<FileSink>(std::move(file));
  }
  std::unique_ptr<ByteSink> CreateNew(const std::string& path) override {
    FilePtr file(CreateNewNative(path));
    if (!file) return nullptr;
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return std::make_unique<FileSink>(std::move(file));
  }
  void CopyPermissions(const std::string& from, const std::string& to) override {
    // The zelko:: is needed: inside the class the bare name means this member, which would call
    // itself without end. IsFolder below needs it for the same reason.
    zelko::CopyPermissions(from, to);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return RenameReplacing(from, to);
  }
  bool Remove(const std::string& path) override { return RemoveNative(path); }
  bool Exists(const std::string& path) override { return ExistsNative(path); }
  bool IsFolder(const std::string& path) override { return zelko::IsFolder(path); }
  FileIdentity Identify(const std::string& path) override { return IdentifyFile(path); }
  bool MakeFolders(const std::string& folder) override { return CreateFolders(folder); }
  std::vector<std::string> ListFolder(const std::string& folder) override {
    return ListFolderNative(folder);
  }
};

class MemoryBytes : public ByteSource {
 public:
  explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  std::int64_t Read(char* buffer, std::size_t n) override {
    // position_ never exceeds the size, as Read advances by at most what is left and Seek refuses
    // more; otherwise this subtraction would wrap around. With 10 bytes, position 8 and n 4, count
    // is 2; at the end it is 0.
    const size_t count = std::min(n, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return static_cast<std::int64_t>(count);
  }
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  bool Seek(std::int64_t offset) override {
    // An offset equal to the size is allowed, and the next Read then returns 0. The sign is tested
    // first because a negative offset would turn into a huge unsigned number.
    if (offset < 0 || static_cast<std::uint64_t>(offset) > bytes_.size()) {
      errno = EINVAL;
      return false;
    }
    position_ = static_cast<size_t>(offset);
    return true;
  }
  std::int64_t Tell() const override { return static_cast<std::int64_t>(position_); }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

}  // namespace

bool FolderWritable(FileSystem& files, const std::string& folder) {
  // The clock's tick count makes a clash with another probe's name unlikely.
  const std::string probe =
      (folder.empty() ? std::string(".") : folder) + "/.zelko-write-test-" +
      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  std::unique_ptr<ByteSink> sink = files.Create(probe);
  if (!sink) return false;
  // The probe is closed before it is removed, since Windows may refuse to delete a file that is
  // still open.
  sink->Close();
  files.Remove(probe);
  return true;
}

FileSystem& DiskFiles() {
  // Built on the first call, once even if several threads make it together, and shared by all
  // callers.
  static Disk disk;
  return disk;
}

std::unique_ptr<ByteSource> MemorySource(std::string bytes) {
  return std::make_unique<MemoryBytes>(std::move(bytes));
}

}  // namespace zelko
