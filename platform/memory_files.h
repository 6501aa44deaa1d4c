// Files held in memory, for tests and fuzzers that feed a run text directly and read what it
// wrote without touching a disk.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace zelko {

// Paths are keys, compared byte for byte. A folder is there once made, or once a file below it
// is; a file being written appears when its writer closes it.
class MemoryFiles : public FileSystem {
 public:
  void Put(const std::string& path, std::string bytes);
  std::optional<std::string> Get(const std::string& path) const;

  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override;
  std::unique_ptr<ByteSink> Create(const std::string& path) override;
  std::unique_ptr<ByteSink> CreateNew(const std::string& path) override;
  void CopyPermissions(const std::string&, const std::string&) override {}
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  FileIdentity Identify(const std::string& path) override;
  bool MakeFolders(const std::string& folder) override;
  std::vector<std::string> ListFolder(const std::string& folder) override;

 private:
  bool IsFolderLocked(const std::string& path) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::set<std::string> folders_;
};

}  // namespace zelko
