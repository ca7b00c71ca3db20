// Where the program's windows open.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace gavrix {

// Places a window in the middle of the primary screen's free area, at its
// current size.
void CentreOnScreen(QWidget* window);

// The frame moved as little as it takes to lie inside the area; a frame larger than the
// area is cut to the area's size first.
QRect InsideArea(QRect frame, const QRect& area);

// Places a window with its top-left corner at a stored point, kept inside the primary
// screen's free area (and made smaller if it does not fit). A point with a coordinate
// below 0 means none is stored: the window is centred.
void PlaceOnScreen(QWidget* window, QPoint stored);

}  // namespace gavrix
