// The status bar of the main window: three text panels.
#include "widgets/status_panels_qt.h"

#include <QLabel>

namespace gavrix {

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
  static constexpr int kWidth[kPanelCount] = {105, 50, 50};
  for (int i = 0; i < kPanelCount; ++i) {
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(2, 0, 2, 0);
    label->setTextFormat(Qt::PlainText);
    if (i == 1) label->setAlignment(Qt::AlignCenter);
    if (i < kPanelCount - 1)
      label->setFixedWidth(kWidth[i]);
    else
      label->setMinimumWidth(kWidth[i]);
    // Only the panel's own width limits what it shows, never the text.
    label->setSizePolicy(i < kPanelCount - 1 ? QSizePolicy::Fixed : QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(label, i == kPanelCount - 1 ? 1 : 0);
    panels_[i] = label;
  }
}

void StatusPanels::setPanelText(int panel, const QString& text) {
  if (panel >= 0 && panel < kPanelCount) panels_[panel]->setText(text);
}

QString StatusPanels::panelText(int panel) const {
  return panel >= 0 && panel < kPanelCount ? panels_[panel]->text() : QString();
}

QLabel* StatusPanels::panel(int panel) const { return panel >= 0 && panel < kPanelCount ? panels_[panel] : nullptr; }

}  // namespace gavrix
