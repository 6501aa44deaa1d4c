#include "window/zelko_form.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/run_observer.h"
#include "window/busy_panel.h"
#include "window/form_dialogs.h"
#include "window/row_label.h"

namespace zelko {

namespace {

// The window's font: the one it was designed with where installed, else a Japanese sans font.
QFont WindowFont() {
  QStringList families = QFontDatabase::families();
  QString family;
  for (const char* wanted : {"ＭＳ Ｐゴシック", "MS PGothic", "Noto Sans CJK JP", "IPAPGothic",
                             "VL PGothic", "TakaoPGothic"}) {
    if (families.contains(QString::fromUtf8(wanted))) {
      family = QString::fromUtf8(wanted);
      break;
    }
  }
  if (family.isEmpty()) {
    QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (!japanese.isEmpty()) family = japanese.first();
  }
  QFont font(family.isEmpty() ? QApplication::font().family() : family);
  font.setPixelSize(12);
  return font;
}

// Each label takes at most the height up to the next control under it; a label beside its
// field sits level with it, whatever the height of the font standing in.
void FitLabelsToRows(QWidget* parent) {
  const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (RowLabel* label : parent->findChildren<RowLabel*>(Qt::FindDirectChildrenOnly)) {
    QRect want(label->pos(), label->sizeHint());
    int room = want.height();
    for (const QWidget* other : siblings) {
      if (other == label || qobject_cast<const QLabel*>(other)) continue;
      QRect r = other->geometry();
      bool under = r.top() > want.top() && r.left() <= want.right() && r.right() >= want.left();
      if (under) room = std::min(room, r.top() - want.top());
    }
    label->FitToRow(room);
    const QRect l = label->geometry();
    const QWidget* field = nullptr;  // the nearest edit to its right, on its row
    for (const QWidget* other : siblings) {
      QRect r = other->geometry();
      bool beside = qobject_cast<const QLineEdit*>(other) && r.left() > l.right() &&
                    r.top() <= l.bottom() && r.bottom() >= l.top();
      if (beside && (field == nullptr || r.left() < field->x())) field = other;
    }
    if (field != nullptr) label->move(l.left(), field->y() + (field->height() - l.height()) / 2);
  }
}

}  // namespace

TZelkoF::TZelkoF(std::vector<std::string> params, SettingsFile settings, FormDialogs& dialogs)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      form_(*this, std::move(settings), std::move(params)) {
  setObjectName("ZelkoF");
  BuildControls();
  form_.FormCreate();
}

TZelkoF::~TZelkoF() = default;

void TZelkoF::ShowBusyPanel(bool show) {
  if (show)
    ShowBusy();
  else
    HideBusy();
}

void TZelkoF::ShowBusy() {
  // The client area of the group: inside its frame and below its caption.
  QStyleOptionGroupBox option;
  option.initFrom(InputGroup);
  option.text = InputGroup->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  option.lineWidth = 1;
  pExec->setGeometry(InputGroup->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxContents, InputGroup));
  pExec->raise();
  pExec->setVisible(true);
}

void TZelkoF::HideBusy() {
  pExec->setVisible(false);
}

void TZelkoF::ProcessMessages() {
  QCoreApplication::processEvents();
}

void TZelkoF::ShowBusyProgress(const std::string& utf8) {
  pExec->SetProgress(QString::fromStdString(utf8));
}

void TZelkoF::ShowMessage(const std::string& utf8) {
  dialogs_.Message(this, QString::fromStdString(utf8));
}

bool TZelkoF::Ask(const std::string& utf8) {
  return dialogs_.Ask(this, QString::fromStdString(utf8));
}

QWidget* TZelkoF::Widget(FormControl control) const {
  QWidget* const widgets[] = {BrowseParcelsButton,
                              BrowsePointsButton,
                              BrowseControlsButton,
                              BrowseSimaButton,
                              CloseButton,
                              ConvertButton,
                              UseAttrXYBox,
                              eFudeName,
                              eFTenName,
                              eZTenName,
                              eXFName,
                              eYFName,
                              eSimaName,
                              eOoazaFName,
                              eKoazaFName,
                              eKakuFName,
                              eFTenFName,
                              eZTenFName,
                              eTitle};
  return widgets[static_cast<int>(control)];
}

QLineEdit* TZelkoF::Edit(FormControl edit) const {
  return static_cast<QLineEdit*>(Widget(edit));
}

std::string TZelkoF::Text(FormControl edit) const {
  return Edit(edit)->text().toStdString();
}
void TZelkoF::SetText(FormControl edit, const std::string& utf8) {
  Edit(edit)->setText(QString::fromStdString(utf8));
}
bool TZelkoF::Checked() const {
  return UseAttrXYBox->isChecked();
}
void TZelkoF::SetChecked(bool checked) {
  UseAttrXYBox->setChecked(checked);
}
void TZelkoF::Enable(FormControl control, bool enabled) {
  Widget(control)->setEnabled(enabled);
}
std::string TZelkoF::Caption() const {
  return windowTitle().toStdString();
}
void TZelkoF::SetCaption(const std::string& utf8) {
  setWindowTitle(QString::fromStdString(utf8));
}
std::optional<std::string> TZelkoF::BrowseOpen(const std::string& filter,
                                               const std::string& folder) {
  auto chosen = dialogs_.Open(this, QString::fromStdString(filter), QString::fromStdString(folder));
  if (!chosen) return std::nullopt;
  return chosen->toStdString();
}
std::optional<std::string> TZelkoF::BrowseSave(const std::string& filter,
                                               const std::string& folder) {
  auto chosen = dialogs_.Save(this, QString::fromStdString(filter), QString::fromStdString(folder));
  if (!chosen) return std::nullopt;
  return chosen->toStdString();
}
void TZelkoF::ShowError(const std::string& utf8) {
  dialogs_.Error(this, QString::fromStdString(utf8));
}
void TZelkoF::CloseWindow() {
  close();
}
void TZelkoF::BuildControls() {
  setWindowTitle(QString::fromUtf8(ZelkoForm::kCaption));
  setFixedSize(378, 450);
  move(260, 121);
  setFont(WindowFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);
  setAutoFillBackground(true);

  auto group = [](QWidget* parent, const char* name, int x, int y, int w, int h, const char* text) {
    auto* g = new QGroupBox(QString::fromUtf8(text), parent);
    g->setObjectName(name);
    g->setGeometry(x, y, w, h);
    return g;
  };
  auto label = [](QWidget* parent, const char* name, int x, int y, const char* text) {
    auto* l = new RowLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->move(x, y);
    return l;
  };
  auto edit = [](QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, h);
    return e;
  };
  auto button = [](QWidget* parent, const char* name, int x, int y, int w, int h,
                   const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(name);
    b->setGeometry(x, y, w, h);
    b->setAutoDefault(false);
    return b;
  };

  InputGroup = group(this, "InputGroup", 8, 8, 361, 281, "入力ファイル（ＭａｐＩｎｆｏ）");
  Label1 = label(InputGroup, "Label1", 16, 24, "筆界ファイル名（ＭＩＦ）");
  eFudeName = edit(InputGroup, "eFudeName", 16, 40, 329, 20);
  BrowseParcelsButton = button(InputGroup, "BrowseParcelsButton", 296, 23, 49, 17, "参照");
  Label2 = label(InputGroup, "Label2", 16, 64, "筆界点ファイル名（ＭＩＦ）");
  eFTenName = edit(InputGroup, "eFTenName", 16, 80, 329, 20);
  BrowsePointsButton = button(InputGroup, "BrowsePointsButton", 296, 63, 49, 17, "参照");
  Label3 = label(InputGroup, "Label3", 16, 104, "図根点ファイル名（ＭＩＦ）");
  BrowseControlsButton = button(InputGroup, "BrowseControlsButton", 296, 103, 49, 17, "参照");
  eZTenName = edit(InputGroup, "eZTenName", 16, 120, 329, 20);
  FieldsGroup = group(InputGroup, "FieldsGroup", 8, 152, 345, 121, "フィールド名の定義");
  UseAttrXYBox = new QCheckBox(QString::fromUtf8("属性の座標値を使用する"), FieldsGroup);
  UseAttrXYBox->setObjectName("UseAttrXYBox");
  UseAttrXYBox->setGeometry(188, 16, 153, 25);
  Label4 = label(FieldsGroup, "Label4", 185, 48, "Ｘ座標値");
  eXFName = edit(FieldsGroup, "eXFName", 240, 45, 97, 20);
  Label5 = label(FieldsGroup, "Label5", 185, 72, "Ｙ座標値");
  eYFName = edit(FieldsGroup, "eYFName", 240, 69, 97, 20);
  Label7 = label(FieldsGroup, "Label7", 8, 24, "大字コード");
  eOoazaFName = edit(FieldsGroup, "eOoazaFName", 72, 24, 105, 20);
  Label9 = label(FieldsGroup, "Label9", 8, 48, "小字コード");
  eKoazaFName = edit(FieldsGroup, "eKoazaFName", 72, 48, 105, 20);
  Label10 = label(FieldsGroup, "Label10", 8, 72, "画　地");
  eKakuFName = edit(FieldsGroup, "eKakuFName", 72, 72, 105, 20);
  Label11 = label(FieldsGroup, "Label11", 8, 96, "筆界点名");
  eFTenFName = edit(FieldsGroup, "eFTenFName", 72, 96, 105, 20);
  Label12 = label(FieldsGroup, "Label12", 184, 96, "図根点名");
  eZTenFName = edit(FieldsGroup, "eZTenFName", 240, 96, 97, 20);
  pExec = new BusyPanel(QString::fromUtf8("変　換　中"), InputGroup);
  pExec->setObjectName("pExec");
  pExec->setGeometry(96, 16, 209, 25);
  pExec->setVisible(false);
  CloseButton = button(this, "CloseButton", 56, 416, 65, 25, "閉じる");
  ConvertButton = button(this, "ConvertButton", 256, 416, 65, 25, "変　換");
  OutputGroup = group(this, "OutputGroup", 8, 296, 361, 105, "出力ファイル（ＳＩＭＡ）");
  Label6 = label(OutputGroup, "Label6", 16, 24, "ＳＩＭファイル名");
  eSimaName = edit(OutputGroup, "eSimaName", 16, 37, 329, 20);
  BrowseSimaButton = button(OutputGroup, "BrowseSimaButton", 296, 20, 49, 17, "参照");
  Label8 = label(OutputGroup, "Label8", 16, 64, "タイトル");
  eTitle = edit(OutputGroup, "eTitle", 16, 80, 329, 20);

  for (QWidget* parent : {static_cast<QWidget*>(InputGroup), static_cast<QWidget*>(OutputGroup),
                          static_cast<QWidget*>(FieldsGroup)})
    FitLabelsToRows(parent);

  // Focus order: each parent's controls in their order, group boxes entered where they stand.
  QWidget* chain[] = {eFudeName,
                      BrowseParcelsButton,
                      eFTenName,
                      BrowsePointsButton,
                      BrowseControlsButton,
                      eZTenName,
                      UseAttrXYBox,
                      eXFName,
                      eYFName,
                      eOoazaFName,
                      eKoazaFName,
                      eKakuFName,
                      eFTenFName,
                      eZTenFName,
                      CloseButton,
                      ConvertButton,
                      eSimaName,
                      BrowseSimaButton,
                      eTitle};
  for (size_t i = 0; i + 1 < std::size(chain); ++i) setTabOrder(chain[i], chain[i + 1]);

  connect(BrowseParcelsButton, &QPushButton::clicked, this, [this] { form_.BrowseParcels(); });
  connect(BrowsePointsButton, &QPushButton::clicked, this, [this] { form_.BrowsePoints(); });
  connect(BrowseControlsButton, &QPushButton::clicked, this, [this] { form_.BrowseControls(); });
  connect(BrowseSimaButton, &QPushButton::clicked, this, [this] { form_.BrowseSima(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { form_.Close(); });
  connect(ConvertButton, &QPushButton::clicked, this, [this] { form_.Convert(); });
  connect(UseAttrXYBox, &QCheckBox::clicked, this, [this] { form_.UseAttrXYClick(); });
}

void TZelkoF::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) form_.FormActivate();
}

void TZelkoF::closeEvent(QCloseEvent* event) {
  if (form_.FormClose())
    event->accept();
  else
    event->ignore();  // a run is stopping, or goes on as the user chose
}

}  // namespace zelko
