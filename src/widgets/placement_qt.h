// Where the program's windows open: inside the screen's free area, shrunk to fit it.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace gavrix {

// Places a window in the middle of its screen's free area, at its current
// size or smaller: a window larger than the free area is shrunk to fit.
void CentreOnScreen(QWidget* window);

// The geometry of a window whose frame adds `frame` around `client` so that
// the whole frame lies inside `available`: the client shrunk by what does not
// fit, then moved in by the least distance.
QRect FitInside(const QRect& client, const QMargins& frame, const QRect& available);

// Keeps every top-level window inside its screen's free area whenever it is
// shown (dialogs, boxes and menus included). Installed once; later calls do nothing.
void KeepWindowsOnScreen();

// The frame moved as little as it takes to lie inside the area; a frame larger than the
// area is cut to the area's size first.
QRect InsideArea(QRect frame, const QRect& area);

// Places a window with its top-left corner at a stored point, kept inside the primary
// screen's free area (and made smaller if it does not fit). A point with a coordinate
// below 0 means none is stored: the window is centred.
void PlaceOnScreen(QWidget* window, QPoint stored);

}  // namespace gavrix
