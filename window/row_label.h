// A label for the window's fixed rows: 12-pixel text in a row of 13 to 16 pixels. Fonts that
// stand in for the designed one have taller lines, mostly leading above the text; a plain label
// would either run into the control below or cut its text. This one draws the ink of its text
// centred in whatever height it is given.
#pragma once

#include <QLabel>

namespace zelko {

class RowLabel : public QLabel {
 public:
  RowLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

  // Its text's width (ink included) and at most `room` pixels of height.
  void FitToRow(int room);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zelko
