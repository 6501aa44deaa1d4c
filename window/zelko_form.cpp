#include "window/zelko_form.h"

#include <algorithm>
#include <cstdio>
#include <string>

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
#include "app/form_layout.h"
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
      form_(*this, std::move(settings), std::move(params), DiskFiles()) {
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
  for (size_t i = 0; i < kFormControls; ++i)
    if (kFormLayout[i].control == control) return controls_[i];
  return nullptr;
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
void TZelkoF::ReportToCaller(const std::string& utf8) {
  std::fprintf(stderr, "zelko: %s\n", utf8.c_str());
  std::fflush(stderr);
}
void TZelkoF::CloseWindow() {
  close();
}
void TZelkoF::BuildControls() {
  setWindowTitle(QString::fromUtf8(ZelkoForm::kCaption));
  setFixedSize(kFormWidth, kFormHeight);
  move(kFormLeft, kFormTop);
  setFont(WindowFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);
  setAutoFillBackground(true);

  // The shared layout, in its order.
  for (size_t i = 0; i < kFormControls; ++i) {
    const ControlSpec& c = kFormLayout[i];
    QWidget* parent = c.parent < 0 ? this : controls_[static_cast<size_t>(c.parent)];
    const QString caption = QString::fromUtf8(c.caption);
    QWidget* w = nullptr;
    switch (c.kind) {
      case ControlKind::kGroup:
        w = new QGroupBox(caption, parent);
        break;
      case ControlKind::kLabel:
        w = new RowLabel(caption, parent);
        break;
      case ControlKind::kEdit:
        w = new QLineEdit(parent);
        break;
      case ControlKind::kButton: {
        auto* b = new QPushButton(caption, parent);
        b->setAutoDefault(false);
        w = b;
        break;
      }
      case ControlKind::kCheck:
        w = new QCheckBox(caption, parent);
        break;
    }
    w->setObjectName(c.name);
    if (c.kind == ControlKind::kLabel)
      w->move(c.x, c.y);  // sized to its caption
    else
      w->setGeometry(c.x, c.y, c.w, c.h);
    controls_[i] = w;
  }
  auto named = [this](const char* name) {
    return controls_[static_cast<size_t>(FormLayoutIndex(name))];
  };
  InputGroup = static_cast<QGroupBox*>(named("InputGroup"));
  OutputGroup = static_cast<QGroupBox*>(named("OutputGroup"));
  FieldsGroup = static_cast<QGroupBox*>(named("FieldsGroup"));
  QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4,  &Label5,  &Label6,
                       &Label7, &Label8, &Label9, &Label10, &Label11, &Label12};
  for (size_t k = 0; k < std::size(labels); ++k)
    *labels[k] = static_cast<QLabel*>(named(("Label" + std::to_string(k + 1)).c_str()));
  auto button = [this](FormControl control) { return static_cast<QPushButton*>(Widget(control)); };
  BrowseParcelsButton = button(FormControl::kBrowseParcels);
  BrowsePointsButton = button(FormControl::kBrowsePoints);
  BrowseControlsButton = button(FormControl::kBrowseControls);
  BrowseSimaButton = button(FormControl::kBrowseSima);
  CloseButton = button(FormControl::kClose);
  ConvertButton = button(FormControl::kConvert);
  UseAttrXYBox = static_cast<QCheckBox*>(Widget(FormControl::kUseAttrXY));
  eFudeName = Edit(FormControl::kFudeName);
  eFTenName = Edit(FormControl::kFTenName);
  eZTenName = Edit(FormControl::kZTenName);
  eXFName = Edit(FormControl::kXFName);
  eYFName = Edit(FormControl::kYFName);
  eOoazaFName = Edit(FormControl::kOoazaFName);
  eKoazaFName = Edit(FormControl::kKoazaFName);
  eKakuFName = Edit(FormControl::kKakuFName);
  eFTenFName = Edit(FormControl::kFTenFName);
  eZTenFName = Edit(FormControl::kZTenFName);
  eSimaName = Edit(FormControl::kSimaName);
  eTitle = Edit(FormControl::kTitle);
  pExec = new BusyPanel(QString::fromUtf8(kBusyCaption), InputGroup);
  pExec->setObjectName("pExec");
  pExec->setGeometry(96, 16, 209, 25);
  pExec->setVisible(false);

  for (QWidget* parent : {static_cast<QWidget*>(InputGroup), static_cast<QWidget*>(OutputGroup),
                          static_cast<QWidget*>(FieldsGroup)})
    FitLabelsToRows(parent);

  // Focus order: the layout's, group boxes entered where they stand.
  QWidget* previous = nullptr;
  for (size_t i = 0; i < kFormControls; ++i) {
    if (kFormLayout[i].control == FormControl::kCount) continue;  // takes no focus
    if (previous != nullptr) setTabOrder(previous, controls_[i]);
    previous = controls_[i];
  }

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
