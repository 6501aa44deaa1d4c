// The busy panel pExec: teal, white caption, a raised inner and a lowered outer bevel; under the
// caption, how far the run has come.
#pragma once

#include <QWidget>

namespace zelko {

class BusyPanel : public QWidget {
 public:
  BusyPanel(const QString& caption, QWidget* parent);
  const QString& caption() const { return caption_; }
  const QString& progress() const { return progress_; }
  void SetProgress(const QString& progress);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  QString progress_;
};

}  // namespace zelko
