// The Qt widgets of a layout table (app/layout_entry.h): the main window and the options dialog
// are built alike, in the window's font, labels fitted to their rows, focus in the table's order.
#pragma once

#include <QFont>
#include <QWidget>
#include <array>
#include <cstddef>

#include "app/layout_entry.h"

namespace zelko {

// The window's font: the one it was designed with where installed, else a Japanese sans font.
QFont WindowFont();

// One control of a layout entry's kind and caption, in `parent`.
QWidget* MakeControl(ControlKind kind, const char* caption, QWidget* parent);

// Each label of `parent` takes at most the height up to the next control under it; a label
// beside its field sits level with it, whatever the height of the font standing in.
void FitLabelsToRows(QWidget* parent);

// Builds every entry of `layout` in `window`, by index.
template <class Control, size_t N>
std::array<QWidget*, N> BuildLayout(const LayoutEntry<Control> (&layout)[N], QWidget* window) {
  std::array<QWidget*, N> made{};
  for (size_t i = 0; i < N; ++i) {
    const LayoutEntry<Control>& c = layout[i];
    QWidget* parent = c.parent < 0 ? window : made[static_cast<size_t>(c.parent)];
    QWidget* w = MakeControl(c.kind, c.caption, parent);
    w->setObjectName(c.name);
    if (c.kind == ControlKind::kLabel)
      w->move(c.x, c.y);  // sized to its caption
    else
      w->setGeometry(c.x, c.y, c.w, c.h);
    made[i] = w;
  }
  FitLabelsToRows(window);
  for (size_t i = 0; i < N; ++i)
    if (layout[i].kind == ControlKind::kGroup) FitLabelsToRows(made[i]);
  // Focus order: the layout's, group boxes entered where they stand.
  QWidget* previous = nullptr;
  for (size_t i = 0; i < N; ++i) {
    if (layout[i].control == Control::kCount) continue;  // takes no focus
    if (previous != nullptr) QWidget::setTabOrder(previous, made[i]);
    previous = made[i];
  }
  return made;
}

}  // namespace zelko
