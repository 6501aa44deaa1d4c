/*
 * Draws a teal panel with a double bevel, a centred caption and, once SetProgress has been given
 * some text, a smaller line beneath it. SetProgress only stores the text and asks for a repaint.
 */
#include "window/busy_panel.h"

#include <QPainter>

namespace zelko {

BusyPanel::BusyPanel(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
  QFont f = font();
  // Set in pixels because paintEvent calculates with pixelSize(), which is -1 for a font sized in
  // points.
  f.setPixelSize(37);
  setFont(f);
}

void BusyPanel::SetProgress(const QString& progress) {
  if (progress == progress_) return;
  progress_ = progress;
  update();
}

void BusyPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor teal(0, 128, 128);
  p.fillRect(rect(), teal);
  QRect r = rect().adjusted(0, 0, -1, -1);
  auto bevel = [&](QRect box, QColor top_left, QColor bottom_right) {
    p.setPen(top_left);
    p.drawLine(box.topLeft(), box.topRight());
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.setPen(bottom_right);
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomRight());
  };
  bevel(r, palette().color(QPalette::Dark), palette().color(QPalette::Light));  // lowered, outside
  bevel(r.adjusted(1, 1, -1, -1), palette().color(QPalette::Light),
        palette().color(QPalette::Dark));  // raised, inside
  p.setPen(Qt::white);
  p.drawText(rect(), Qt::AlignCenter, caption_);
  if (progress_.isEmpty()) return;
  // Only the painter gets this smaller copy. font() stays at 37 pixels, and the offset below
  // counts on it: in a panel 200 high the line starts at 100 + 18 + 8 = 126.
  QFont small = font();
  small.setPixelSize(16);
  p.setFont(small);
  // Below the caption, clear of it.
  QRect below = rect().adjusted(0, rect().height() / 2 + font().pixelSize() / 2 + 8, 0, 0);
  p.drawText(below, Qt::AlignHCenter | Qt::AlignTop, progress_);
}

}  // namespace zelko
