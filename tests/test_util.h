// Helpers shared by the tests: Shift-JIS literals, a scratch folder, files in and out, and a
// run observer that records what the run asks of it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/run_observer.h"

namespace zelko::test {

// The Shift-JIS bytes of a UTF-8 literal.
std::string S(const std::string& utf8);
// The UTF-8 form of Shift-JIS bytes, for readable failure messages.
std::string U(const std::string& sjis);

// A path given as UTF-8, as Zelko takes file names (on Windows a std::string path would be read
// in the ANSI code page).
std::filesystem::path NativePath(std::string_view utf8);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// UTF-8 text as Shift-JIS, with every "\n" turned into CR LF.
std::string SjisLines(const std::string& utf8);
// Writes SjisLines(utf8).
void WriteSjisLines(const std::filesystem::path& path, const std::string& utf8);
// A settings file that converts the bundled sample into `sima`; `input_extra` are further lines
// (UTF-8, each ending in "\r\n") of its input section.
void WriteSampleSettings(const std::filesystem::path& ini, const std::string& sima,
                         const std::string& input_extra = "");
// Splits on CR LF; fails the test on a line end of another kind.
std::vector<std::string> Lines(const std::string& bytes);

// Whether two files' bytes (Shift-JIS text) are the same; when not, says where they part: the
// first differing line of each, in UTF-8, and their sizes.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected);

// Records message boxes instead of showing them.
class RecordingObserver : public RunObserver {
 public:
  void ProcessMessages() override { ++pumps; }
  void ShowMessage(const std::string& text) override { boxes.push_back(text); }
  void Progress(std::string_view stage, std::int64_t, std::int64_t) override {
    if (stages.empty() || stages.back() != stage) stages.emplace_back(stage);
  }

  std::vector<std::string> boxes;
  std::vector<std::string> stages;  // UTF-8, each change of stage once
  int pumps = 0;
};

// The disk, but every file created new whose name starts with `full_prefix` fails to close as
// on a full disk (ENOSPC): a run's temporary file for that output.
class FullDiskFor : public FileSystem {
 public:
  explicit FullDiskFor(std::string full_prefix) : prefix_(std::move(full_prefix)) {}
  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
    return DiskFiles().OpenForReading(path);
  }
  std::unique_ptr<ByteSink> Create(const std::string& path) override {
    return DiskFiles().Create(path);
  }
  std::unique_ptr<ByteSink> CreateNew(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override {
    return DiskFiles().Rename(from, to);
  }
  bool Remove(const std::string& path) override { return DiskFiles().Remove(path); }
  void CopyPermissions(const std::string& from, const std::string& to) override {
    DiskFiles().CopyPermissions(from, to);
  }
  bool Exists(const std::string& path) override { return DiskFiles().Exists(path); }
  bool IsFolder(const std::string& path) override { return DiskFiles().IsFolder(path); }
  FileIdentity Identify(const std::string& path) override { return DiskFiles().Identify(path); }
  bool MakeFolders(const std::string& folder) override { return DiskFiles().MakeFolders(folder); }
  std::vector<std::string> ListFolder(const std::string& folder) override {
    return DiskFiles().ListFolder(folder);
  }

 private:
  std::string prefix_;
};

// Each test runs in a fresh folder of its own, which is also the current folder (the point
// listing goes to the current folder).
class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
  std::filesystem::path old_cwd_;
  std::wstring old_tmp_;
  std::string old_cache_;
};

}  // namespace zelko::test
