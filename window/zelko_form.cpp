/*
 * Shows the main window and carries data between its widgets and form_, which decides what follows
 * from a click. BuildControls makes the widgets from kFormLayout and connects their signals to
 * form_; form_ in turn reads fields, sets texts and opens dialogs through the FormView overrides.
 * Text crosses that border as UTF-8. Dialogs go through dialogs_, which is held by reference and
 * so must outlive the window. ShowBusy and ShowBusyProgress only change the busy panel's state;
 * the painting happens when events are handled, for instance in ProcessMessages.
 */
#include "window/zelko_form.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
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
#include "window/layout_widgets.h"
#include "window/options_dialog.h"

namespace zelko {

TZelkoF::TZelkoF(std::vector<std::string> params, SettingsFile settings, FormDialogs& dialogs)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      form_(*this, std::move(settings), std::move(params), DiskFiles()) {
  setObjectName("ZelkoF");
  BuildControls();
  // Comes after BuildControls, because the view's methods use controls_ and the named widget
  // pointers, which are not set before that.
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
  // initFrom copies the general state, such as the rectangle and the font metrics. The title and
  // the parts shown are added by hand, since the style needs them to leave room for the caption
  // and the frame.
  option.initFrom(InputGroup);
  option.text = InputGroup->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  option.lineWidth = 1;
  // Measured at each showing, so the panel fills the group's contents whatever geometry
  // BuildControls gave it.
  pExec->setGeometry(InputGroup->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxContents, InputGroup));
  // The panel and the group's controls are siblings, so it has to be on top to cover them.
  pExec->raise();
  pExec->setVisible(true);
}

void TZelkoF::HideBusy() {
  pExec->setVisible(false);
}

void TZelkoF::ProcessMessages() {
  // Handles the events that are waiting and returns. Posted repaints of the panel appear here, and
  // clicks are delivered too, so the handlers connected in BuildControls can run inside this call.
  QCoreApplication::processEvents();
}

void TZelkoF::ShowBusyProgress(const std::string& utf8) {
  // Stores the text and schedules a repaint; nothing changes on the screen until events are
  // handled.
  pExec->SetProgress(QString::fromStdString(utf8));
}

void TZelkoF::ShowMessage(const std::string& utf8) {
  dialogs_.Message(this, QString::fromStdString(utf8));
}

bool TZelkoF::Ask(const std::string& utf8) {
  return dialogs_.Ask(this, QString::fromStdString(utf8));
}

// Looks the control up in kFormLayout, whose indexes match those of controls_. Edit, Enable and
// the button lookup use the result unchecked, so the control they ask for must have an entry
// there.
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
std::optional<RunValues> TZelkoF::ShowOptions(const RunValues& current) {
  // The dialog lives only for this call, so its result is returned as a copy. That is nullopt
  // after a cancel, and also where Exec returns at once because no display is there.
  QtOptionsDialog dialog(this, current, dialogs_);
  dialogs_.Exec(dialog);
  return dialog.Result();
}
void TZelkoF::ShowError(const std::string& utf8) {
  dialogs_.Error(this, QString::fromStdString(utf8));
}
void TZelkoF::ReportToCaller(const std::string& utf8) {
  // Written directly, with or without a display, whereas ShowError leaves the choice to dialogs_.
  std::fprintf(stderr, "zelko: %s\n", utf8.c_str());
  std::fflush(stderr);
}
void TZelkoF::CloseWindow() {
  // close() sends a closeEvent, so form_.FormClose is asked here as well and can keep the window
  // open.
  close();
}
void TZelkoF::BuildControls() {
  setWindowTitle(QString::fromUtf8(ZelkoForm::kCaption));
  setFixedSize(kFormWidth, kFormHeight);
  move(kFormLeft, kFormTop);
  // Comes before BuildLayout, so that labels are measured in the font they will be drawn with.
  setFont(WindowFont());
  QPalette pal = palette();
  // The window's background takes the colour of its buttons.
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);
  setAutoFillBackground(true);

  // The shared layout, in its order.
  controls_ = BuildLayout(kFormLayout, this);
  // Finds a widget by its name in the layout. The casts below are unchecked, so an entry's kind in
  // kFormLayout must fit the type of the member it is stored in.
  auto named = [this](const char* name) {
    return controls_[static_cast<size_t>(FormLayoutIndex(name))];
  };
  InputGroup = static_cast<QGroupBox*>(named("InputGroup"));
  OutputGroup = static_cast<QGroupBox*>(named("OutputGroup"));
  FieldsGroup = static_cast<QGroupBox*>(named("FieldsGroup"));
  QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4,  &Label5,  &Label6,
                       &Label7, &Label8, &Label9, &Label10, &Label11, &Label12};
  // The table's order must follow the numbers in the names: k = 0 stores "Label1" and k = 11
  // stores "Label12".
  for (size_t k = 0; k < std::size(labels); ++k)
    *labels[k] = static_cast<QLabel*>(named(("Label" + std::to_string(k + 1)).c_str()));
  auto button = [this](FormControl control) { return static_cast<QPushButton*>(Widget(control)); };
  BrowseParcelsButton = button(FormControl::kBrowseParcels);
  BrowsePointsButton = button(FormControl::kBrowsePoints);
  BrowseControlsButton = button(FormControl::kBrowseControls);
  BrowseSimaButton = button(FormControl::kBrowseSima);
  CloseButton = button(FormControl::kClose);
  ConvertButton = button(FormControl::kConvert);
  OptionsButton = button(FormControl::kOptions);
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
  // Made after BuildLayout, so it is neither in controls_ nor taken for a control under a label
  // when the labels are fitted. InputGroup is its parent and deletes it.
  pExec = new BusyPanel(QString::fromUtf8(kBusyCaption), InputGroup);
  pExec->setObjectName("pExec");
  pExec->setGeometry(96, 16, 209, 25);
  pExec->setVisible(false);

  connect(BrowseParcelsButton, &QPushButton::clicked, this, [this] { form_.BrowseParcels(); });
  connect(BrowsePointsButton, &QPushButton::clicked, this, [this] { form_.BrowsePoints(); });
  connect(BrowseControlsButton, &QPushButton::clicked, this, [this] { form_.BrowseControls(); });
  connect(BrowseSimaButton, &QPushButton::clicked, this, [this] { form_.BrowseSima(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { form_.Close(); });
  connect(ConvertButton, &QPushButton::clicked, this, [this] { form_.Convert(); });
  connect(OptionsButton, &QPushButton::clicked, this, [this] { form_.Options(); });
  // Only a real click arrives here; SetChecked changes the box without sending clicked.
  connect(UseAttrXYBox, &QCheckBox::clicked, this, [this] { form_.UseAttrXYClick(); });
}

void TZelkoF::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event comes both when the window gains activation and when it loses it; only the gain is
  // passed on. That happens each time the user returns to the window, and main calls FormActivate
  // as well in batch mode, so it must cope with repeated calls.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) form_.FormActivate();
}

void TZelkoF::closeEvent(QCloseEvent* event) {
  // The title bar's close button and CloseWindow both end up here, so this one answer from form_
  // decides for either way of closing.
  if (form_.FormClose())
    event->accept();
  else
    event->ignore();  // a run is stopping, or goes on as the user chose
}

}  // namespace zelko
