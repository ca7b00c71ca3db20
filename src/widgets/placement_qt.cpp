// Window placement on the screen.
#include "widgets/placement_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace gavrix {

void CentreOnScreen(QWidget* window) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

QRect InsideArea(QRect frame, const QRect& area) {
  frame.setWidth(std::min(frame.width(), area.width()));
  frame.setHeight(std::min(frame.height(), area.height()));
  frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
  frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
  return frame;
}

void PlaceOnScreen(QWidget* window, QPoint stored) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  if (stored.x() < 0 || stored.y() < 0) {
    CentreOnScreen(window);
    return;
  }
  const QRect frame = window->frameGeometry();
  const QRect inside = InsideArea(QRect(stored, frame.size()), screen->availableGeometry());
  // The frame's border stays as it is; the window's own area gives up what does not fit.
  if (inside.size() != frame.size()) window->resize(window->size() - (frame.size() - inside.size()));
  window->move(inside.topLeft());
}

}  // namespace gavrix
