// The drawings of the program's pictures: gavrix-icon writes them as the image files the
// program loads from its resources (src/widgets/icons) and as the installed icon.
#pragma once

#include <QImage>

namespace gavrix {

// Renders the program's icon at size x size pixels (also for the icon files of an installation).
QImage RenderAppIcon(int size);

// Renders server list icon `index` (0 to 22) at size x size pixels; out of range: transparent.
QImage RenderServerIcon(int index, int size);

// Renders tray image `index` (0: normal, 1: the blinking's second step) at size x size pixels.
QImage RenderTrayImage(int index, int size);

}  // namespace gavrix
