// The Win32 window: its layout as created, and zelko.exe in batch mode as a calling program
// starts it. Runs under wine with a display.
#include "win32/zelko_window.h"
#include "win32/layout_controls.h"
#include "win32/options_dialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "app/ini_file.h"
#include "platform/encoding.h"
#include "platform/wide_text.h"
#include "tests/test_util.h"

namespace zelko::win32 {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::S;

class Win32WindowTest : public test::ScratchTest {};

// The control of a layout entry, by name.
HWND Named(const ZelkoWindow& w, std::string_view name) {
  const int index = FormLayoutIndex(name);
  return index < 0 ? nullptr : w.Control(index);
}

// The labels that stand beside their fields, with those fields.
constexpr std::pair<std::string_view, std::string_view> kLevel[] = {
    {"Label4", "eXFName"},     {"Label5", "eYFName"},     {"Label7", "eOoazaFName"},
    {"Label9", "eKoazaFName"}, {"Label10", "eKakuFName"}, {"Label11", "eFTenFName"},
    {"Label12", "eZTenFName"}};

bool Beside(std::string_view label) {
  for (auto [l, e] : kLevel)
    if (label == l) return true;
  return false;
}

// A control's rectangle in screen coordinates.
RECT Rect(const ZelkoWindow& w, std::string_view name) {
  RECT r;
  GetWindowRect(Named(w, name), &r);
  return r;
}

// Shown by itself; the window around it is never shown in these tests.
bool Shown(HWND h) {
  return (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::wstring WindowText(HWND h) {
  wchar_t buf[256];
  int n = GetWindowTextW(h, buf, 256);
  return std::wstring(buf, static_cast<size_t>(n));
}

TEST_F(Win32WindowTest, LayoutAsCreated) {
  ZelkoWindow w(GetModuleHandleW(nullptr), {}, SettingsFile(Path("zelko.Ini"), DiskFiles()));
  if (w.Dpi() != 96) GTEST_SKIP() << "the layout table is at 96 DPI; this display has " << w.Dpi();
  HWND h = w.Handle();
  RECT client;
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, kFormWidth);
  EXPECT_EQ(client.bottom, kFormHeight);
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  RECT frame;
  GetWindowRect(h, &frame);
  EXPECT_EQ(frame.left, kFormLeft);
  EXPECT_EQ(frame.top, kFormTop);
  LONG style = GetWindowLongW(h, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(WindowText(h), L"Simaファイルを作成します");

  for (size_t i = 0; i < kFormControls; ++i) {
    const ControlSpec& c = kFormLayout[i];
    RECT r;
    GetWindowRect(w.Control(static_cast<int>(i)), &r);
    MapWindowPoints(HWND_DESKTOP, h, reinterpret_cast<POINT*>(&r), 2);
    // In the coordinates of its group box, as the layout gives it.
    int px = 0, py = 0;
    if (c.parent >= 0) FormPosition(c.parent, px, py);
    const std::string name = c.name;
    EXPECT_EQ(r.left - px, c.x) << name;
    if (c.kind != ControlKind::kLabel || !Beside(c.name)) {
      EXPECT_EQ(r.top - py, c.y) << name;
    }
    if (c.w != 0) {
      EXPECT_EQ(r.right - r.left, c.w) << name;
      EXPECT_EQ(r.bottom - r.top, c.h) << name;
    }
    if (c.kind != ControlKind::kEdit) {
      EXPECT_EQ(Utf8FromWide(WindowText(w.Control(static_cast<int>(i)))), c.caption) << name;
    }
  }
  // Each label beside its field sits level with it; each 参照 button stays clear of its field.
  for (auto [label, edit] : kLevel) {
    RECT l = Rect(w, label), e = Rect(w, edit);
    EXPECT_LE(std::abs((l.top + l.bottom) - (e.top + e.bottom)), 1) << label;
  }
  for (auto [button, edit] : {std::pair{"BrowseParcelsButton", "eFudeName"},
                              {"BrowsePointsButton", "eFTenName"},
                              {"BrowseControlsButton", "eZTenName"},
                              {"BrowseSimaButton", "eSimaName"}}) {
    RECT b = Rect(w, button), e = Rect(w, edit), both;
    EXPECT_FALSE(IntersectRect(&both, &b, &e)) << button;
  }

  // The tab order: each parent's controls in their order, group boxes entered where they stand.
  std::vector<std::string> order;
  HWND first = Named(w, "eFudeName");
  HWND at = first;
  do {
    for (size_t i = 0; i < kFormControls; ++i)
      if (w.Control(static_cast<int>(i)) == at) order.push_back(kFormLayout[i].name);
    at = GetNextDlgTabItem(h, at, FALSE);
  } while (at != first && order.size() < 40);
  EXPECT_EQ(order, (std::vector<std::string>{
                       "eFudeName", "BrowseParcelsButton", "eFTenName", "BrowsePointsButton",
                       "BrowseControlsButton", "eZTenName", "UseAttrXYBox", "eXFName", "eYFName",
                       "eOoazaFName", "eKoazaFName", "eKakuFName", "eFTenFName", "eZTenFName",
                       "CloseButton", "OptionsButton", "ConvertButton",
                       "eSimaName", "BrowseSimaButton", "eTitle"}));

  // The busy panel covers the input group's inside, and only while a run shows it.
  EXPECT_FALSE(Shown(w.BusyPanel()));
  w.ShowBusy();
  RECT busy;
  GetWindowRect(w.BusyPanel(), &busy);
  MapWindowPoints(HWND_DESKTOP, h, reinterpret_cast<POINT*>(&busy), 2);
  EXPECT_TRUE(Shown(w.BusyPanel()));
  EXPECT_GT(busy.right - busy.left, 340);
  EXPECT_GT(busy.bottom - busy.top, 250);
  EXPECT_GE(busy.left, 8);
  EXPECT_LE(busy.bottom, 8 + 281);
  w.HideBusy();
  EXPECT_FALSE(Shown(w.BusyPanel()));
}

TEST_F(Win32WindowTest, FieldsFromTheSettingsFile) {
  test::WriteFile(Path("zelko.Ini"),
                  S("[入力ファイル]\r\n筆界ファイル名=C:\\データ\\筆.mif\r\n"
                    "属性の座標値を使用=0\r\n[出力ファイル]\r\nタイトル=町\r\n"));
  ZelkoWindow w(GetModuleHandleW(nullptr), {}, SettingsFile(Path("zelko.Ini"), DiskFiles()));
  EXPECT_EQ(w.Text(FormControl::kFudeName), "C:\\データ\\筆.mif");
  EXPECT_EQ(w.Text(FormControl::kTitle), "町");
  EXPECT_EQ(w.Text(FormControl::kKakuFName), "地番");
  EXPECT_FALSE(w.Checked());
  EXPECT_FALSE(IsWindowEnabled(Named(w, "eXFName")));
  w.SetChecked(true);
  w.Form().UseAttrXYClick();
  EXPECT_TRUE(IsWindowEnabled(Named(w, "eXFName")));
}

// The window's font draws its Japanese and the progress line's digits and percent sign alike.
TEST_F(Win32WindowTest, TheFontDrawsEveryCharacterOfTheProgressLine) {
  const std::wstring face = WindowFontFace();
  ASSERT_FALSE(face.empty());
  EXPECT_TRUE(FontHasGlyphs(face, kFontSample)) << Utf8FromWide(face);
  EXPECT_TRUE(FontHasGlyphs(face, L"変換中 42%"));
}

// The options dialog, built from its layout table at the window's DPI: the values it shows and
// gives back, and the rule of the area table's fields.
TEST_F(Win32WindowTest, TheOptionsDialog) {
  ZelkoWindow w(GetModuleHandleW(nullptr), {}, SettingsFile(Path("zelko.Ini"), DiskFiles()));
  RunValues current;
  current.Split = SplitBy::kKoaza;
  OptionsDialog d(GetModuleHandleW(nullptr), w.Handle(), current, w.Dpi());
  if (w.Dpi() == 96) {
    RECT client;
    GetClientRect(d.Handle(), &client);
    EXPECT_EQ(client.right, kOptionsWidth);
    EXPECT_EQ(client.bottom, kOptionsHeight);
    for (size_t i = 0; i < kOptionsControls; ++i) {
      const OptionsSpec& c = kOptionsLayout[i];
      if (c.kind == ControlKind::kLabel) continue;
      RECT r;
      GetWindowRect(d.Control(static_cast<int>(i)), &r);
      MapWindowPoints(HWND_DESKTOP, d.Handle(), reinterpret_cast<POINT*>(&r), 2);
      int x, y;
      LayoutPosition(kOptionsLayout, static_cast<int>(i), x, y);
      EXPECT_EQ(r.left, x) << c.name;
      EXPECT_EQ(r.right - r.left, c.w) << c.name;
      if (c.kind != ControlKind::kChoice) {
        EXPECT_EQ(r.top, y) << c.name;
        EXPECT_EQ(r.bottom - r.top, c.h) << c.name;
      }
      if (c.kind != ControlKind::kEdit && c.kind != ControlKind::kChoice) {
        EXPECT_EQ(Utf8FromWide(WindowText(d.Control(static_cast<int>(i)))), c.caption) << c.name;
      }
    }
  }
  EXPECT_EQ(d.Text(OptionsControl::kTolerance), "400");
  EXPECT_EQ(d.Choice(OptionsControl::kSplit), 2);
  HWND column = d.Control(OptionsLayoutIndex("eAreaColumn"));
  EXPECT_FALSE(IsWindowEnabled(column));
  SendMessageW(d.Control(OptionsLayoutIndex("AreaTableBox")), BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowEnabled(column));
  d.SetText(OptionsControl::kTolerance, "250");
  d.SetText(OptionsControl::kAreaColumn, "地積");
  SendMessageW(d.Control(OptionsLayoutIndex("SplitChoice")), CB_SETCURSEL, 1, 0);
  d.Click(OptionsControl::kOk);
  ASSERT_TRUE(d.Done());
  ASSERT_TRUE(d.Result());
  EXPECT_EQ(d.Result()->Tolerance, 250);
  EXPECT_EQ(d.Result()->Split, SplitBy::kOaza);
  EXPECT_TRUE(d.Result()->AreaTable);
  EXPECT_EQ(d.Result()->AreaColumn, S("地積"));
}

// zelko.exe started by a calling program: with the settings file beside it, in its own folder.
class BatchTest : public test::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    fs::copy_file(ZELKO_EXE, "zelko.exe");
    for (const char* f : {"fude.mif", "fude.mid", "ften.mif", "ften.mid", "zten.mif", "zten.mid"})
      fs::copy_file(fs::path(ZELKO_SOURCE_DIR) / "samples" / f, f);
  }
  void Settings(const std::string& sima) {
    test::WriteFile("zelko.Ini",
                    S("[入力ファイル]\r\n筆界ファイル名=fude\r\n筆界点ファイル名=ften\r\n"
                      "図根点ファイル名=zten\r\n[出力ファイル]\r\nSIMAファイル名=" +
                      sima +
                      "\r\nタイトル=サンプル地区\r\n[変換プログラム]\r\n"
                      "終了状態=1\r\n"));
  }
  // Starts "zelko.exe -M"; `on_wait` runs every 100 ms until the program ends.
  DWORD RunBatch(const std::function<void(DWORD pid)>& on_wait = {}) {
    std::wstring command = L"zelko.exe -M";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi));
    DWORD code = 99;
    for (int i = 0; i < 600; ++i) {  // at most a minute
      if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) break;
      if (on_wait) on_wait(pi.dwProcessId);
    }
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 98);
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
  }
  std::optional<std::string> Status(const std::string& key) {  // key in UTF-8
    return IniFile("zelko.Ini", DiskFiles()).Read(test::S("変換プログラム"), test::S(key));
  }
};

TEST_F(BatchTest, ConvertsTheSampleAsLinuxDoes) {
  Settings("sample.sim");
  EXPECT_EQ(RunBatch(), 0u);
  const fs::path expected = fs::path(ZELKO_SOURCE_DIR) / "tests/expected";
  EXPECT_TRUE(test::SameBytes(ReadFile("sample.sim"), ReadFile(expected / "sample.sim")));
  EXPECT_TRUE(test::SameBytes(ReadFile("sample.err"), ReadFile(expected / "sample.err")));
  EXPECT_TRUE(
      test::SameBytes(ReadFile("testften.csv"), ReadFile(expected / "sample-testften.csv")));
  EXPECT_EQ(Status("終了状態"), "1");
  EXPECT_EQ(Status("終了エラー"), "28");
}

struct Found {
  DWORD pid;
  const wchar_t* cls;
  HWND hwnd;
};

BOOL CALLBACK FindWindowOf(HWND h, LPARAM lp) {
  auto* f = reinterpret_cast<Found*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  wchar_t cls[64];
  GetClassNameW(h, cls, 64);
  if (pid == f->pid && IsWindowVisible(h) && wcscmp(cls, f->cls) == 0) {
    f->hwnd = h;
    return FALSE;
  }
  return TRUE;
}

HWND WindowOf(DWORD pid, const wchar_t* cls) {
  Found f{pid, cls, nullptr};
  EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&f));
  return f.hwnd;
}

// A failed batch run never waits for a person: no box, the error in the settings file, and
// the exit status.
TEST_F(BatchTest, AFailedRunTellsItsCallerAndExitsWithOne) {
  Settings("missing\\out.sim");
  bool box_shown = false;
  DWORD code = RunBatch([&](DWORD pid) {
    if (HWND box = WindowOf(pid, L"#32770")) {  // dismissed, or the test would hang
      box_shown = true;
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
  });
  EXPECT_FALSE(box_shown);
  EXPECT_EQ(code, 1u);
  EXPECT_EQ(Status("終了状態"), "0");
  EXPECT_NE(Status("終了エラー内容").value_or("").find(S("missing")), std::string::npos);
}

// A window destroyed in a test posts the end of the message loop, which would then end the next
// test's wait for messages at once.
void DropQuitMessages() {
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// The close box during a run asks first; stopping leaves the earlier outputs as they were and
// then closes the window.
TEST_F(Win32WindowTest, ClosingDuringARunAsksAndStoppingKeepsTheOutputs) {
  DropQuitMessages();  // the earlier tests' closed windows posted them
  test::WriteSampleSettings(Path("zelko.Ini"), Path("out.sim"));
  test::WriteFile(Path("out.sim"), "earlier SIMA");
  ZelkoWindow w(GetModuleHandleW(nullptr), {}, SettingsFile(Path("zelko.Ini"), DiskFiles()));
  std::atomic<bool> asked{false}, done{false};
  std::thread user([&] {  // answers the question as a user would
    for (int i = 0; i < 600 && !done && !asked; ++i, Sleep(50))
      if (HWND box = WindowOf(GetCurrentProcessId(), L"#32770")) {
        asked = true;
        PostMessageW(box, WM_COMMAND, IDYES, 0);
      }
  });
  PostMessageW(w.Handle(), WM_CLOSE, 0, 0);  // taken while the run works
  w.Form().Convert();
  done = true;
  user.join();
  EXPECT_TRUE(asked);
  EXPECT_EQ(w.Handle(), nullptr);  // closed once the run had stopped
  EXPECT_EQ(ReadFile(Path("out.sim")), "earlier SIMA");
  EXPECT_FALSE(fs::exists(Path("out.err")));
  DropQuitMessages();
}

}  // namespace
}  // namespace zelko::win32
