/*
 * Converts test text between UTF-8 and CP932, moves files in and out byte for byte, and sets up
 * the scratch folder that tests run in. SetUp changes the current folder and an environment
 * variable, both shared by the whole process, and TearDown puts them back, so two such tests must
 * not overlap in one process. The rest simulates a full disk and explains how two outputs differ.
 */
#include "tests/test_util.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/encoding.h"

namespace zelko::test {

std::string S(const std::string& utf8) {
  return Utf8ToCp932(utf8);
}
std::string U(const std::string& sjis) {
  return Cp932ToUtf8(sjis);
}

std::filesystem::path NativePath(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string SjisLines(const std::string& utf8) {
  std::string crlf;
  // Pass plain "\n" here: a "\r\n" in the input would come out as "\r\r\n".
  for (char c : utf8) {
    if (c == '\n')
      crlf += "\r\n";
    else
      crlf += c;
  }
  return S(crlf);
}

void WriteSjisLines(const std::filesystem::path& path, const std::string& utf8) {
  WriteFile(path, SjisLines(utf8));
}

void WriteSampleSettings(const std::filesystem::path& ini, const std::string& sima,
                         const std::string& input_extra) {
  const std::string samples = std::string(ZELKO_SOURCE_DIR) + "/samples/";
  // The extra lines stand before the output section's heading, which keeps their keys in the input
  // section.
  WriteFile(ini, S("[入力ファイル]\r\n筆界ファイル名=" + samples +
                   "fude\r\n筆界点ファイル名=" + samples + "ften\r\n図根点ファイル名=" + samples +
                   "zten\r\n" + input_extra + "[出力ファイル]\r\nSIMAファイル名=" + sima + "\r\n"));
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  // "a\r\nb\r\n" gives "a" and "b": start reaches 6, the size, so no empty last line is added.
  // Empty input gives no lines.
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text does not end in CR LF";
      lines.push_back(bytes.substr(start));
      break;
    }
    std::string line = bytes.substr(start, end - start);
    // The search above takes the pair alone, so a lone CR or LF is still inside the line here.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line end in: " << line;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

void ScratchTest::SetUp() {
  // Static, so it is seeded once and successive tests in a process draw on for new folder names.
  static std::mt19937_64 rng(std::random_device{}());
  dir_ = std::filesystem::temp_directory_path() / ("zelko-test-" + std::to_string(rng()));
  std::filesystem::create_directories(dir_);
  old_cwd_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
#ifdef _WIN32
  // The point listing goes to the temporary folder there: this test's own folder.
  if (const wchar_t* tmp = _wgetenv(L"TMP")) old_tmp_ = tmp;
  _wputenv_s(L"TMP", (dir_.wstring() + L"\\").c_str());
#else
  // And to the user's cache here: this test's own folder's zelko/.
  if (const char* cache = std::getenv("XDG_CACHE_HOME")) old_cache_ = cache;
  setenv("XDG_CACHE_HOME", dir_.c_str(), 1);
#endif
}

void ScratchTest::TearDown() {
#ifdef _WIN32
  // An empty value removes the variable on Windows, which also restores a TMP that was not set
  // before.
  _wputenv_s(L"TMP", old_tmp_.c_str());
#else
  if (old_cache_.empty())
    unsetenv("XDG_CACHE_HOME");
  else
    setenv("XDG_CACHE_HOME", old_cache_.c_str(), 1);
#endif
  // Leave the folder before deleting it, as Windows refuses to remove a current folder.
  std::filesystem::current_path(old_cwd_);
  std::error_code ec;
  // With the error code given, a failed removal does not throw out of the teardown.
  std::filesystem::remove_all(dir_, ec);
}

std::unique_ptr<ByteSink> FullDiskFor::CreateNew(const std::string& path) {
  std::unique_ptr<ByteSink> sink = DiskFiles().CreateNew(path);
  if (!sink || !path.starts_with(prefix_)) return sink;
  class Full : public ByteSink {
   public:
    explicit Full(std::unique_ptr<ByteSink> inner) : inner_(std::move(inner)) {}
    bool Write(const char* bytes, std::size_t n) override { return inner_->Write(bytes, n); }
    bool Close() override {
      // The real file is closed first, so it stays on disk with its bytes; errno is set afterwards
      // because this call may change it.
      inner_->Close();
      errno = ENOSPC;
      return false;
    }

   private:
    std::unique_ptr<ByteSink> inner_;
  };
  return std::make_unique<Full>(std::move(sink));
}

::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  // Searching from at - 1 skips a line feed at the point of difference itself. For "ab\ncd"
  // against "ab\ncx", at is 4, the line feed is found at 2, and the line starts at 3.
  const size_t line_start = actual.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = line_start == std::string::npos || at == 0 ? 0 : line_start + 1;
  // One start serves both texts, since they agree up to there. Starting at the line, not at the
  // difference, also avoids cutting a two-byte character in half.
  auto line_at = [from](const std::string& text) {
    const size_t end = text.find_first_of("\r\n", from);
    return from >= text.size() ? std::string("(end of file)")
                               : U(text.substr(from, end == std::string::npos ? end : end - from));
  };
  const auto line_number =
      1 + std::count(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(from), '\n');
  return ::testing::AssertionFailure()
         << "the bytes part at offset " << at << ", line " << line_number
         << ":\n  actual:   " << line_at(actual) << "\n  expected: " << line_at(expected)
         << "\n  sizes: " << actual.size() << " and " << expected.size() << " bytes";
}

}  // namespace zelko::test
