// Program entry: the application with its title, the desktop services, the
// program's windows and the message loop.
#include "app/application.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "widgets/icons_qt.h"
#include "app/platform/end_signals.h"
#include "app/program.h"
#include "app/settings_location.h"
#include "util/message_box_qt.h"

namespace gavrix {

namespace {

// The window system Qt will use: the -platform argument, else QT_QPA_PLATFORM.
std::string PlatformName(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0) return argv[i + 1];
  const char* env = std::getenv("QT_QPA_PLATFORM");
  return env ? env : "";
}

// False only when the program would use X and no X server answers; other window
// systems (Wayland, offscreen) are left to Qt.
bool DisplayReachable(const std::string& platform) {
  const bool wayland = std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY");
  const bool x11 = platform.rfind("xcb", 0) == 0 || (platform.empty() && !wayland);
  if (!x11) return true;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const bool ok = xcb_connection_has_error(c) == 0;
  xcb_disconnect(c);
  return ok;
}

}  // namespace

void SetUpApplication() {
  // Only the name: a display name would be appended to every window's title.
  QApplication::setApplicationName(kAppTitle);
  QApplication::setWindowIcon(AppIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("gavrix"));
}

int RunApplication(int argc, char** argv) {
  if (!DisplayReachable(PlatformName(argc, argv))) {
    std::fputs("gavrix: this program needs a graphical desktop (no display could be opened).\n"
               "gavrix-scan scans for servers without one.\n",
               stderr);
    return 1;
  }
  QApplication app(argc, argv);
  SetUpApplication();

  Program program(NativeDesktop(kAppTitle), {SettingsFilePath()});
  if (!program.started()) return 0;
  EndSignals endSignals;
  QObject::connect(&endSignals, &EndSignals::endRequested, &program, &Program::requestEnd);
  return program.exec();
}

}  // namespace gavrix
