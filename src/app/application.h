// Program start and end: the windows in their creation order and the message loop.
#pragma once

namespace gavrix {
// The application's name, icon and desktop entry, as the real program sets them.
void SetUpApplication();
// Tells the user and returns 1 when no display can be opened; otherwise runs the program.
int RunApplication(int argc, char** argv);
}  // namespace gavrix
