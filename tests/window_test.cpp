#include "window/zelko_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "app/form_layout.h"
#include "app/ini_file.h"
#include "app/options_layout.h"
#include "app/settings.h"
#include "tests/test_util.h"
#include "window/busy_panel.h"
#include "window/form_dialogs.h"
#include "window/qt_environment.h"

namespace zelko {
namespace {

using test::S;

// Answers the browse dialogs from a queue and records messages.
class FakeDialogs : public FormDialogs {
 public:
  std::optional<QString> Open(QWidget*, const QString& filter, const QString&) override {
    filters.push_back(filter);
    return Next();
  }
  std::optional<QString> Save(QWidget*, const QString& filter, const QString&) override {
    filters.push_back(filter);
    return Next();
  }
  void Message(QWidget*, const QString& text) override { messages.push_back(text.toStdString()); }
  void Error(QWidget*, const QString& text) override { errors.push_back(text.toStdString()); }
  bool Ask(QWidget*, const QString& text) override {
    questions.push_back(text.toStdString());
    return yes;
  }
  void Exec(QDialog& dialog) override {
    if (on_dialog) on_dialog(dialog);
  }

  std::vector<std::optional<QString>> answers;
  std::vector<QString> filters;
  std::vector<std::string> messages, errors, questions;
  bool yes = true;
  std::function<void(QDialog&)> on_dialog;  // fills in and closes the options dialog

 private:
  std::optional<QString> Next() {
    auto a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
};

class WindowTest : public test::ScratchTest {
 protected:
  void TearDown() override {
    form_.reset();
    ScratchTest::TearDown();
  }
  TZelkoF& Form(std::vector<std::string> params = {}) {
    form_ = std::make_unique<TZelkoF>(std::move(params),
                                      SettingsFile(Path("zelko.Ini"), DiskFiles()), dialogs_);
    return *form_;
  }
  // Settings that convert the bundled sample.
  void SampleSettings(const std::string& sima = "out.sim") {
    test::WriteSampleSettings(Path("zelko.Ini"), sima);
  }

  FakeDialogs dialogs_;
  std::unique_ptr<TZelkoF> form_;
};

TEST_F(WindowTest, LayoutAndCaptions) {
  TZelkoF& f = Form();
  EXPECT_EQ(f.windowTitle().toStdString(), "Simaファイルを作成します");
  EXPECT_EQ(f.size(), QSize(378, 450));
  EXPECT_EQ(f.minimumSize(), f.maximumSize());
  EXPECT_EQ(f.pos(), QPoint(260, 121));
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
  EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);

  // Every control as the shared layout places it: a label only by its left edge, and by its top
  // where no field stands beside it (one that does sits level with the field).
  const std::pair<const char*, const char*> level[] = {
      {"Label4", "eXFName"},     {"Label5", "eYFName"},     {"Label7", "eOoazaFName"},
      {"Label9", "eKoazaFName"}, {"Label10", "eKakuFName"}, {"Label11", "eFTenFName"},
      {"Label12", "eZTenFName"}};
  auto beside = [&level](std::string_view label) {
    return std::any_of(std::begin(level), std::end(level),
                       [label](const auto& pair) { return label == pair.first; });
  };
  for (const ControlSpec& c : kFormLayout) {
    auto* w = f.findChild<QWidget*>(c.name);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->parentWidget()->objectName().toStdString(),
              c.parent < 0 ? "ZelkoF" : kFormLayout[c.parent].name)
        << c.name;
    if (c.kind == ControlKind::kLabel) {
      EXPECT_EQ(w->x(), c.x) << c.name;
      if (!beside(c.name)) {
        EXPECT_EQ(w->y(), c.y) << c.name;
      }
    } else {
      EXPECT_EQ(w->geometry(), QRect(c.x, c.y, c.w, c.h)) << c.name;
    }
    QString caption;
    if (auto* g = qobject_cast<QGroupBox*>(w)) caption = g->title();
    if (auto* l = qobject_cast<QLabel*>(w)) caption = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) caption = b->text();
    if (c.kind != ControlKind::kEdit) {
      EXPECT_EQ(caption.toStdString(), c.caption) << c.name;
    }
  }
  EXPECT_EQ(f.pExec->parentWidget(), f.InputGroup);
  EXPECT_EQ(f.pExec->caption().toStdString(), kBusyCaption);
  EXPECT_EQ(f.findChild<QLabel*>("Label10")->text().toStdU32String()[1], U'\u3000');
  // Whatever font stands in: every label shows its whole text in its 12-pixel line and stays
  // clear of the edits and buttons around it.
  for (QLabel* label : f.findChildren<QLabel*>()) {
    std::string name = label->objectName().toStdString();
    EXPECT_GE(label->height(), 12) << name;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name;
    // Nothing of its text is cut: drawn with room to spare, it shows no more ink.
    auto ink = [](QWidget* w) {
      QImage image = w->grab().toImage();
      int dark = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 160;
      return dark;
    };
    QSize size = label->size();
    int shown = ink(label);
    label->resize(size + QSize(20, 20));
    EXPECT_EQ(shown, ink(label)) << name;
    label->resize(size);
    for (const QWidget* other :
         label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (qobject_cast<const QLineEdit*>(other) || qobject_cast<const QAbstractButton*>(other)) {
        EXPECT_FALSE(label->geometry().intersects(other->geometry()))
            << name << " runs into " << other->objectName().toStdString();
      }
    }
  }
  // Each label beside its field sits level with it; each 参照 button stays clear of its field.
  for (auto [label, edit] : level) {
    QRect l = f.findChild<QWidget*>(label)->geometry(), e = f.findChild<QWidget*>(edit)->geometry();
    EXPECT_LE(std::abs((l.top() + l.bottom()) - (e.top() + e.bottom())), 1) << label;
  }
  const std::pair<const char*, const char*> clear[] = {{"BrowseParcelsButton", "eFudeName"},
                                                       {"BrowsePointsButton", "eFTenName"},
                                                       {"BrowseControlsButton", "eZTenName"},
                                                       {"BrowseSimaButton", "eSimaName"}};
  for (auto [button, edit] : clear)
    EXPECT_FALSE(f.findChild<QWidget*>(button)->geometry().intersects(
        f.findChild<QWidget*>(edit)->geometry()))
        << button;
  EXPECT_FALSE(f.pExec->isVisibleTo(&f));
  EXPECT_EQ(f.font().pixelSize(), 12);
  EXPECT_EQ(f.pExec->font().pixelSize(), 37);
}

// Guards the set-up: the toolkit's own dialogs (the browse dialog's buttons) are Japanese only
// where the packages install its translations and InstallJapaneseDialogs finds them.
TEST_F(WindowTest, TheToolkitsDialogsSpeakJapanese) {
  ASSERT_TRUE(InstallJapaneseDialogs(*qApp));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QString::fromUtf8("開く(&O)"));
}

TEST_F(WindowTest, TabOrder) {
  TZelkoF& f = Form();
  std::vector<std::string> order;
  QWidget* w = f.eFudeName;
  do {
    if (w->focusPolicy() & Qt::TabFocus) order.push_back(w->objectName().toStdString());
    w = w->nextInFocusChain();
  } while (w != f.eFudeName);
  EXPECT_EQ(order, (std::vector<std::string>{
                       "eFudeName", "BrowseParcelsButton", "eFTenName", "BrowsePointsButton",
                       "BrowseControlsButton", "eZTenName", "UseAttrXYBox", "eXFName", "eYFName",
                       "eOoazaFName", "eKoazaFName", "eKakuFName", "eFTenFName", "eZTenFName",
                       "CloseButton", "OptionsButton", "ConvertButton",
                       "eSimaName", "BrowseSimaButton", "eTitle"}));
}

// 設定 opens the options dialog, built from its layout table; what the user sets there and
// accepts is checked as a run checks it and kept in the settings file.
TEST_F(WindowTest, TheOptionsDialog) {
  SampleSettings();
  TZelkoF& f = Form();
  bool shown = false;
  dialogs_.on_dialog = [&](QDialog& d) {
    shown = true;
    EXPECT_EQ(d.windowTitle().toStdString(), std::string("設定（Zelko ") + ZELKO_VERSION + "）");
    EXPECT_EQ(d.size(), QSize(kOptionsWidth, kOptionsHeight));
    for (const OptionsSpec& c : kOptionsLayout) {
      auto* w = d.findChild<QWidget*>(c.name);
      ASSERT_NE(w, nullptr) << c.name;
      if (c.kind == ControlKind::kLabel) {
        EXPECT_EQ(w->x(), c.x) << c.name;
        for (const QWidget* other : w->parentWidget()->findChildren<QWidget*>(
                 Qt::FindDirectChildrenOnly))
          if (other != w && !qobject_cast<const QLabel*>(other)) {
            EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                << c.name << " runs into " << other->objectName().toStdString();
          }
      } else {
        EXPECT_EQ(w->geometry(), QRect(c.x, c.y, c.w, c.h)) << c.name;
      }
    }
    auto* tolerance = d.findChild<QLineEdit*>("eTolerance");
    auto* split = d.findChild<QComboBox*>("SplitChoice");
    auto* area = d.findChild<QCheckBox*>("AreaTableBox");
    auto* ok = d.findChild<QPushButton*>("OkButton");
    EXPECT_EQ(tolerance->text().toStdString(), "400");
    EXPECT_EQ(split->count(), 3);
    EXPECT_FALSE(d.findChild<QLineEdit*>("eAreaColumn")->isEnabled());
    tolerance->setText("0");
    ok->click();  // refused, and the dialog stays
    EXPECT_EQ(dialogs_.errors, std::vector<std::string>{"許容距離は 1 から 10000 mm までです（指定: 0）"});
    EXPECT_NE(d.result(), QDialog::Accepted);
    tolerance->setText("250");
    split->setCurrentIndex(1);
    area->click();
    EXPECT_TRUE(d.findChild<QLineEdit*>("eAreaColumn")->isEnabled());
    ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  };
  f.OptionsButton->click();
  EXPECT_TRUE(shown);
  IniFile ini(Path("zelko.Ini"), DiskFiles());
  EXPECT_EQ(ini.Read(S("変換プログラム"), S("許容距離")), "250");
  EXPECT_EQ(ini.Read(S("出力ファイル"), S("分割")), S("大字"));
  EXPECT_EQ(ini.Read(S("出力ファイル"), S("面積表")), "1");
}

TEST_F(WindowTest, FirstStartAndTheCheckBoxRule) {
  TZelkoF& f = Form();
  EXPECT_EQ(f.eKakuFName->text().toStdString(), "地番");
  EXPECT_EQ(f.eXFName->text().toStdString(), "X座標");
  EXPECT_TRUE(f.UseAttrXYBox->isChecked());
  EXPECT_TRUE(f.eXFName->isEnabled());
  f.UseAttrXYBox->click();
  EXPECT_FALSE(f.eXFName->isEnabled());
  EXPECT_FALSE(f.eYFName->isEnabled());
  EXPECT_TRUE(f.Label4->isEnabled());
}

TEST_F(WindowTest, BrowseButtons) {
  TZelkoF& f = Form();
  f.eFudeName->setText("keep.mif");
  dialogs_.answers = {QString("/data/選んだ.mif"), std::nullopt, QString("/data/out.sim")};
  f.BrowseParcelsButton->click();
  EXPECT_EQ(f.eFudeName->text().toStdString(), "/data/選んだ.mif");
  f.BrowsePointsButton->click();  // cancelled: the field stays
  EXPECT_EQ(f.eFTenName->text().toStdString(), "");
  f.BrowseSimaButton->click();
  EXPECT_EQ(f.eSimaName->text().toStdString(), "/data/out.sim");
  EXPECT_EQ(dialogs_.filters[0].toStdString(), ZelkoForm::kParcelFilter);
  EXPECT_EQ(dialogs_.filters[2].toStdString(), ZelkoForm::kSimaFilter);
  EXPECT_EQ(ToQtNameFilters(dialogs_.filters[0]).toStdString(),
            "MIF ファイル (*.mif) (*.MIF *.mif);;地図XML (*.xml, *.zip) (*.XML *.ZIP *.xml *.zip);;"
            "すべてのファイル (*.*) (*.*)");
}

TEST_F(WindowTest, ConvertCommandSavesRunsAndSaysFinished) {
  SampleSettings();
  TZelkoF& f = Form();
  f.eTitle->setText("町,一丁目");
  // A click while the run pumps messages must not start a second run.
  bool refused = false;
  QRect busy;
  QTimer::singleShot(0, &f, [&] {
    refused = f.RunInProgress();
    if (f.pExec->isVisibleTo(&f)) busy = f.pExec->geometry();
    f.Convert();
  });
  f.ConvertButton->click();
  EXPECT_TRUE(refused);
  // Meanwhile the busy panel covered the input group, below its caption.
  EXPECT_GT(busy.width(), 340);
  EXPECT_GT(busy.height(), 250);
  EXPECT_TRUE(f.InputGroup->rect().contains(busy));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_TRUE(dialogs_.messages[0].starts_with("終了\n筆 360 件、")) << dialogs_.messages[0];
  // The edit's text reached the run.
  EXPECT_EQ(test::ReadFile("out.sim").substr(0, 18), S("G00,01,町,一丁目\r\n"));
  EXPECT_FALSE(f.pExec->isVisibleTo(&f));
}

// The close box during a run asks; a No lets the run finish, a Yes stops it, leaves the earlier
// outputs and closes the window once the run has ended.
TEST_F(WindowTest, ClosingDuringARunAsksWhetherToStopIt) {
  for (bool yes : {false, true}) {
    SampleSettings();
    test::WriteFile("out.sim", "earlier SIMA");
    dialogs_ = FakeDialogs();
    dialogs_.yes = yes;
    TZelkoF& f = Form();
    f.show();
    bool closed_at_once = true;
    QTimer::singleShot(0, &f, [&] { closed_at_once = f.close(); });
    f.ConvertButton->click();
    EXPECT_FALSE(closed_at_once);  // the window waited for the run
    EXPECT_EQ(dialogs_.questions, std::vector<std::string>{ZelkoForm::kStopQuestion});
    EXPECT_TRUE(dialogs_.errors.empty());
    EXPECT_EQ(f.isVisible(), !yes);
    EXPECT_EQ(dialogs_.messages.size(), yes ? 0u : 1u);
    EXPECT_EQ(test::ReadFile("out.sim") == "earlier SIMA", yes);
    EXPECT_TRUE(f.eFudeName->isEnabled());
  }
}

TEST_F(WindowTest, AFailingRunShowsItsErrorAndKeepsTheWindow) {
  SampleSettings("missing/out.sim");
  TZelkoF& f = Form();
  f.show();
  f.ConvertButton->click();
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(dialogs_.errors[0], "SIMAファイル missing/out.sim のフォルダ missing がありません");
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.ConvertButton->isEnabled());
  // A text that Shift-JIS cannot hold is an error of the command, not a crash.
  f.eTitle->setText(QString::fromUtf8("🙂"));
  f.ConvertButton->click();
  EXPECT_EQ(dialogs_.errors.size(), 2u);
}

// Which parameters mean batch mode is the form's (form_test); here, that the window's first
// activation runs it with its controls disabled and shows no message.
TEST_F(WindowTest, BatchModeRunsOnTheFirstActivation) {
  SampleSettings();
  std::filesystem::remove("out.sim");
  TZelkoF& f = Form({"-M"});
  f.FormActivate();
  EXPECT_TRUE(std::filesystem::exists("out.sim"));
  EXPECT_TRUE(f.windowTitle().endsWith(QString::fromUtf8("実行中")));
  EXPECT_FALSE(f.ConvertButton->isEnabled());
  EXPECT_FALSE(f.eFudeName->isEnabled());
  EXPECT_EQ(f.ExitCode(), 0);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(WindowTest, FailedBatchRunReportsThroughTheExitCode) {
  SampleSettings("missing/out.sim");
  TZelkoF& f = Form({"-M"});
  f.show();
  f.FormActivate();
  EXPECT_EQ(f.ExitCode(), 1);
  EXPECT_TRUE(dialogs_.errors.empty());  // a box would wait for a person; the caller waits on it
  EXPECT_FALSE(f.isVisible());
}

}  // namespace
}  // namespace zelko

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  zelko::PrepareQtEnvironment(false);  // as the programs do: no warning of a missing runtime folder
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
