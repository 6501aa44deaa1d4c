/*
 * Chooses the window's font, makes the widget for each kind of control and settles labels among
 * their neighbours. BuildLayout calls MakeControl entry by entry, places the results, then calls
 * FitLabelsToRows for the window and for each group box, as that function sees direct children
 * only. The window's font has to be set before this, because labels are measured with it.
 */
#include "window/layout_widgets.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <string_view>

#include "window/row_label.h"

namespace zelko {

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
  // None of the preferred families is installed: take the first that supports Japanese, and
  // failing that the application's own family.
  if (family.isEmpty()) {
    QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (!japanese.isEmpty()) family = japanese.first();
  }
  QFont font(family.isEmpty() ? QApplication::font().family() : family);
  // Pixels, not points, since the layout's positions and sizes are in pixels too and must not
  // drift apart with the screen's resolution.
  font.setPixelSize(12);
  return font;
}

QWidget* MakeControl(ControlKind kind, const char* caption, QWidget* parent) {
  const QString text = QString::fromUtf8(caption);
  switch (kind) {
    case ControlKind::kGroup:
      return new QGroupBox(text, parent);
    case ControlKind::kLabel:
      return new RowLabel(text, parent);
    case ControlKind::kEdit:
      return new QLineEdit(parent);
    case ControlKind::kButton: {
      auto* b = new QPushButton(text, parent);
      // In a QDialog buttons are auto-default, and Enter could then press whichever has the focus
      // in place of the one chosen with setDefault.
      b->setAutoDefault(false);
      return b;
    }
    case ControlKind::kCheck:
      return new QCheckBox(text, parent);
    case ControlKind::kChoice: {
      auto* list = new QComboBox(parent);
      ForEachChoice(caption, [list](std::string_view choice) {
        // A string_view need not end in a zero byte, so its length is passed along.
        list->addItem(QString::fromUtf8(choice.data(), static_cast<qsizetype>(choice.size())));
      });
      return list;
    }
  }
  return nullptr;
}

void FitLabelsToRows(QWidget* parent) {
  const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (RowLabel* label : parent->findChildren<RowLabel*>(Qt::FindDirectChildrenOnly)) {
    // Starts from the height the label would like and cuts it at the nearest control that begins
    // lower and overlaps it sideways. A label at y 20 that wants 18 pixels, with an edit at y 34
    // under it, gets 14.
    QRect want(label->pos(), label->sizeHint());
    int room = want.height();
    for (const QWidget* other : siblings) {
      if (other == label || qobject_cast<const QLabel*>(other)) continue;
      QRect r = other->geometry();
      bool under = r.top() > want.top() && r.left() <= want.right() && r.right() >= want.left();
      if (under) room = std::min(room, r.top() - want.top());
    }
    label->FitToRow(room);
    // Read again, because FitToRow has just changed the size. The label is then centred on the
    // field: 12 pixels high beside a field at y 30 with height 20, it moves to 30 + 4 = 34.
    const QRect l = label->geometry();
    const QWidget* field = nullptr;  // the nearest field to its right, on its row
    for (const QWidget* other : siblings) {
      QRect r = other->geometry();
      const bool is_field = qobject_cast<const QLineEdit*>(other) != nullptr ||
                            qobject_cast<const QComboBox*>(other) != nullptr;
      bool beside = is_field && r.left() > l.right() && r.top() <= l.bottom() &&
                    r.bottom() >= l.top();
      if (beside && (field == nullptr || r.left() < field->x())) field = other;
    }
    if (field != nullptr) label->move(l.left(), field->y() + (field->height() - l.height()) / 2);
  }
}

}  // namespace zelko
