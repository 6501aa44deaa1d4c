/*
 * Sizes and draws a label by the ink of its text, not by the font's line height.
 */
#include "window/row_label.h"

#include <QPainter>
#include <algorithm>

namespace zelko {

void RowLabel::FitToRow(int room) {
  QFontMetrics metrics = fontMetrics();
  QRect ink = metrics.tightBoundingRect(text());
  // The last glyph's ink can reach past its advance.
  int width = std::max(metrics.horizontalAdvance(text()), ink.right() + 1);
  resize(width, std::min(room, metrics.height()));
}

void RowLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect ink = fontMetrics().tightBoundingRect(text());
  // ink.top() is negative, measured from the baseline: ink 11 high with top -9 in a label of 13
  // gives 1 + 9 = 10.
  int baseline = (height() - ink.height()) / 2 - ink.top();
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  painter.drawText(0, baseline, text());
}

}  // namespace zelko
