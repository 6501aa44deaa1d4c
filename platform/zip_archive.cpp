#include "platform/zip_archive.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/encoding.h"
#include "platform/file_system.h"

namespace zelko {

// What minizip reads through. It asks for nothing but reading, seeking and telling, and reads a
// directory a few bytes at a time: small reads are served from a buffer, or a municipality's
// zip of thousands of entries costs a system call for every few bytes of its directory.
struct ZipArchive::Source {
  std::unique_ptr<ByteSource> bytes;
  bool failed = false;

  static constexpr size_t kBuffer = 64 << 10;
  std::string buffer;           // the file's bytes from buffer_at on
  std::int64_t buffer_at = 0;
  std::int64_t position = 0;    // where minizip reads next
  std::int64_t file_at = 0;     // where `bytes` stands

  std::uint64_t Read(void* out, std::uint64_t size) {
    char* to = static_cast<char*>(out);
    std::uint64_t done = 0;
    while (done < size) {
      const std::int64_t offset = position - buffer_at;
      if (offset >= 0 && offset < static_cast<std::int64_t>(buffer.size())) {
        const auto n = std::min<std::uint64_t>(size - done, buffer.size() - static_cast<size_t>(offset));
        std::memcpy(to + done, buffer.data() + offset, n);
        done += n;
        position += static_cast<std::int64_t>(n);
        continue;
      }
      // A large read goes straight to the caller; a small one refills the buffer.
      const bool direct = size - done >= kBuffer;
      if (file_at != position && !bytes->Seek(position)) {
        failed = true;
        break;
      }
      file_at = position;
      if (direct) {
        const std::int64_t n = bytes->Read(to + done, static_cast<size_t>(size - done));
        if (n < 0) failed = true;
        if (n <= 0) break;
        done += static_cast<std::uint64_t>(n);
        position += n;
        file_at = position;
        continue;
      }
      buffer.resize(kBuffer);
      const std::int64_t n = bytes->Read(buffer.data(), kBuffer);
      if (n < 0) failed = true;
      buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
      buffer_at = position;
      file_at = position + std::max<std::int64_t>(n, 0);
      if (n <= 0) break;
    }
    return done;
  }
  std::uint64_t Tell() { return static_cast<std::uint64_t>(position); }
  long Seek(std::uint64_t offset, int origin) {
    const std::int64_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                              : origin == ZLIB_FILEFUNC_SEEK_CUR ? position
                                                                 : bytes->Size();
    const std::int64_t to = base + static_cast<std::int64_t>(offset);
    if (base < 0 || to < 0) return -1;
    position = to;
    return 0;
  }
};

namespace {

using Source = ZipArchive::Source;

voidpf OpenSource(voidpf opaque, const void*, int) {
  return opaque;
}
uLong ReadSource(voidpf opaque, voidpf, void* buffer, uLong size) {
  return static_cast<uLong>(static_cast<Source*>(opaque)->Read(buffer, size));
}
uLong WriteSource(voidpf, voidpf, const void*, uLong) {
  return 0;
}
ZPOS64_T TellSource(voidpf opaque, voidpf) {
  return static_cast<Source*>(opaque)->Tell();
}
long SeekSource(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
  return static_cast<Source*>(opaque)->Seek(offset, origin);
}
int CloseSource(voidpf, voidpf) {
  return 0;
}
int SourceError(voidpf opaque, voidpf) {
  return static_cast<Source*>(opaque)->failed ? 1 : 0;
}

}  // namespace

ZipArchive::ZipArchive(std::unique_ptr<Source> source, std::string display)
    : source_(std::move(source)), display_(std::move(display)) {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = OpenSource;
  functions.zread_file = ReadSource;
  functions.zwrite_file = WriteSource;
  functions.ztell64_file = TellSource;
  functions.zseek64_file = SeekSource;
  functions.zclose_file = CloseSource;
  functions.zerror_file = SourceError;
  functions.opaque = source_.get();
  handle_.reset(unzOpen2_64("", &functions));
  void* const unz = handle_.get();
  if (unz == nullptr) {
    if (source_->failed) throw MakeIoError(IoOp::kRead, display_, EIO);
    // The two that are no damage: say what they are.
    const std::int64_t size = source_->bytes->Size();
    if (size == 0) throw ZipError(display_ + ": 空のファイルです（0 バイト）");
    constexpr std::int64_t kEmptyZip = 22;  // a directory's end record and nothing else
    char head[4] = {};
    if (size == kEmptyZip && source_->bytes->Seek(0) && source_->bytes->Read(head, 4) == 4 &&
        std::string_view(head, 4) == std::string_view("PK\x05\x06", 4))
      throw ZipError(display_ + ": 空の zip です（中にファイルがありません）");
    throw ZipError(display_ + ": zip ファイルではないか、壊れています");
  }
  for (int status = unzGoToFirstFile(unz); status != UNZ_END_OF_LIST_OF_FILE;
       status = unzGoToNextFile(unz)) {
    ThrowIfReadFailed();
    if (status != UNZ_OK) throw ZipError(display_ + ": zip の目録が壊れています");
    unz_file_info64 info;
    char name[1024];
    if (unzGetCurrentFileInfo64(unz, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      ThrowIfReadFailed();
      throw ZipError(display_ + ": zip の目録が壊れています");
    }
    unz64_file_pos place;
    unzGetFilePos64(unz, &place);
    Entry e;
    e.name.assign(name, std::min<size_t>(info.size_filename, sizeof name - 1));
    e.size = info.uncompressed_size;
    e.compressed = info.compressed_size;
    e.folder = !e.name.empty() && (e.name.back() == '/' || e.name.back() == '\\');
    entries_.push_back(std::move(e));
    offsets_.push_back(place.pos_in_zip_directory);
    numbers_.push_back(place.num_of_file);
  }
  // minizip may pass over a failed read (a search that goes on, a count it gives up): the
  // directory is taken only from a file read without one.
  ThrowIfReadFailed();
}

void ZipArchive::ThrowIfReadFailed() const {
  if (source_->failed) throw MakeIoError(IoOp::kRead, display_, EIO);
}

ZipArchive ZipArchive::Open(std::unique_ptr<ByteSource> bytes, std::string display) {
  auto source = std::make_unique<Source>();
  source->bytes = std::move(bytes);
  return ZipArchive(std::move(source), std::move(display));
}

ZipArchive ZipArchive::OpenMemory(std::string bytes, std::string display) {
  return Open(MemorySource(std::move(bytes)), std::move(display));
}

void ZipArchive::Closer::operator()(void* unz) const {
  unzClose(unz);
}

ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

std::string ZipArchive::EntryDisplay(size_t index) const {
  return display_ + "/" + ZipNameToUtf8(entries_[index].name);
}

void ZipArchive::Fail(size_t index, const std::string& why) const {
  throw ZipError(EntryDisplay(index) + ": " + why);
}

std::uint64_t ZipArchive::CheckDeclaredSize(size_t index) const {
  const Entry& e = entries_[index];
  const std::uint64_t limit =
      std::min(kMaxSize, kMaxRatio * std::max<std::uint64_t>(e.compressed, 1));
  if (e.size > kMaxSize) Fail(index, "展開すると 4 GB を超えます");
  if (e.size > limit) Fail(index, "展開すると圧縮時の 1000 倍を超えます (zip 爆弾の疑い)");
  return limit;
}

void ZipArchive::Read(size_t index, const std::function<void(std::string_view)>& sink) {
  const Entry& e = entries_[index];
  // Declared sizes are checked before a byte is expanded, the real ones as the bytes come: a
  // header may lie.
  const std::uint64_t limit = CheckDeclaredSize(index);
  void* const unz = handle_.get();
  unz64_file_pos place{offsets_[index], numbers_[index]};
  if (unzGoToFilePos64(unz, &place) != UNZ_OK) Fail(index, "zip の目録が壊れています");
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    Fail(index, "zip の目録が壊れています");
  if (info.flag & 1) Fail(index, "暗号化された zip は読めません");
  if (unzOpenCurrentFile(unz) != UNZ_OK)
    Fail(index, "zip の項目を開けません (壊れているか、未対応の圧縮方式です)");
  struct EntryCloser {
    void* unz;
    bool open = true;
    ~EntryCloser() {
      if (open) unzCloseCurrentFile(unz);
    }
  } closer{unz};
  std::uint64_t total = 0;
  std::string buffer(std::size_t{1} << 16, '\0');
  for (;;) {
    const int n = unzReadCurrentFile(unz, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n == 0) break;
    if (n < 0) {
      if (source_->failed) throw MakeIoError(IoOp::kRead, display_, EIO);
      Fail(index, n == UNZ_CRCERROR ? "CRC が合いません (壊れています)"
                                    : "zip の項目が壊れているか、途中で切れています");
    }
    total += static_cast<std::uint64_t>(n);
    if (total > kMaxSize) Fail(index, "展開すると 4 GB を超えます");
    if (total > limit) Fail(index, "展開すると圧縮時の 1000 倍を超えます (zip 爆弾の疑い)");
    sink(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
  ThrowIfReadFailed();
  if (total != e.size) Fail(index, "展開した大きさが zip の記載と違います");
  closer.open = false;
  const int closed = unzCloseCurrentFile(unz);
  if (closed == UNZ_CRCERROR) Fail(index, "CRC が合いません (壊れています)");
  if (closed != UNZ_OK) Fail(index, "zip の項目が壊れているか、途中で切れています");
}

std::string ZipArchive::ReadAll(size_t index) {
  std::string bytes;
  // The room for the declared size only once it passed the checks: a bomb is told as one, not
  // as a lack of memory.
  CheckDeclaredSize(index);
  bytes.reserve(static_cast<size_t>(entries_[index].size));
  Read(index, [&bytes](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

std::string ZipNameToUtf8(std::string_view name) {
  return IsValidUtf8(name) ? std::string(name) : Cp932ToUtf8(name);
}

}  // namespace zelko
