#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/aside_files.h"
#include "platform/background_task.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/growable_array.h"
#include "platform/memory_files.h"
#include "platform/runtime_folder.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "platform/user_language.h"
#include "platform/worker_thread.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::ReadFile;
using test::WriteFile;

class PlatformTest : public test::ScratchTest {
 protected:
  std::vector<std::string> ReadAllLines(const std::string& bytes) {
    TextReader r;
    r.Open(MemorySource(bytes), "in.txt");
    std::vector<std::string> lines;
    std::string line;
    while (!r.Eof()) {
      r.ReadLine(line);
      lines.push_back(line);
    }
    r.ReadLine(line);  // past the end: empty
    EXPECT_EQ(line, "");
    return lines;
  }
};

TEST_F(PlatformTest, LineEnds) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},  // files written on Linux or macOS
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\nb\x1a\r\nc\r\n", {"a", "b"}},  // byte 26 ends the file
      {"\x1a"
       "a\r\n",
       {}},
      {"x\ty \x01\r\n", {"x\ty \x01"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAllLines(c.bytes), c.lines) << c.bytes;
  // Line ends are looked for eight bytes at a time: each end at every place in a word, with
  // bytes around them that differ from an end by one bit.
  for (size_t k = 1; k < 18; ++k) {
    std::string a(k, '\x0c'), b(k, '\x0b'), c(k, '\x1b');
    EXPECT_EQ(ReadAllLines(a + "\r\n" + b + "\n" + c + "\r" + a + "\x1a" + "junk\r\n"),
              (std::vector<std::string>{a, b, c, a}))
        << k;
  }
}

TEST_F(PlatformTest, LinesLongerThanTheReadBuffer) {
  std::string big(3'000'000, 'x');
  auto lines = ReadAllLines(big + "\r\n" + big + "\r");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], big);
  EXPECT_EQ(lines[1], big);
  // A CR LF split across two reads is still one line end.
  std::string split(1 << 20, 'y');
  split.back() = '\r';
  lines = ReadAllLines(split + "\nz");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "z");
}

// Work on a second thread: its error reaches the thread that waits, the waiting thread keeps
// being called while it waits, and a task left without waiting is asked to stop.
TEST(BackgroundTaskTest, ErrorsWaitingAndStopping) {
  BackgroundTask failing([](const std::atomic<bool>&) { throw ConversionError("kaput"); });
  try {
    failing.Wait();
    FAIL() << "no error";
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(), "kaput");
  }

  // The work ends only once the waiting thread has been called; it is called on that thread
  // (a window repaints on its own thread).
  std::atomic<bool> idled{false};
  std::thread::id idle_thread;
  BackgroundTask waiting([&idled](const std::atomic<bool>&) {
    while (!idled) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  waiting.Wait([&] {
    idle_thread = std::this_thread::get_id();
    idled = true;
  });
  EXPECT_EQ(idle_thread, std::this_thread::get_id());

  std::atomic<bool> stopped{false};
  {
    BackgroundTask endless([&stopped](const std::atomic<bool>& stop) {
      while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stopped = true;
    });
  }
  EXPECT_TRUE(stopped);
}

// Pieces of work given one after the other all run on one thread, in order; a piece's error
// reaches the owner at its Wait and the next piece still runs; the destructor waits for the
// piece at work.
TEST(WorkerThreadTest, PiecesInTurnOnOneThread) {
  std::vector<int> done;
  std::set<std::thread::id> threads;
  {
    WorkerThread worker;
    for (int i = 0; i < 20; ++i) {
      worker.Start([&, i] {
        threads.insert(std::this_thread::get_id());
        if (i == 7) throw ConversionError("piece 7");
        done.push_back(i);
      });
      if (i == 7) {
        try {
          worker.Wait();
          ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
          EXPECT_STREQ(e.what(), "piece 7");
        }
      } else {
        worker.Wait();
      }
    }
    worker.Start([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      done.push_back(20);
    });
  }
  std::vector<int> want;
  for (int i = 0; i <= 20; ++i)
    if (i != 7) want.push_back(i);
  EXPECT_EQ(done, want);
  EXPECT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

// Past a few megabytes the block moves to one of large pages and the records are copied over:
// none may be lost or changed on the way, small block to large and large to larger.
TEST(GrowableArrayTest, RecordsSurviveGrowthIntoLargeBlocks) {
  GrowableArray<std::uint32_t> block;
  size_t filled = 0;
  for (size_t count : {size_t{1000}, size_t{1} << 20, size_t{3} << 20, size_t{5} << 20}) {
    block.Reserve(count);
    for (; filled < count; ++filled)
      block[filled] = static_cast<std::uint32_t>(filled * 2654435761u);
    size_t wrong = 0;
    for (size_t i = 0; i < filled; ++i)
      wrong += block[i] != static_cast<std::uint32_t>(i * 2654435761u);
    EXPECT_EQ(wrong, 0u) << count;
  }
}

// Only a regular file is read: a FIFO would wait for a writer for ever, a device read without
// end.
TEST_F(PlatformTest, OnlyARegularFileOpensForReading) {
#ifdef _WIN32
  // No FIFOs; the null device stands for both (the console may not open at all in a test).
  const std::string fifo = "NUL", device = "NUL";
#else
  const std::string fifo = Path("fifo"), device = "/dev/zero";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
#endif
  struct Case {
    std::string path;
    int error;
  } cases[] = {{Path("missing.txt"), ENOENT},
               {dir_.string(), EISDIR},
               {fifo, kNotRegularFile},
               {device, kNotRegularFile}};
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_EQ(DiskFiles().OpenForReading(c.path), nullptr) << c.path;
    EXPECT_EQ(errno, c.error) << c.path;
  }
  EXPECT_EQ(OsErrorText(kNotRegularFile, Language::kJapanese), "通常のファイルではありません");
}

// What a run asks of paths, answered alike by the disk and by memory.
TEST_F(PlatformTest, FileSystemsAnswerTheQuestionsOfPaths) {
  MemoryFiles memory;
  memory.Put(Path("f.txt"), "x");
  memory.Put(Path("sub/g.txt"), "y");
  test::WriteFile(Path("f.txt"), "x");
  std::filesystem::create_directory(Path("sub"));
  test::WriteFile(Path("sub/g.txt"), "y");
  for (FileSystem* files : {static_cast<FileSystem*>(&memory), &DiskFiles()}) {
    EXPECT_TRUE(files->Exists(Path("f.txt")));
    EXPECT_FALSE(files->IsFolder(Path("f.txt")));
    EXPECT_TRUE(files->IsFolder(Path("sub")));
    EXPECT_FALSE(files->Exists(Path("new/deeper")));
    EXPECT_TRUE(files->MakeFolders(Path("new/deeper")));
    EXPECT_TRUE(files->IsFolder(Path("new/deeper")));
    errno = 0;
    EXPECT_FALSE(files->MakeFolders(Path("f.txt")));  // a file is there
    EXPECT_NE(errno, 0);
    EXPECT_TRUE(files->Identify(Path("./f.txt")).SameFileAs(files->Identify(Path("f.txt"))) ||
                files == &memory);  // memory knows no other spellings
    EXPECT_FALSE(files->Identify(Path("sub/g.txt")).SameFileAs(files->Identify(Path("f.txt"))));
    EXPECT_TRUE(FolderWritable(*files, Path("sub")));
  }
}

// A file created new is never anything that was there: not a file, not a link (whose target
// stays untouched), not a folder.
TEST_F(PlatformTest, CreatingNewNeverWritesToWhatIsThere) {
  test::WriteFile(Path("there"), "kept");
  std::filesystem::create_directory(Path("folder"));
  std::vector<std::string> taken = {Path("there"), Path("folder")};
#ifndef _WIN32
  ASSERT_EQ(symlink(Path("there").c_str(), Path("link").c_str()), 0);
  ASSERT_EQ(symlink(Path("nowhere").c_str(), Path("dangling").c_str()), 0);
  taken.insert(taken.end(), {Path("link"), Path("dangling")});
#endif
  for (const std::string& path : taken) {
    errno = 0;
    EXPECT_EQ(DiskFiles().CreateNew(path), nullptr) << path;
    EXPECT_EQ(errno, EEXIST) << path;
  }
  EXPECT_EQ(ReadFile(Path("there")), "kept");
  EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));
  std::unique_ptr<ByteSink> sink = DiskFiles().CreateNew(Path("fresh"));
  ASSERT_NE(sink, nullptr);
  EXPECT_TRUE(sink->Write("x", 1));
  EXPECT_TRUE(sink->Close());
  EXPECT_EQ(ReadFile(Path("fresh")), "x");
}

// What an interrupted run leaves is taken back: its temporary files removed, the earlier outputs
// it had moved aside moved back.
TEST_F(PlatformTest, AnInterruptionTakesBackWhatTheRunPutAside) {
  test::WriteFile(Path("out.sim"), "earlier");
  TextWriter writer;
  writer.CreateReplacing(DiskFiles(), Path("out.sim"));
  writer.WriteLine("new");
  writer.Close();
  const std::string temp = writer.TempPath();
  EXPECT_TRUE(temp.ends_with(".zelko-tmp")) << temp;
  test::WriteFile(Path("out.err"), "earlier log");
  const std::string aside = AsideName(Path("out.err"), kMovedAsideKind);
  std::filesystem::rename(Path("out.err"), aside);
  AsideFile moved = AsideFile::MovedAside(aside, Path("out.err"));
  TakeBackAsideFilesNow();
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_EQ(ReadFile(Path("out.err")), "earlier log");
  EXPECT_EQ(ReadFile(Path("out.sim")), "earlier");
  moved.Release();
  writer.Discard();
}

TEST_F(PlatformTest, WriterEndsLinesWithCrLfAndWritesBytesAsGiven) {
  TextWriter w;
  w.Create(DiskFiles(), Path("out.txt"));
  w.WriteLine("\x95\x5c");
  w.Write("a,");
  w.WriteLine("");
  w.Close();
  EXPECT_EQ(ReadFile(Path("out.txt")), "\x95\x5c\r\na,\r\n");
}

TEST_F(PlatformTest, WriterFailuresNameTheFileAndTheReason) {
  TextWriter w;
  std::string path = Path("no-such-folder/out.txt");
  try {
    w.Create(DiskFiles(), path);
    FAIL() << "created a file in a missing folder";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()),
              "ファイルを作成できません: " + path + ": ファイルまたはフォルダーがありません");
  }
  TextWriter full;
  full.Create(DiskFiles(), "/dev/full");
  full.WriteLine("x");
  try {
    full.Close();
    FAIL() << "a write to a full device passed";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()),
              "ファイルに書き込めません: /dev/full: ディスクの空き容量が足りません");
  }
}

#ifndef _WIN32
// Qt warns on every start without a runtime folder; ours must be one nobody else can use.
TEST_F(PlatformTest, RuntimeFolderIsThisUsersAlone) {
  struct Env {
    std::string name, old;
    bool had;
    Env(std::string n, const std::string& value) : name(std::move(n)) {
      const char* v = std::getenv(name.c_str());
      had = v != nullptr;
      old = had ? v : "";
      setenv(name.c_str(), value.c_str(), 1);
    }
    ~Env() { had ? setenv(name.c_str(), old.c_str(), 1) : unsetenv(name.c_str()); }
  };
  {
    Env xdg("XDG_RUNTIME_DIR", "/run/user/1234");
    EXPECT_EQ(UserRuntimeFolder(), "/run/user/1234");
  }
  Env xdg("XDG_RUNTIME_DIR", "");
  Env tmp("TMPDIR", dir_.string());
  std::string own = Path("zelko-runtime-" + std::to_string(getuid()));
  EXPECT_EQ(UserRuntimeFolder(), own);
  EXPECT_EQ(std::filesystem::status(own).permissions(), std::filesystem::perms::owner_all);
  EXPECT_EQ(UserRuntimeFolder(), own);  // found again
  std::filesystem::permissions(own, std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(UserRuntimeFolder(), "");  // someone else may enter it
  std::filesystem::remove(own);
  std::filesystem::create_directory(Path("elsewhere"));
  std::filesystem::permissions(Path("elsewhere"), std::filesystem::perms::owner_all);
  std::filesystem::create_directory_symlink(Path("elsewhere"), own);
  EXPECT_EQ(UserRuntimeFolder(), "");  // a link planted in its place
}
#endif

TEST(UserLanguageTest, FirstSetLocaleVariableDecides) {
  struct Case {
    const char *lc_all, *lc_messages, *lang;
    Language language;
  } cases[] = {
      {nullptr, nullptr, nullptr, Language::kEnglish},
      {nullptr, nullptr, "ja_JP.UTF-8", Language::kJapanese},
      {"", "", "ja", Language::kJapanese},
      {"C", nullptr, "ja_JP.UTF-8", Language::kEnglish},
      {nullptr, "ja_JP.eucJP", "en_US.UTF-8", Language::kJapanese},
      {"de_DE.UTF-8", "ja_JP.UTF-8", nullptr, Language::kEnglish},
      {nullptr, nullptr, "jv_ID", Language::kEnglish},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageFromLocale(c.lc_all, c.lc_messages, c.lang), c.language)
        << (c.lc_all ? c.lc_all : "-") << ' ' << (c.lc_messages ? c.lc_messages : "-") << ' '
        << (c.lang ? c.lang : "-");
}

TEST(OsErrorTextTest, ReasonsInEitherLanguage) {
  EXPECT_EQ(OsErrorText(ENOENT, Language::kEnglish), "No such file or directory");
  EXPECT_EQ(OsErrorText(ENOENT, Language::kJapanese), "ファイルまたはフォルダーがありません");
  EXPECT_EQ(OsErrorText(ENOSPC, Language::kJapanese), "ディスクの空き容量が足りません");
  EXPECT_EQ(OsErrorText(0, Language::kEnglish), "unknown error");
  EXPECT_EQ(OsErrorText(EDOM, Language::kJapanese), "エラー番号 " + std::to_string(EDOM) + " です");
  EXPECT_EQ(OsErrorText(EDOM, Language::kEnglish), std::strerror(EDOM));
}

// The SIMA file and the point listing: the old file or the whole new one, never half of one.
TEST_F(PlatformTest, ReplacingWritesPutTheWholeFileInPlaceOrNothing) {
  namespace fs = std::filesystem;
  auto entries = [this] {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
    return n;
  };
  WriteFile(Path("out.txt"), "old\r\n");
  {
    TextWriter w;
    w.CreateReplacing(DiskFiles(), Path("out.txt"));
    w.WriteLine("half");
  }  // left on an error path, without Commit
  EXPECT_EQ(ReadFile(Path("out.txt")), "old\r\n");
  EXPECT_EQ(entries(), 1u);
  TextWriter w;
  w.CreateReplacing(DiskFiles(), Path("out.txt"));
  w.WriteLine("new");
  w.Flush();
  EXPECT_EQ(ReadFile(Path("out.txt")), "old\r\n");  // until it is complete
  w.Commit();
  EXPECT_EQ(ReadFile(Path("out.txt")), "new\r\n");
  EXPECT_EQ(entries(), 1u);

  // A target that cannot be replaced: an error that names it, and nothing left behind.
  fs::create_directory(Path("dir.sim"));
  WriteFile(Path("dir.sim/inside"), "x");
  TextWriter d;
  d.CreateReplacing(DiskFiles(), Path("dir.sim"));
  d.WriteLine("x");
  try {
    d.Commit();
    FAIL() << "a folder was replaced";
  } catch (const IoError& e) {
    EXPECT_TRUE(
        std::string(e.what()).starts_with("ファイルを置き換えられません: " + Path("dir.sim")))
        << e.what();
  }
  EXPECT_EQ(entries(), 2u);
#ifndef _WIN32
  // A link at the target is replaced, not written through to whatever it points at.
  WriteFile(Path("elsewhere"), "keep");
  fs::create_symlink(Path("elsewhere"), Path("link.csv"));
  TextWriter l;
  l.CreateReplacing(DiskFiles(), Path("link.csv"));
  l.WriteLine("listing");
  l.Commit();
  EXPECT_EQ(ReadFile(Path("elsewhere")), "keep");
  EXPECT_FALSE(fs::is_symlink(Path("link.csv")));
#endif
}

// A Shift-JIS file name on Linux is written as its own bytes, not as "?"s.
TEST(EncodingTest, FileNamesForShiftJisOutputs) {
  struct Case {
    std::string native, cp932;
    bool utf8;
  } cases[] = {
      {"字.sim", "\x8E\x9A.sim", true},
      {"\x8E\x9A.sim", "\x8E\x9A.sim", false},                    // Shift-JIS bytes already
      {"\xFF\xFE.sim", Utf8ToCp932Lossy("\xFF\xFE.sim"), false},  // neither: as before
      {"🙂.sim", "?.sim", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.native), c.utf8) << c.native;
    EXPECT_EQ(FileNameToCp932(c.native), c.cp932) << c.native;
  }
}

TEST(EncodingTest, ConversionsAtTheEdges) {
  EXPECT_EQ(Utf8ToCp932("表ソ"), "\x95\x5c\x83\x5c");
  EXPECT_EQ(Cp932ToUtf8("\x95\x5c\x83\x5c"), "表ソ");
  EXPECT_EQ(Cp932ToUtf8("a\x81"), "a\xEF\xBF\xBD");  // a cut character still shows
  EXPECT_THROW(Utf8ToCp932("🙂"), ZelkoError);
  EXPECT_EQ(Utf8ToCp932Lossy("a🙂b"), "a?b");
}

// Where vendors' code page 932 tables differ, Linux and Windows must give the same bytes.
TEST(EncodingTest, CharactersWhereTablesDiffer) {
  struct Case {
    const char* utf8;
    const char* cp932;
  } to_cp932[] = {
      {"〜", "\x81\x60"}, {"～", "\x81\x60"}, {"‖", "\x81\x61"},  {"∥", "\x81\x61"},
      {"−", "\x81\x7C"},  {"－", "\x81\x7C"}, {"¢", "\x81\x91"},  {"£", "\x81\x92"},
      {"¬", "\x81\xCA"},  {"￢", "\x81\xCA"}, {"¥", "\x5C"},      {"‾", "\x7E"},
      {"≒", "\x81\xE0"},  {"ⅰ", "\xFA\x40"},  {"纊", "\xFA\x5C"}, {"∵", "\x81\xE6"},
  };
  for (const Case& c : to_cp932) EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
  Case to_utf8[] = {
      {"～", "\x81\x60"}, {"∥", "\x81\x61"},  {"－", "\x81\x7C"}, {"￠", "\x81\x91"},
      {"￡", "\x81\x92"}, {"￢", "\x81\xCA"}, {"≒", "\x87\x90"},  {"ⅰ", "\xEE\xEF"},
      {"\\", "\x5C"},     {"~", "\x7E"},      {"ｱ", "\xB1"},
  };
  for (const Case& c : to_utf8) EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
  // Bytes without a character, alone or as a cut pair, show as U+FFFD one byte at a time.
  EXPECT_EQ(Cp932ToUtf8("\x80\xA0\xFD\x81 \x85\x40"),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD@");
  for (const char* none : {"¦", "\u0080", "\uF8F0", "é"}) {
    EXPECT_THROW(Utf8ToCp932(none), ZelkoError) << none;
    EXPECT_EQ(Utf8ToCp932Lossy(std::string("a") + none + "b"), "a?b") << none;
  }
  // Broken UTF-8: each byte that is no character is one "?", and what follows it is kept.
  EXPECT_EQ(Utf8ToCp932Lossy("a\xC3"
                             "Ab\x80"
                             "c"),
            "a?Ab?c");
  EXPECT_EQ(Utf8ToCp932Lossy("out\xFF.sim"), "out?.sim");
  EXPECT_EQ(Utf8ToCp932Lossy("\xE5\x9C"), "??");  // a character cut short
}

TEST(FileNameTest, PointListingLocation) {
#ifdef _WIN32
  // A standard user cannot write to the root of the system drive: the temporary folder.
  wchar_t tmp[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, tmp);
  EXPECT_EQ(test::NativePath(PointListingName()),
            std::filesystem::path(std::wstring(tmp, n) + L"testften.csv"));
#else
  // Out of the user's folders: the cache, as XDG says, else ~/.cache, else the current folder.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  const std::string saved_cache = cache ? cache : "", saved_home = home ? home : "";
  setenv("XDG_CACHE_HOME", "/c", 1);
  EXPECT_EQ(PointListingName(), "/c/zelko/testften.csv");
  setenv("XDG_CACHE_HOME", "relative", 1);  // XDG's rule: a relative path is ignored
  setenv("HOME", "/h", 1);
  EXPECT_EQ(PointListingName(), "/h/.cache/zelko/testften.csv");
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  EXPECT_EQ(PointListingName(), "testften.csv");
  if (cache) setenv("XDG_CACHE_HOME", saved_cache.c_str(), 1);
  if (home) setenv("HOME", saved_home.c_str(), 1);
#endif
}

TEST(FileNameTest, ChangeFileExt) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\data\\out.sim", "C:\\data\\out.err"},
      {"out", "out.err"},
      {"C:\\data.old\\out", "C:\\data.old\\out.err"},
      {"a.b.sim", "a.b.err"},
      {"", ".err"},
      {"/home/u/data.old/out", "/home/u/data.old/out.err"},
      {"/home/u/out.sim", "/home/u/out.err"},
      {"c:out.sim", "c:out.err"},
      {"c:x.y:out", "c:x.y:out.err"},
      {"地図/表.sim", "地図/表.err"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeFileExt(c.path, ".err"), c.expected) << c.path;
}

TEST(FileNameTest, FileNamePartIsShiftJisAware) {
  struct Case {
    std::string path;
    std::string expected;
  } cases[] = {
      {"out.sim", "out.sim"},
      {"C:\\data\\out.sim", "out.sim"},
      {"/tmp/x/out.sim", "out.sim"},
      {"C:out.sim", "out.sim"},
      {"C:\\data\\\x95\x5c.sim", "\x95\x5c.sim"},                        // 表: second byte 0x5C
      {"\x83\x5c\x83\x74\x83\x67.sim", "\x83\x5c\x83\x74\x83\x67.sim"},  // ソフト
      {"dir\\", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractFileNameSjis(c.path), c.expected) << c.path;
}

// A district's name in a file name: what Windows refuses becomes "_", a trailing dot or blank
// goes, and a long name is cut between characters.
TEST(FileNameTest, TextsFitForFileNames) {
  struct Case {
    std::string text;
    size_t max;
    std::string expected;
  } cases[] = {
      {"作町二丁目", 60, "作町二丁目"},
      {"a<b>c:d\"e/f\\g|h?i*j", 60, "a_b_c_d_e_f_g_h_i_j"},
      {"tab\there", 60, "tab_here"},
      {"作町. ", 60, "作町"},
      {"作町二丁目", 10, "作町二"},  // three bytes a character: the fourth would pass 10
  };
  for (const Case& c : cases) EXPECT_EQ(FitForFileName(c.text, c.max), c.expected) << c.text;
  // A folder as typed, with its separator or without: one separator before the name.
  const std::string sep = JoinPath("a", "x").substr(1, 1);
  EXPECT_EQ(JoinPath("out" + sep, "x.sim"), "out" + sep + "x.sim");
  EXPECT_EQ(JoinPath("out", "x.sim"), "out" + sep + "x.sim");
}

}  // namespace
}  // namespace zelko
