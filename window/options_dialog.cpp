/*
 * Shows the options dialog with Qt widgets and leaves its decisions to form_. The constructor
 * builds the widgets from kOptionsLayout, connects their clicks to form_ and then has form_ set
 * them up. The OptionsView overrides look a widget up through Widget and cast it to the class its
 * role needs, converting between UTF-8 and QString. File dialogs and error messages go through
 * dialogs_, which must outlive this object.
 */
#include "window/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "window/form_dialogs.h"
#include "window/layout_widgets.h"

namespace zelko {

QtOptionsDialog::QtOptionsDialog(QWidget* parent, const RunValues& current, FormDialogs& dialogs)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      form_(*this, current) {
  setObjectName("OptionsDialog");
  setWindowTitle(QString::fromStdString(OptionsCaption()));
  setFixedSize(kOptionsWidth, kOptionsHeight);
  setFont(WindowFont());
  controls_ = BuildLayout(kOptionsLayout, this);
  // The cast is unchecked: the control must be a button in the layout table.
  auto button = [this](OptionsControl control) {
    return static_cast<QPushButton*>(Widget(control));
  };
  button(OptionsControl::kOk)->setDefault(true);
  connect(button(OptionsControl::kOk), &QPushButton::clicked, this, [this] {
    // With values that don't pass, result_ is empty and the dialog stays open.
    result_ = form_.Accept();
    if (result_) accept();
  });
  // Leaves result_ as it is, so a cancelled dialog has no values to return.
  connect(button(OptionsControl::kCancel), &QPushButton::clicked, this, &QDialog::reject);
  for (const OptionsSpec& c : kOptionsLayout)
    if (c.kind == ControlKind::kButton && c.control != OptionsControl::kOk &&
        c.control != OptionsControl::kCancel)
      connect(button(c.control), &QPushButton::clicked, this,
              [this, control = c.control] { form_.Browse(control); });
  // clicked, unlike toggled, is not emitted by setChecked, so SetChecked does not lead back into
  // AreaTableClick.
  connect(static_cast<QCheckBox*>(Widget(OptionsControl::kAreaTable)), &QCheckBox::clicked, this,
          [this] { form_.AreaTableClick(); });
  // Must follow BuildLayout: until then Widget returns null pointers, which the overrides would
  // dereference.
  form_.Create();
}

QWidget* QtOptionsDialog::Widget(OptionsControl control) const {
  for (size_t i = 0; i < kOptionsControls; ++i)
    if (kOptionsLayout[i].control == control) return controls_[i];
  return nullptr;
}

std::string QtOptionsDialog::Text(OptionsControl edit) const {
  return static_cast<QLineEdit*>(Widget(edit))->text().toStdString();
}
void QtOptionsDialog::SetText(OptionsControl edit, const std::string& utf8) {
  static_cast<QLineEdit*>(Widget(edit))->setText(QString::fromStdString(utf8));
}
bool QtOptionsDialog::Checked(OptionsControl box) const {
  return static_cast<QCheckBox*>(Widget(box))->isChecked();
}
void QtOptionsDialog::SetChecked(OptionsControl box, bool checked) {
  static_cast<QCheckBox*>(Widget(box))->setChecked(checked);
}
int QtOptionsDialog::Choice(OptionsControl list) const {
  // -1 when no entry is selected.
  return static_cast<QComboBox*>(Widget(list))->currentIndex();
}
void QtOptionsDialog::SetChoice(OptionsControl list, int index) {
  static_cast<QComboBox*>(Widget(list))->setCurrentIndex(index);
}
void QtOptionsDialog::Enable(OptionsControl control, bool enabled) {
  Widget(control)->setEnabled(enabled);
}
std::optional<std::string> QtOptionsDialog::BrowseOpen(const std::string& filter,
                                                       const std::string& folder) {
  auto chosen = dialogs_.Open(this, QString::fromStdString(filter), QString::fromStdString(folder));
  // Cancelling is passed on as nullopt, distinct from any chosen name.
  if (!chosen) return std::nullopt;
  return chosen->toStdString();
}
std::optional<std::string> QtOptionsDialog::BrowseSave(const std::string& filter,
                                                       const std::string& folder) {
  auto chosen = dialogs_.Save(this, QString::fromStdString(filter), QString::fromStdString(folder));
  if (!chosen) return std::nullopt;
  return chosen->toStdString();
}
void QtOptionsDialog::ShowError(const std::string& utf8) {
  dialogs_.Error(this, QString::fromStdString(utf8));
}

}  // namespace zelko
