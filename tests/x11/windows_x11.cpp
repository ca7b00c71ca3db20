// Windows as the X server sees them: each title exactly as the program gives
// it, and the program's words when it is started without a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>

#include "app/about_box.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app/program.h"
#include "launch/join_dialogs_qt.h"
#include "settings/settings_dialog_qt.h"
#include "settings/temp_folder.h"
#include "support/fake_desktop_qt.h"
#include "support/scripted_boxes_qt.h"
#include "util/message_box_qt.h"
#include "x11/x_session.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

// The title of the window once the window manager has it, or what it held after the wait.
QString TitleSeen(XServer& x, QWidget* w, const QString& expected) {
  // Polls the window's _NET_WM_NAME until it equals `expected` or 3000 ms pass. The assignment
  // inside the predicate keeps the last title read, so on a timeout the caller still gets what the
  // window held and the failed EXPECT prints that title rather than an empty string.
  QString seen;
  PumpUntil([&] { return (seen = x.netWmName(w->winId())) == expected; }, 3000);
  return seen;
}

}  // namespace

TEST(X11Windows, EveryWindowAndBoxCarriesExactlyItsOwnTitle) {
  SetUpApplication();
  TempFolder folder;
  FakeDesktop fakes;
  // The program reads and writes its settings in the temporary folder's gavrix.ini, so the run
  // never touches a settings file outside that folder.
  Program program(fakes.make(), {QString::fromStdString(folder.file("gavrix.ini")), 0});
  ASSERT_TRUE(program.started());
  XServer x;
  struct Case {
    QWidget* window;
    QString title;
  } windows[] = {
      {program.main(), QStringLiteral("Gavrix_v1.99 beta")},
      {program.settings(), QStringLiteral("Settings")},
      {program.about(), QStringLiteral("Info")},
      {program.pass(), QStringLiteral("Password")},
  };
  // Each window is shown, its title is compared, and then it is hidden again. The main window is
  // the one exception: it stays shown because the boxes in the next loop are opened with it as
  // their parent.
  for (const Case& c : windows) {
    c.window->show();
    EXPECT_EQ(TitleSeen(x, c.window, c.title).toStdString(), c.title.toStdString());
    if (c.window != program.main()) c.window->hide();
  }
  // The real boxes, each read while it is open and then closed.
  struct BoxCase {
    QString title;
    std::function<void()> open;
  } boxes[] = {
      {QStringLiteral("Error"), [&] { Boxes().message(program.main(), QStringLiteral("Error"), QStringLiteral("Bad address"), BoxIcon::Error); }},
      {QStringLiteral("Confirm"), [&] { Boxes().confirm(program.main(), QStringLiteral("Delete?")); }},
      {QStringLiteral("Gavrix_v1.99 beta"), [&] { ShowError(program.main(), std::runtime_error("Unable to write to x")); }},
  };
  for (const BoxCase& b : boxes) {
    QString seen;
    // The check is queued before open() runs. If open() does not return until its box is closed,
    // only a callback run from the event loop can find the box, read its title and close it.
    QTimer::singleShot(0, [&] {
      QWidget* box = nullptr;
      PumpUntil([&] { return (box = QApplication::activeModalWidget()) != nullptr; }, 3000);
      // When no modal widget appears within 3000 ms, `seen` stays empty and the EXPECT below fails
      // with an empty title.
      if (!box) return;
      seen = TitleSeen(x, box, b.title);
      // Only a QDialog is closed here, with done(0). Any other modal widget is left open.
      if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->done(0);
    });
    b.open();
    EXPECT_EQ(seen.toStdString(), b.title.toStdString());
  }
}

TEST(X11Windows, WithoutADisplayTheProgramSaysWhatItNeedsAndEnds) {
  // Two runs. The empty string leaves QT_QPA_PLATFORM unset so Qt chooses its default platform,
  // and "xcb" forces the X plugin. `*platform` is false only for the empty string.
  for (const char* platform : {"", "xcb"}) {
    SCOPED_TRACE(platform);
    ProgramCopy copy("");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With DISPLAY and WAYLAND_DISPLAY both removed, neither an X server nor a Wayland compositor
    // can be found through the environment.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (*platform) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    // The constructor sets ForwardedChannels, which sends the child's output to the test's own
    // terminal and leaves nothing for readAllStandardError to return. Separate channels keep
    // stderr readable here.
    copy.process().setProcessChannelMode(QProcess::SeparateChannels);
    copy.startWith(env);
    ASSERT_TRUE(copy.process().waitForFinished(10000));
    const QString err = QString::fromUtf8(copy.process().readAllStandardError());
    EXPECT_EQ(copy.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.process().exitCode(), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("graphical desktop"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("gavrix-scan"))) << err.toStdString();
    EXPECT_FALSE(copy.iniExists());
  }
}
