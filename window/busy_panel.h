// The busy panel pExec: teal, white caption, a raised inner and a lowered outer bevel.
#pragma once

#include <QWidget>

namespace zelko {

class BusyPanel : public QWidget {
 public:
  BusyPanel(const QString& caption, QWidget* parent);
  const QString& caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

}  // namespace zelko
