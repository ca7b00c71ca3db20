// Window placement on the screen.
#include "widgets/placement_qt.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include <algorithm>

namespace gavrix {

namespace {

QScreen* ScreenOf(const QWidget* window) {
  QScreen* screen = window->screen();
  return screen ? screen : QGuiApplication::primaryScreen();
}

// The decoration around the client area; none is known before the first show.
QMargins FrameOf(const QWidget* window) {
  const QRect frame = window->frameGeometry(), client = window->geometry();
  return {std::max(0, client.left() - frame.left()), std::max(0, client.top() - frame.top()),
          std::max(0, frame.right() - client.right()), std::max(0, frame.bottom() - client.bottom())};
}

// Moves and shrinks the window to `client`, lowering its minimum size where needed.
void Apply(QWidget* window, const QRect& client) {
  if (client.size() != window->size()) {
    const QSize min = window->minimumSize();
    window->setMinimumSize(std::min(min.width(), client.width()), std::min(min.height(), client.height()));
    window->resize(client.size());
  }
  // move() places the frame's corner.
  const QMargins frame = FrameOf(window);
  if (client.topLeft() != window->geometry().topLeft()) window->move(client.topLeft() - QPoint(frame.left(), frame.top()));
}

class OnScreenFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    // Menus and tool tips are placed by the toolkit, which keeps them on the screen already.
    const Qt::WindowType type = w->windowType();
    if (!w->isWindow() || type == Qt::Popup || type == Qt::ToolTip) return false;
    QScreen* screen = ScreenOf(w);
    if (!screen) return false;
    const QRect fitted = FitInside(w->geometry(), FrameOf(w), screen->availableGeometry());
    if (fitted != w->geometry()) Apply(w, fitted);
    return false;
  }
};

}  // namespace

QRect FitInside(const QRect& client, const QMargins& frame, const QRect& available) {
  const QSize room(std::max(1, available.width() - frame.left() - frame.right()),
                   std::max(1, available.height() - frame.top() - frame.bottom()));
  QRect r(client.topLeft(), client.size().boundedTo(room));
  const QRect inner = available.marginsRemoved(frame);
  if (r.right() > inner.right()) r.moveRight(inner.right());
  if (r.bottom() > inner.bottom()) r.moveBottom(inner.bottom());
  if (r.left() < inner.left()) r.moveLeft(inner.left());
  if (r.top() < inner.top()) r.moveTop(inner.top());
  return r;
}

void CentreOnScreen(QWidget* window) {
  QScreen* screen = ScreenOf(window);
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const QMargins frame = FrameOf(window);
  QRect client = FitInside(window->geometry(), frame, available);
  client.moveCenter(available.center() + QPoint(frame.left() - frame.right(), frame.top() - frame.bottom()) / 2);
  Apply(window, FitInside(client, frame, available));
}

void KeepWindowsOnScreen() {
  static QPointer<OnScreenFilter> filter;
  if (filter || !qApp) return;
  filter = new OnScreenFilter(qApp);
  qApp->installEventFilter(filter);
}

QRect InsideArea(QRect frame, const QRect& area) { return FitInside(frame, QMargins(), area); }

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
