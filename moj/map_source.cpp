#include "moj/map_source.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "moj/map_sheet_xml.h"
#include "platform/file_handle.h"
#include "platform/file_names.h"
#include "platform/zip_archive.h"

namespace zelko {
namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    char c = text[text.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

bool IsZipName(std::string_view name) {
  return EndsWithNoCase(name, ".zip");
}
bool IsXmlName(std::string_view name) {
  return EndsWithNoCase(name, ".xml");
}

// An archive's entry name names an output file: only its last part is taken, without the
// extension, and what a file name may not hold becomes "_".
std::string SheetName(std::string_view entry) {
  if (size_t slash = entry.find_last_of("/\\"); slash != std::string_view::npos)
    entry.remove_prefix(slash + 1);
  if (size_t dot = entry.rfind('.'); dot != std::string_view::npos) entry = entry.substr(0, dot);
  std::string name(entry);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
      c = '_';
  if (name.find_first_not_of('.') == std::string::npos) name = "sheet" + name;
  return name;
}

constexpr int kMaxDepth = 2;  // a municipality's zip of sheet zips

// A name as a file system that ignores case compares it (ASCII letters).
std::string Folded(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

class Lister {
 public:
  explicit Lister(std::vector<MapSheetRef>& sheets) : sheets_(sheets) {}

  void List(ZipArchive& zip, int depth, std::vector<size_t>& chain) {
    for (size_t i = 0; i < zip.Entries().size(); ++i) {
      const ZipArchive::Entry& e = zip.Entries()[i];
      if (e.folder) continue;
      chain.push_back(i);
      if (IsXmlName(e.name)) {
        Add(SheetName(ZipNameToUtf8(e.name)), zip.EntryDisplay(i), chain);
      } else if (IsZipName(e.name)) {
        if (depth >= kMaxDepth)
          throw ZipError(zip.EntryDisplay(i) + ": zip の入れ子が深すぎます（2 段まで）");
        ZipArchive inner = ZipArchive::OpenMemory(zip.ReadAll(i), zip.EntryDisplay(i));
        List(inner, depth + 1, chain);
      }
      chain.pop_back();
    }
  }

  void Add(std::string name, std::string display, const std::vector<size_t>& chain) {
    // Two sheets of one name in different zips would write one file; so would two whose names
    // differ only in case, on Windows.
    std::string unique = name;
    for (int n = 2; !names_.insert(Folded(unique)).second; ++n)
      unique = name + "-" + std::to_string(n);
    sheets_.push_back({std::move(unique), std::move(display), chain});
  }

 private:
  std::vector<MapSheetRef>& sheets_;
  std::set<std::string> names_;
};

// A sheet or archive to read; IoError naming `path` when it cannot be opened.
std::unique_ptr<ByteSource> OpenInput(FileSystem& files, const std::string& path) {
  std::unique_ptr<ByteSource> source = files.OpenForReading(path);
  if (!source) throw MakeIoError(IoOp::kRead, path, errno);
  return source;
}

// One sheet of `path`: a plain .xml read from the file, or an entry of `zip` (the source's,
// open) by the entries of `ref` on the way.
MapSheet ReadSheet(FileSystem& files, const std::string& path, ZipArchive* zip,
                   const MapSheetRef& ref, RunObserver& observer) {
  MapSheetParser parser(ref.display);
  if (ref.entries.empty()) {
    const std::unique_ptr<ByteSource> file = OpenInput(files, path);
    const std::int64_t size = file->Size();
    std::string buffer(std::size_t{1} << 20, '\0');
    std::int64_t done = 0;
    for (;;) {
      const std::int64_t n = file->Read(buffer.data(), buffer.size());
      if (n < 0) throw MakeIoError(IoOp::kRead, path, errno);
      if (n == 0) break;
      parser.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
      done += n;
      observer.ReportChunk("地図XML", done, size);
    }
    return parser.Finish();
  }
  // A sheet in a zip in the zip: the inner zip is read into memory for it.
  std::optional<ZipArchive> inner;
  ZipArchive* from = zip;
  for (size_t level = 0; level + 1 < ref.entries.size(); ++level) {
    const size_t at = ref.entries[level];
    inner.emplace(ZipArchive::OpenMemory(from->ReadAll(at), from->EntryDisplay(at)));
    from = &*inner;
  }
  const size_t entry = ref.entries.back();
  std::int64_t done = 0;
  const auto size = static_cast<std::int64_t>(from->Entries()[entry].size);
  from->Read(entry, [&](std::string_view piece) {
    parser.Feed(piece);
    done += static_cast<std::int64_t>(piece.size());
    observer.ReportChunk("地図XML", done, size);
  });
  return parser.Finish();
}

}  // namespace

bool IsMapXmlName(std::string_view path) {
  return IsXmlName(path) || IsZipName(path);
}

std::vector<MapSheetRef> ListMapSheets(FileSystem& files, const std::string& path) {
  return MapSheetFiles(files, path).Sheets();
}

MapSheet ReadMapSheetXml(FileSystem& files, const std::string& path, const MapSheetRef& ref,
                         RunObserver& observer) {
  std::unique_ptr<ZipArchive> zip;
  if (!ref.entries.empty())
    zip = std::make_unique<ZipArchive>(ZipArchive::Open(OpenInput(files, path), path));
  return ReadSheet(files, path, zip.get(), ref, observer);
}

MapSheetFiles::MapSheetFiles(FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {
  if (!IsZipName(path_)) {
    sheets_.push_back({SheetName(path_), path_, {}});
    return;
  }
  zip_ = std::make_unique<ZipArchive>(ZipArchive::Open(OpenInput(files_, path_), path_));
  std::vector<size_t> chain;
  Lister(sheets_).List(*zip_, 1, chain);
}

MapSheetFiles::MapSheetFiles(FileSystem& files, std::string path, std::vector<MapSheetRef> sheets)
    : files_(files), path_(std::move(path)), sheets_(std::move(sheets)) {
  if (IsZipName(path_))
    zip_ = std::make_unique<ZipArchive>(ZipArchive::Open(OpenInput(files_, path_), path_));
}

MapSheetFiles MapSheetFiles::Reopened() const {
  return MapSheetFiles(files_, path_, sheets_);
}

MapSheetFiles::MapSheetFiles(MapSheetFiles&&) noexcept = default;
MapSheetFiles::~MapSheetFiles() = default;

MapSheet MapSheetFiles::Read(const MapSheetRef& ref, RunObserver& observer) {
  return ReadSheet(files_, path_, zip_.get(), ref, observer);
}

}  // namespace zelko
