#include "app/form.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <sstream>

#include "app/ini_file.h"
#include "app/options_form.h"
#include "app/run_report.h"
#include "app/window_start.h"
#include "platform/file_names.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

using test::S;
using test::U;

// A window without a toolkit: controls are fields, dialogs answer from a queue, and everything
// the form asks for is recorded.
class FakeView : public FormView {
 public:
  std::string Text(FormControl edit) const override { return texts[Index(edit)]; }
  void SetText(FormControl edit, const std::string& utf8) override { texts[Index(edit)] = utf8; }
  bool Checked() const override { return checked; }
  void SetChecked(bool c) override { checked = c; }
  void Enable(FormControl control, bool enabled) override {
    this->enabled[Index(control)] = enabled;
    if (!enabled) disabled_order.push_back(control);
  }
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& utf8) override { caption = utf8; }
  void ProcessMessages() override {
    ++pumps;
    if (on_pump) on_pump();
  }
  std::optional<std::string> BrowseOpen(const std::string& filter,
                                        const std::string& folder) override {
    folders.push_back(folder);
    return Answer(filter);
  }
  std::optional<std::string> BrowseSave(const std::string& filter,
                                        const std::string& folder) override {
    folders.push_back(folder);
    return Answer(filter);
  }
  std::optional<RunValues> ShowOptions(const RunValues& current) override {
    events.push_back("options");
    return on_options ? on_options(current) : std::nullopt;
  }
  void ShowError(const std::string& utf8) override { events.push_back("error: " + utf8); }
  void ReportToCaller(const std::string& utf8) override { events.push_back("caller: " + utf8); }
  void ShowMessage(const std::string& text) override { events.push_back("message: " + text); }
  void ShowBusy() override { events.push_back("busy"); }
  void HideBusy() override { events.push_back("idle"); }
  void ShowBusyProgress(const std::string& utf8) override { progress.push_back(utf8); }
  bool Ask(const std::string& utf8) override {
    events.push_back("ask: " + utf8);
    return yes;
  }
  void CloseWindow() override { events.push_back("close"); }

  std::array<std::string, static_cast<size_t>(FormControl::kCount)> texts;
  std::array<bool, static_cast<size_t>(FormControl::kCount)> enabled{};
  std::vector<FormControl> disabled_order;
  bool checked = false;
  std::string caption = ZelkoForm::kCaption;
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> filters, folders, events, progress;
  bool yes = true;  // the answer to a question
  std::function<void()> on_pump;
  std::function<std::optional<RunValues>(const RunValues&)> on_options;
  int pumps = 0;

 private:
  static size_t Index(FormControl c) { return static_cast<size_t>(c); }
  std::optional<std::string> Answer(const std::string& filter) {
    filters.push_back(filter);
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

// The options dialog without a toolkit.
class FakeOptionsView : public OptionsView {
 public:
  std::string Text(OptionsControl edit) const override { return texts[I(edit)]; }
  void SetText(OptionsControl edit, const std::string& utf8) override { texts[I(edit)] = utf8; }
  bool Checked(OptionsControl box) const override { return checks[I(box)]; }
  void SetChecked(OptionsControl box, bool checked) override { checks[I(box)] = checked; }
  int Choice(OptionsControl list) const override { return choices[I(list)]; }
  void SetChoice(OptionsControl list, int index) override { choices[I(list)] = index; }
  void Enable(OptionsControl control, bool on) override { enabled[I(control)] = on; }
  std::optional<std::string> BrowseOpen(const std::string& filter,
                                        const std::string& folder) override {
    filters.push_back(filter + " in " + folder);
    return chosen;
  }
  std::optional<std::string> BrowseSave(const std::string& filter,
                                        const std::string& folder) override {
    filters.push_back(filter + " saved in " + folder);
    return chosen;
  }
  void ShowError(const std::string& utf8) override { errors.push_back(utf8); }

  static size_t I(OptionsControl c) { return static_cast<size_t>(c); }
  std::array<std::string, static_cast<size_t>(OptionsControl::kCount)> texts;
  std::array<bool, static_cast<size_t>(OptionsControl::kCount)> checks{}, enabled{};
  std::array<int, static_cast<size_t>(OptionsControl::kCount)> choices{};
  std::vector<std::string> filters, errors;
  std::optional<std::string> chosen;
};

class FormTest : public test::ScratchTest {
 protected:
  ZelkoForm& Form(std::vector<std::string> params = {}) {
    form_ = std::make_unique<ZelkoForm>(view_, SettingsFile(Path("zelko.Ini"), DiskFiles()),
                                        std::move(params), DiskFiles());
    form_->FormCreate();
    return *form_;
  }
  void SampleSettings(const std::string& sima = "out.sim") {
    test::WriteSampleSettings(Path("zelko.Ini"), sima, "属性の座標値を使用=0\r\n");
  }
  std::optional<std::string> Status() {
    return IniFile(Path("zelko.Ini"), DiskFiles())
        .Read(test::S("変換プログラム"), test::S("終了状態"));
  }
  std::string Text(FormControl c) { return view_.Text(c); }
  // A fresh window converts with its settings: by the convert command, or in batch mode.
  ZelkoForm& ConvertWith(bool batch) {
    view_ = FakeView();
    ZelkoForm& f = Form(batch ? std::vector<std::string>{"-M"} : std::vector<std::string>{});
    if (batch)
      f.FormActivate();
    else
      f.Convert();
    return f;
  }

  FakeView view_;
  std::unique_ptr<ZelkoForm> form_;
};

TEST_F(FormTest, CreationLoadsTheSettingsAndAppliesTheCheckBox) {
  Form();
  EXPECT_EQ(Text(FormControl::kKakuFName), "地番");
  EXPECT_EQ(Text(FormControl::kXFName), "X座標");
  EXPECT_TRUE(view_.checked);
  EXPECT_TRUE(view_.enabled[static_cast<size_t>(FormControl::kXFName)]);
  SampleSettings();
  Form();
  EXPECT_FALSE(view_.checked);
  EXPECT_FALSE(view_.enabled[static_cast<size_t>(FormControl::kXFName)]);
  EXPECT_FALSE(view_.enabled[static_cast<size_t>(FormControl::kYFName)]);
  EXPECT_EQ(Text(FormControl::kSimaName), "out.sim");
}

TEST_F(FormTest, BrowseButtons) {
  ZelkoForm& f = Form();
  view_.answers = {std::string("/data/選んだ.mif"), std::nullopt, std::string("/data/out.sim")};
  f.BrowseParcels();
  view_.SetText(FormControl::kFTenName, "keep");
  f.BrowsePoints();  // cancelled: the field stays
  f.BrowseSima();
  EXPECT_EQ(Text(FormControl::kFudeName), "/data/選んだ.mif");
  EXPECT_EQ(Text(FormControl::kFTenName), "keep");
  EXPECT_EQ(Text(FormControl::kSimaName), "/data/out.sim");
  EXPECT_EQ(view_.filters,
            (std::vector<std::string>{ZelkoForm::kParcelFilter, ZelkoForm::kMifFilter,
                                      ZelkoForm::kSimaFilter}));
  // Each dialog opens in the folder of the file its field names, where that folder is there.
  std::filesystem::create_directory(Path("data"));
  view_.SetText(FormControl::kZTenName, Path("data/z.mif"));
  view_.SetText(FormControl::kSimaName, "/no/such/folder/out.sim");
  view_.answers = {std::nullopt, std::nullopt};
  view_.folders.clear();
  f.BrowseControls();
  f.BrowseSima();
  EXPECT_EQ(view_.folders, (std::vector<std::string>{Path("data"), ""}));
}

TEST_F(FormTest, ConvertCommandRefusesASecondRunAndSaysFinished) {
  SampleSettings();
  ZelkoForm& f = Form();
  view_.SetText(FormControl::kTitle, "町");
  bool refused = false;
  view_.on_pump = [&] {
    refused = refused || f.RunInProgress();
    f.Convert();  // a click while the run repaints
  };
  f.Convert();
  EXPECT_TRUE(refused);
  EXPECT_EQ(view_.events,
            (std::vector<std::string>{
                "busy", "idle",
                "message: 終了\n筆 360 件、筆界点 977 点、図根点 30 点を読みました\n"
                "点レコード 975 件を書きました（筆界の点 945 + 図根点 30）\n"
                "問題: 許容距離内で結合した角 14 個（8 位置）、筆界点のない角 10 個（4 位置）、"
                "使われなかった筆界点 36 点。ログ 28 行\n"
                "書いたファイル: SIMA out.sim、ログ out.err、点の一覧 " +
                    PointListingName()}));
  EXPECT_EQ(Status(), "1");
  EXPECT_EQ(IniFile(Path("zelko.Ini"), DiskFiles()).Read(S("出力ファイル"), S("タイトル")),
            S("町"));
  EXPECT_EQ(f.ExitCode(), 0);
}

// While a run works, the window keeps processing its messages with every control but 閉じる
// disabled; afterwards each is as the check box rule leaves it.
TEST_F(FormTest, DuringARunOnlyClosingIsOpen) {
  SampleSettings();
  view_.enabled.fill(true);  // as a window starts
  ZelkoForm& f = Form();
  std::vector<bool> during;
  view_.on_pump = [&] {
    if (during.empty()) during.assign(view_.enabled.begin(), view_.enabled.end());
  };
  f.Convert();
  ASSERT_FALSE(during.empty());
  for (int c = 0; c < static_cast<int>(FormControl::kCount); ++c) {
    bool closing = static_cast<FormControl>(c) == FormControl::kClose;
    bool xy = static_cast<FormControl>(c) == FormControl::kXFName ||
              static_cast<FormControl>(c) == FormControl::kYFName;
    EXPECT_EQ(during[static_cast<size_t>(c)], closing) << c;
    EXPECT_EQ(view_.enabled[static_cast<size_t>(c)], !xy) << c;  // the box is not ticked
  }
  EXPECT_EQ(view_.progress.front(), "");  // no progress of an earlier run
}

// 閉じる or the close box during a run asks first. Stopping leaves the earlier outputs and
// closes the window with no further box; going on finishes the run as usual.
TEST_F(FormTest, ClosingDuringARunAsksWhetherToStopIt) {
  struct Case {
    bool batch, close_box, yes;
  } cases[] = {
      {false, false, true}, {false, true, true}, {false, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    SampleSettings();
    test::WriteFile(Path("out.sim"), "earlier SIMA");
    test::WriteFile(Path("out.err"), "earlier log");
    view_ = FakeView();
    view_.yes = c.yes;
    ZelkoForm& f = Form(c.batch ? std::vector<std::string>{"-M"} : std::vector<std::string>{});
    bool asked = false;
    view_.on_pump = [&] {
      if (asked || !f.RunInProgress()) return;
      asked = true;
      if (c.close_box)
        EXPECT_FALSE(f.FormClose());  // the window stays until the run has ended
      else
        f.Close();
    };
    if (c.batch)
      f.FormActivate();
    else
      f.Convert();
    const std::string case_name =
        std::to_string(c.batch) + std::to_string(c.close_box) + std::to_string(c.yes);
    ASSERT_GE(view_.events.size(), 3u) << case_name;
    EXPECT_EQ(view_.events[1], std::string("ask: ") + ZelkoForm::kStopQuestion) << case_name;
    if (!c.yes) {
      EXPECT_TRUE(view_.events.back().starts_with("message: 終了")) << case_name;
      EXPECT_TRUE(test::ReadFile(Path("out.sim")) != "earlier SIMA");
      continue;
    }
    EXPECT_EQ(view_.events, (std::vector<std::string>{"busy", view_.events[1], "idle", "close"}))
        << case_name;
    EXPECT_TRUE(test::ReadFile(Path("out.sim")) == "earlier SIMA") << case_name;
    EXPECT_TRUE(test::ReadFile(Path("out.err")) == "earlier log") << case_name;
    EXPECT_TRUE(f.FormClose());  // once the run has ended, the window closes
    if (c.batch) {
      EXPECT_EQ(f.ExitCode(), 1);
      EXPECT_EQ(Status(), "0");
    }
  }
}

TEST_F(FormTest, TheFinishedMessageTellsWhatWasReadAndWhatToKnowOfTheData) {
  test::WriteSjisLines(Path("z.mif"),
                       "CoordSys Earth Projection 1, 104\nColumns 3\nX座標 Float\nY座標 Float\n"
                       "図根点名称 Char(8)\nData\nPoint 139.767 35.681\n");
  test::WriteSjisLines(Path("z.mid"), "139.767,35.681,T1\n");
  ZelkoForm& f = Form();
  view_.SetText(FormControl::kZTenName, Path("z"));
  view_.SetText(FormControl::kSimaName, Path("out.sim"));
  f.Convert();
  ASSERT_EQ(view_.events.size(), 3u);
  EXPECT_EQ(view_.events[2],
            "message: 終了\n筆 0 件、筆界点 0 点、図根点 1 点を読みました\n"
            "点レコード 1 件を書きました（筆界の点 0 + 図根点 1）\n"
            "問題: 許容距離内で結合した角 0 個（0 位置）、筆界点のない角 0 個（0 位置）、"
            "使われなかった筆界点 0 点。ログ 0 行\n"
            "書いたファイル: SIMA " +
                Path("out.sim") + "、ログ " + Path("out.err") + "、点の一覧 " + PointListingName() +
                "\n" + Path("z") +
                ": 座標が経緯度（度）のようです。SIMA には平面直角座標系の座標が必要です");
}

// A misspelt input ends the run before anything is written, in the window as in batch mode: the
// good SIMA file of an earlier run stays, and a calling program learns of the failure.
TEST_F(FormTest, AnInputThatDoesNotOpenEndsTheRunAndKeepsTheOutputs) {
  for (bool batch : {false, true}) {
    SampleSettings();
    IniFile ini(Path("zelko.Ini"), DiskFiles());
    ini.WriteString(test::S("入力ファイル"), test::S("筆界ファイル名"), Path("misspelt"));
    ini.Save();
    test::WriteFile(Path("out.sim"), "good");
    test::WriteFile(Path("out.err"), "good log");
    ZelkoForm& f = ConvertWith(batch);
    EXPECT_EQ(test::ReadFile(Path("out.sim")), "good");
    EXPECT_EQ(test::ReadFile(Path("out.err")), "good log");
    // The window's run never started: an earlier status stays as it was.
    EXPECT_EQ(Status(), batch ? std::optional<std::string>("0") : std::nullopt);
    EXPECT_EQ(f.ExitCode(), batch ? 1 : 0);
    // The window shows it in a box; batch mode never does, but tells its caller on standard
    // error and in the settings file.
    const std::string text =
        "ファイルを読み込めません: " + Path("misspelt.mif") + ": ファイルまたはフォルダーがありません";
    std::vector<std::string> errors;
    for (const std::string& e : view_.events)
      if (e.starts_with("error: ") || e.starts_with("caller: ")) errors.push_back(e);
    EXPECT_EQ(errors, std::vector<std::string>{(batch ? "caller: " : "error: ") + text});
    EXPECT_EQ(IniFile(Path("zelko.Ini"), DiskFiles())
                  .Read(test::S("変換プログラム"), test::S("終了エラー内容")),
              batch ? std::optional<std::string>(test::S(text)) : std::nullopt);
  }
  // The next batch run that succeeds empties it.
  SampleSettings();
  IniFile ini(Path("zelko.Ini"), DiskFiles());
  ini.WriteString(test::S("変換プログラム"), test::S("終了エラー内容"), "earlier");
  ini.Save();
  ConvertWith(true);
  EXPECT_EQ(IniFile(Path("zelko.Ini"), DiskFiles())
                .Read(test::S("変換プログラム"), test::S("終了エラー内容")),
            "");
}

TEST_F(FormTest, FailuresShowTheirTextAndNoFinishedMessage) {
  SampleSettings("missing/out.sim");
  ZelkoForm& f = Form();
  f.Convert();
  view_.SetText(FormControl::kTitle, "🙂");
  f.Convert();
  // The busy panel is hidden before the error shows; a field that cannot be read starts no run.
  ASSERT_EQ(view_.events.size(), 4u);
  EXPECT_EQ(view_.events[1], "idle");
  EXPECT_EQ(view_.events[2], "error: SIMAファイル missing/out.sim のフォルダ missing がありません");
  EXPECT_TRUE(view_.events[3].starts_with("error: Shift-JIS に変換できない文字があります"));
}

// Code page 932 has characters with two codes; a field that nobody edited must give back the
// code the settings hold, not the other one.
TEST_F(FormTest, UneditedFieldsKeepTheirBytes) {
  SampleSettings();
  IniFile ini(Path("zelko.Ini"), DiskFiles());
  ini.WriteString(S("出力ファイル"), S("タイトル"), "\xED\x40\x87\x90");  // NEC-selected, NEC
  ini.Save();
  ZelkoForm& f = Form({"-M"});
  f.FormActivate();
  ASSERT_EQ(f.ExitCode(), 0);
  EXPECT_EQ(test::Lines(test::ReadFile(Path("out.sim")))[0], "G00,01,\xED\x40\x87\x90");
  // An edited field is converted from what it shows.
  SampleSettings();
  ZelkoForm& g = Form();
  view_.SetText(FormControl::kTitle, "町");
  g.Convert();
  EXPECT_EQ(test::Lines(test::ReadFile(Path("out.sim")))[0], S("G00,01,町"));
}

// Batch mode says 終了状態=0 before anything of the run can fail, reading the fields included.
// The settings keys without a control reach the window's and batch mode's runs as loaded.
TEST_F(FormTest, SettingsWithoutAControlReachTheRun) {
  for (bool batch : {false, true}) {
    SampleSettings();
    IniFile ini(Path("zelko.Ini"), DiskFiles());
    ini.WriteString(S("出力ファイル"), S("最大頂点数"), "5");
    ini.Save();
    ZelkoForm& f = ConvertWith(batch);
    EXPECT_EQ(f.ExitCode(), 0);
    // The sample's parcels have six corners each.
    EXPECT_NE(test::ReadFile(Path("out.err")).find(S("頂点数：6,上限：5")), std::string::npos);
    ini.WriteString(S("出力ファイル"), S("分割"), S("大字"));
    ini.Save();
    ConvertWith(batch);
    EXPECT_TRUE(std::filesystem::exists(Path("out_3.sim")));
    if (!batch) {
      EXPECT_NE(view_.events.back().find("SIMA out_1.sim（筆 160 件）、out_2.sim（筆 160 件）、"
                                         "out_3.sim（筆 40 件）、ログ out.err"),
                std::string::npos)
          << view_.events.back();
    }
    ini.WriteString(S("出力ファイル"), S("分割"), S("丁目"));
    ini.Save();
    ConvertWith(batch);
    EXPECT_EQ(view_.events.back(),
              batch ? "close" : "error: 分割は 大字 か 小字 です（指定: 丁目）");
    test::WriteSampleSettings(Path("zelko.Ini"), "out.sim",
                              "[変換プログラム]\r\n許容距離=10001\r\n");
    ConvertWith(batch);
    EXPECT_EQ(view_.events.back(),
              batch ? "close" : "error: 許容距離は 1 から 10000 mm までです（指定: 10001）");
  }
}

TEST_F(FormTest, BatchModeClearsTheStatusBeforeReadingTheFields) {
  SampleSettings();
  IniFile ini(Path("zelko.Ini"), DiskFiles());
  ini.WriteString(test::S("変換プログラム"), test::S("終了状態"), "1");  // an earlier run's
  ini.Save();
  ZelkoForm& f = Form({"-M"});
  view_.SetText(FormControl::kTitle, "🙂");  // no Shift-JIS for it
  f.FormActivate();
  EXPECT_EQ(f.ExitCode(), 1);
  EXPECT_EQ(Status(), "0");
}

TEST_F(FormTest, BatchMode) {
  struct Case {
    std::vector<std::string> params;
    std::string sima;
    std::vector<std::string> events;
    int exit_code;
  } cases[] = {
      {{"-M"}, "out.sim", {"busy", "idle", "close"}, 0},
      {{"-M", "x"}, "out.sim", {"busy", "idle", "close"}, 0},
      {{"-m"}, "out.sim", {}, 0},
      {{"x", "-M"}, "out.sim", {}, 0},
      {{"-M "}, "out.sim", {}, 0},
      {{}, "out.sim", {}, 0},
      // A failed run tells its caller and then ends, with no box: a calling program waits for
      // the end.
      {{"-M"}, "missing/out.sim", {"busy", "idle", "caller: x", "close"}, 1},
  };
  for (Case& c : cases) {
    SampleSettings(c.sima);
    view_ = FakeView();
    ZelkoForm& f = Form(c.params);
    view_.disabled_order.clear();  // what the check box rule did at creation
    f.FormActivate();
    f.FormActivate();  // later activations start nothing
    for (std::string& e : view_.events)
      if (e.starts_with("error: ")) e = "error: x";
      else if (e.starts_with("caller: ")) e = "caller: x";
    EXPECT_EQ(view_.events, c.events) << c.params.size() << " " << c.sima;
    EXPECT_EQ(f.ExitCode(), c.exit_code);
    bool batch = !c.events.empty();
    EXPECT_EQ(view_.caption, std::string(ZelkoForm::kCaption) + (batch ? "実行中" : ""));
    if (batch) {
      // Every control, in the order of the buttons, the check box and the edits.
      ASSERT_EQ(view_.disabled_order.size(), static_cast<size_t>(FormControl::kCount));
      for (size_t i = 0; i < view_.disabled_order.size(); ++i)
        EXPECT_EQ(view_.disabled_order[i], static_cast<FormControl>(i));
      EXPECT_EQ(Status(), c.exit_code == 0 ? "1" : "0");
    }
  }
}

// A registry map zip in the parcel field: one SIMA file per sheet beside the named one, listed
// in the end message; the point files are not read, and the message says so.
TEST_F(FormTest, TheParcelFieldTakesARegistryMapZip) {
  const std::string zip = std::string(ZELKO_SOURCE_DIR) + "/fuzz/corpus/moj/city.zip";
  for (bool batch : {false, true}) {
    SampleSettings();
    IniFile ini(Path("zelko.Ini"), DiskFiles());
    ini.WriteString(test::S("入力ファイル"), test::S("筆界ファイル名"), zip);
    ini.WriteString(test::S("入力ファイル"), test::S("地区外出力"), "1");
    ini.Save();
    ConvertWith(batch);
    EXPECT_EQ(Status(), "1") << batch;
    // Each sheet keeps its 地区外 parcel: 地区外出力=1.
    for (const char* sheet : {"1-1.sim", "1-1-2.sim"})
      EXPECT_NE(test::ReadFile(Path(sheet)).find(test::S("D00, 2,地区外,1,")), std::string::npos)
          << sheet;
    if (!batch) {
      const std::string& message = view_.events.back();
      EXPECT_TRUE(message.starts_with("message: 終了\n1-1: 筆 2 件")) << message;
      EXPECT_NE(message.find("1-1-2: 筆 2 件"), std::string::npos) << message;
      EXPECT_NE(message.find("筆界点ファイルと図根点ファイルは読みませんでした"),
                std::string::npos);
    }
    std::filesystem::remove(Path("1-1.sim"));
    std::filesystem::remove(Path("1-1-2.sim"));
  }
}

// The dialog shows a run's values, gives back what the user changed, and keeps the area table's
// fields usable only with the area table.
TEST(OptionsFormTest, ShowsTheValuesAndGivesBackWhatWasChanged) {
  RunValues current;
  current.Tolerance = 250;
  current.Split = SplitBy::kKoaza;
  current.AccuracyColumn = S("精度");
  current.SimaDir = "sheets";  // no control: kept as it was
  FakeOptionsView view;
  OptionsForm form(view, current);
  form.Create();
  using C = OptionsControl;
  EXPECT_EQ(view.texts[view.I(C::kTolerance)], "250");
  EXPECT_EQ(view.texts[view.I(C::kMaxCorners)], "0");
  EXPECT_EQ(view.choices[view.I(C::kSplit)], 2);
  EXPECT_EQ(view.texts[view.I(C::kAccuracyColumn)], "精度");
  EXPECT_TRUE(view.checks[view.I(C::kListing)]);
  EXPECT_FALSE(view.enabled[view.I(C::kAreaColumn)]);
  EXPECT_FALSE(view.enabled[view.I(C::kBrowseRegisteredAreas)]);
  EXPECT_FALSE(view.enabled[view.I(C::kWorkbook)]);
  ASSERT_EQ(form.Accept(), current);  // nothing changed, nothing differs

  view.checks[view.I(C::kAreaTable)] = true;
  form.AreaTableClick();
  EXPECT_TRUE(view.enabled[view.I(C::kAreaColumn)]);
  // Each 参照 fills its field, in the folder of the file the field names.
  const std::pair<C, std::string> browsed[] = {{C::kBrowseRegisteredAreas, "/data/地積.csv"},
                                               {C::kBrowseSimaIn, "/field/測量.sim"},
                                               {C::kBrowseMifOut, "/gis/筆界.mif"},
                                               {C::kBrowseFit, "/field/共通点.csv"}};
  for (const auto& [button, path] : browsed) {
    view.chosen = path;
    form.Browse(button);
  }
  view.chosen = std::nullopt;
  form.Browse(C::kBrowseFit);  // cancelled: the field stays
  EXPECT_EQ(view.filters,
            (std::vector<std::string>{std::string(OptionsForm::kCsvFilter) + " in ",
                                      std::string(ZelkoForm::kSimaFilter) + " in ",
                                      std::string(ZelkoForm::kMifFilter) + " saved in ",
                                      std::string(OptionsForm::kCommonPointsFilter) + " in ",
                                      std::string(OptionsForm::kCommonPointsFilter) +
                                          " in /field"}));
  view.texts[view.I(C::kFitZone)] = "9";
  view.choices[view.I(C::kFitModel)] = 1;
  view.choices[view.I(C::kFitPer)] = 1;
  view.texts[view.I(C::kFitMaxResidual)] = "50";
  view.texts[view.I(C::kTolerance)] = " 1200 ";
  view.texts[view.I(C::kMaxCorners)] = "";  // blank: the run's default
  view.choices[view.I(C::kSplit)] = 1;
  view.texts[view.I(C::kAreaColumn)] = "地積";
  view.texts[view.I(C::kAccuracy)] = "乙二";
  for (C box : {C::kKeepOutside, C::kProblemLayer, C::kProblemPicture, C::kRemoveEarlier,
                C::kWorkbook, C::kVerify, C::kGeoPackage})
    view.checks[view.I(box)] = true;
  view.checks[view.I(C::kListing)] = false;
  std::optional<RunValues> v = form.Accept();
  ASSERT_TRUE(v);
  RunValues want = current;
  want.Tolerance = 1200;
  want.Split = SplitBy::kOaza;
  want.AreaTable = want.KeepOutside = want.ProblemLayer = want.ProblemPicture = true;
  want.RemoveEarlier = want.AreaWorkbook = want.Verify = want.GeoPackage = true;
  want.Listing = false;
  want.AreaColumn = S("地積");
  want.Accuracy = S("乙二");
  want.RegisteredAreasName = "/data/地積.csv";
  want.SimaInName = "/field/測量.sim";
  want.MifName = "/gis/筆界.mif";
  want.FitName = "/field/共通点.csv";
  want.FitZone = 9;
  want.FitModel = "affine";
  want.FitPer = "sheet";
  want.FitMaxResidual = 50;
  EXPECT_EQ(*v, want);
  EXPECT_TRUE(view.errors.empty());
}

// A fit the settings file spells in Japanese, or leaves to the defaults, is shown as chosen and
// kept as it is spelled where it is not changed: no key is written for a choice nobody made.
TEST(OptionsFormTest, KeepsTheFitAsTheSettingsSpellIt) {
  using C = OptionsControl;
  RunValues current;
  current.FitName = "共通点.csv";
  current.FitZone = 9;
  current.FitPer = S("図葉");
  FakeOptionsView view;
  OptionsForm form(view, current);
  form.Create();
  EXPECT_EQ(view.texts[view.I(C::kFit)], "共通点.csv");
  EXPECT_EQ(view.texts[view.I(C::kFitZone)], "9");
  EXPECT_EQ(view.choices[view.I(C::kFitModel)], 0);
  EXPECT_EQ(view.choices[view.I(C::kFitPer)], 1);
  EXPECT_EQ(form.Accept(), current);
  view.choices[view.I(C::kFitPer)] = 0;
  std::optional<RunValues> v = form.Accept();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->FitPer, "frame");
  EXPECT_EQ(v->FitModel, "");
}

// What a run would refuse, the dialog refuses, saying why, and stays open.
TEST(OptionsFormTest, RefusesWhatARunWouldRefuse) {
  using C = OptionsControl;
  struct Case {
    C control;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {C::kTolerance, "0", "許容距離は 1 から 10000 mm までです（指定: 0）"},
      {C::kTolerance, "10001", "許容距離は 1 から 10000 mm までです（指定: 10001）"},
      {C::kTolerance, "4.5", "許容距離は整数で入力してください（入力: 4.5）"},
      {C::kMaxCorners, "-1", "最大頂点数は 0（上限なし）から 1000000 までです（指定: -1）"},
      {C::kMaxCorners, "many", "最大頂点数は整数で入力してください（入力: many）"},
      {C::kAccuracy, "한", "Shift-JIS に変換できない文字があります: 한"},
      {C::kRegisteredAreas, "areas.csv",
       "登記地積ファイルは面積表に使います。「面積表を書く」も選んでください"},
      {C::kFit, "共通点.csv",
       "共通点の座標系の系は 1 から 19 までです。--fit-zone（設定の 共通点の系）で指定してください"},
      {C::kFitZone, "IX", "共通点の系は整数で入力してください（入力: IX）"},
  };
  for (const Case& c : cases) {
    FakeOptionsView view;
    OptionsForm form(view, RunValues());
    form.Create();
    view.texts[view.I(c.control)] = c.text;
    EXPECT_FALSE(form.Accept()) << c.text;
    EXPECT_EQ(view.errors, std::vector<std::string>{c.error});
  }
}

// Accepted options are the window's runs' at once and are kept in the settings file, each
// changed key and no other, for batch mode and the next start; a cancelled dialog writes nothing.
TEST_F(FormTest, OptionsAreKeptInTheSettingsAndUsedByTheRuns) {
  SampleSettings();
  const std::string before = test::ReadFile(Path("zelko.Ini"));
  ZelkoForm& f = Form();
  f.Options();  // cancelled
  EXPECT_EQ(test::ReadFile(Path("zelko.Ini")), before);

  view_.on_options = [](const RunValues& current) {
    FakeOptionsView dialog;
    OptionsForm options(dialog, current);
    options.Create();
    dialog.checks[dialog.I(OptionsControl::kAreaTable)] = true;
    dialog.texts[dialog.I(OptionsControl::kTolerance)] = "500";
    dialog.texts[dialog.I(OptionsControl::kAccuracy)] = "甲三";
    dialog.texts[dialog.I(OptionsControl::kMifOut)] = "gis.mif";
    return options.Accept();
  };
  f.Options();
  const std::string after = test::ReadFile(Path("zelko.Ini"));
  EXPECT_EQ(after.substr(0, before.size()), before);  // the keys it had are left as they were
  IniFile ini(Path("zelko.Ini"), DiskFiles());
  EXPECT_EQ(ini.Read(S("出力ファイル"), S("面積表")), "1");
  EXPECT_EQ(ini.Read(S("変換プログラム"), S("許容距離")), "500");
  EXPECT_EQ(ini.Read(S("出力ファイル"), S("精度区分")), S("甲三"));
  EXPECT_EQ(ini.Read(S("出力ファイル"), S("MIF出力ファイル名")), "gis.mif");
  for (const char* unchanged : {"分割", "点一覧", "問題レイヤー", "最大頂点数", "変換モデル",
                                "変換単位", "残差の上限"})
    EXPECT_EQ(ini.Read(S("出力ファイル"), S(unchanged)), std::nullopt) << unchanged;

  f.Convert();
  EXPECT_EQ(Status(), "1");
  const std::string table = test::ReadFile(test::NativePath("out_面積.csv"));
  EXPECT_NE(table.find(S(",甲三,")), std::string::npos) << U(table.substr(0, 300));
  EXPECT_NE(test::ReadFile(test::NativePath("gis_ften.mid")), "");
  // The next start shows them.
  view_ = FakeView();
  std::optional<RunValues> shown;
  view_.on_options = [&shown](const RunValues& current) {
    shown = current;
    return std::nullopt;
  };
  Form().Options();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->AreaTable);
  EXPECT_EQ(shown->Tolerance, 500);
}

// The end message tells window users what to choose in the window, not a command-line option.
TEST(RunReportTest, TheWindowsReportNamesItsOwnControls) {
  ConvertResult r;
  r.ok = true;
  r.summary.outside_left_out = 2;
  r.summary.earlier = {"old_1.sim"};
  const std::string window = RunReport(r, Language::kJapanese, ReportFor::kWindow);
  EXPECT_NE(window.find("2 件は出力しませんでした（「設定」の「地区外・別図の筆も出力する（地図XML）」"
                        "で出力します）"),
            std::string::npos)
      << window;
  EXPECT_NE(window.find("（「設定」の「前回の実行が書き"), std::string::npos) << window;
  EXPECT_EQ(window.find("--"), std::string::npos) << window;
  const std::string command_line = RunReport(r, Language::kJapanese);
  EXPECT_NE(command_line.find("（--keep-outside、設定の 地区外出力=1 で出力します）"),
            std::string::npos)
      << command_line;
}

// Before any window: --help and --version answer on the console, and batch mode without its
// settings file ends naming the file it looked for; anything else goes on to the window.
TEST_F(FormTest, TheProgramAnswersWhatNeedsNoWindow) {
  struct Case {
    std::vector<std::string> params;
    bool settings_exist;
    std::optional<int> status;
    std::string out, err;  // what each begins with
  } cases[] = {
      {{"--version"}, false, 0, std::string("zelko ") + ZELKO_VERSION + "\n", ""},
      {{"--help"}, false, 0, "Usage: zelko [-M]", ""},
      {{"-M"}, false, 1, "", "zelko: no settings file: " + Path("zelko.Ini")},
      {{"-M"}, true, std::nullopt, "", ""},
      {{}, false, std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Path("zelko.Ini"));
    if (c.settings_exist) SampleSettings();
    std::ostringstream out, err;
    EXPECT_EQ(AnswerBeforeWindow(c.params, Path("zelko.Ini"), DiskFiles(), out, err,
                                 Language::kEnglish),
              c.status);
    EXPECT_TRUE(out.str().starts_with(c.out) && (c.out.empty() == out.str().empty())) << out.str();
    EXPECT_TRUE(err.str().starts_with(c.err) && (c.err.empty() == err.str().empty())) << err.str();
  }
}

}  // namespace
}  // namespace zelko
