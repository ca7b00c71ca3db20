// The status bar of the main window: three text panels.
#pragma once

#include <QStatusBar>

class QLabel;

namespace gavrix {

// The status bar with three text panels: 105, 50 (centred text) and 50 pixels; the last one
// also takes the rest of the bar so that its longer notices can be read.
class StatusPanels : public QStatusBar {
  Q_OBJECT

 public:
  static constexpr int kPanelCount = 3;
  explicit StatusPanels(QWidget* parent = nullptr);

  void setPanelText(int panel, const QString& text);
  QString panelText(int panel) const;
  QLabel* panel(int panel) const;

 private:
  QLabel* panels_[kPanelCount];
};

}  // namespace gavrix
