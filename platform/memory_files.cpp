/*
 * Keeps whole files as strings in a sorted map from path to bytes, guarded by one mutex. A reader
 * works on a copy taken when it opens, and a writer gathers its bytes in a sink that replaces the
 * map entry on Close. Folders are partly implied: besides the set of made ones, a path counts as a
 * folder when some file's path continues it after a slash.
 */
#include "platform/memory_files.h"

#include <cerrno>
#include <utility>

namespace zelko {
namespace {

class MemorySink : public ByteSink {
 public:
  MemorySink(MemoryFiles& files, std::string path) : files_(files), path_(std::move(path)) {}
  bool Write(const char* bytes, std::size_t n) override {
    bytes_.append(bytes, n);
    return true;
  }
  bool Close() override {
    files_.Put(path_, std::move(bytes_));
    return true;
  }

 private:
  // The store must outlive its sinks, since Close writes through this reference.
  MemoryFiles& files_;
  std::string path_;
  std::string bytes_;
};

}  // namespace

void MemoryFiles::Put(const std::string& path, std::string bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_[path] = std::move(bytes);
}

std::optional<std::string> MemoryFiles::Get(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

std::unique_ptr<ByteSource> MemoryFiles::OpenForReading(const std::string& path) {
  std::optional<std::string> bytes = Get(path);
  if (!bytes) {
    errno = ENOENT;
    return nullptr;
  }
  return MemorySource(std::move(*bytes));
}

std::unique_ptr<ByteSink> MemoryFiles::Create(const std::string& path) {
  // The file is there, empty, from its creation on, as on a disk.
  Put(path, "");
  return std::make_unique<MemorySink>(*this, path);
}

std::unique_ptr<ByteSink> MemoryFiles::CreateNew(const std::string& path) {
  {
    // Check and insertion share one lock, so two callers cannot both create the same path. Put
    // would lock the mutex a second time, hence the direct assignment below.
    std::lock_guard<std::mutex> lock(mutex_);
    if (files_.contains(path) || IsFolderLocked(path)) {
      errno = EEXIST;
      return nullptr;
    }
    files_[path] = "";
  }
  return std::make_unique<MemorySink>(*this, path);
}

bool MemoryFiles::Rename(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = files_.find(from);
  if (it == files_.end()) {
    errno = ENOENT;
    return false;
  }
  // The bytes are taken out before the erase, so renaming a file to its own name keeps it. An
  // existing file at `to` is replaced.
  std::string bytes = std::move(it->second);
  files_.erase(it);
  files_[to] = std::move(bytes);
  return true;
}

bool MemoryFiles::Remove(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return files_.erase(path) > 0;
}

bool MemoryFiles::IsFolderLocked(const std::string& path) const {
  if (folders_.contains(path)) return true;
  // The caller holds mutex_. Paths below the folder sort together from this prefix on, so the
  // first key not less than it decides: for "a", the search for "a/" passes over "a.txt" and finds
  // "a/b".
  const std::string below = path + '/';
  auto it = files_.lower_bound(below);
  return it != files_.end() && it->first.starts_with(below);
}

bool MemoryFiles::Exists(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return files_.contains(path) || IsFolderLocked(path);
}

bool MemoryFiles::IsFolder(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return IsFolderLocked(path);
}

FileIdentity MemoryFiles::Identify(const std::string& path) {
  // Names are the files here: one name, one file.
  FileIdentity id;
  id.full_path = path;
  return id;
}

bool MemoryFiles::MakeFolders(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (files_.contains(folder)) {
    errno = EEXIST;
    return false;
  }
  folders_.insert(folder);
  return true;
}

std::vector<std::string> MemoryFiles::ListFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty folder name gives an empty prefix, which matches from the first key on. Files deeper
  // down are skipped by the slash test: for "out", "out/a.txt" is listed as "a.txt" and
  // "out/sub/b.txt" is left out.
  const std::string below = folder.empty() ? "" : folder + '/';
  std::vector<std::string> names;
  for (auto it = files_.lower_bound(below); it != files_.end() && it->first.starts_with(below);
       ++it) {
    const std::string_view name = std::string_view(it->first).substr(below.size());
    if (name.find('/') == std::string_view::npos) names.emplace_back(name);
  }
  return names;
}

}  // namespace zelko
