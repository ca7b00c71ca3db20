// The program as a whole on the real widgets with fake desktop services:
// start order and single copy, hotkey registration, showing and hiding by
// hotkey, tray, menu and minimising, closing during a scan, the end through a
// signal with the settings saved, the about box, and the settings file's folder.
#include "app/program.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <cstdlib>
#include <functional>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/platform/end_signals.h"
#include "app/platform/system_tray.h"
#include "app/settings_location.h"
#include "settings/settings_dialog_qt.h"
#include "settings/temp_folder.h"
#include "support/fake_desktop_qt.h"
#include "support/scripted_boxes_qt.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

// Turns a UTF-8 literal into a QString, so expected texts can be compared with what the widgets
// and boxes hold.
QString L(const char* text) { return QString::fromUtf8(text); }

// A program on a settings file in a temporary folder, on a free UDP port, with fake desktop services.
struct Started {
  // An empty text writes no file, so the program starts with no settings file at all; the
  // second-copy test relies on this to show that nothing is written. The fake copy lock is set
  // after make() and before the Program is built, because construction is when the program checks
  // for another copy.
  explicit Started(const std::string& ini = "[Settings]\nBroadcast=0\n", bool otherCopy = false) {
    if (!ini.empty()) WriteFile(folder.file("gavrix.ini"), ini);
    Desktop d = fakes.make();
    fakes.copy->running = otherCopy;
    program = std::make_unique<Program>(std::move(d), Program::Options{iniPath(), 0});
  }
  QString iniPath() const { return QString::fromStdString(folder.file("gavrix.ini")); }
  // Reads the file as it is on disk now; after program.reset() it holds what the program saved at
  // its end.
  std::string saved() const { return ReadFile(folder.file("gavrix.ini")); }
  // Valid only when the program started, because a second copy creates no main window.
  TForm1& main() { return *program->main(); }

  // Members are destroyed in reverse order, so the program goes first. Its end-of-run save then
  // lands in a folder that still exists, through fakes that are still alive, and the boxes still
  // record anything shown at the end.
  ScriptedBoxes boxes;
  TempFolder folder;
  FakeDesktop fakes;
  std::unique_ptr<Program> program;
};

}  // namespace

TEST(Program, StartsEachWindowOnceAndSavesTheSettingsAtTheEnd) {
  Started run("[Settings]\nBroadcast=0\nWidth=720\nHeight=400\n[Password]\nLastPass=secret\nShowPass=1\n");
  ASSERT_TRUE(run.program->started());
  TForm1& main = run.main();
  EXPECT_EQ(main.windowTitle(), L("Gavrix_v1.99 beta"));
  // Width and Height come from the file, so the main window's size proves the settings were loaded
  // before the window was sized.
  EXPECT_EQ(main.size(), QSize(720, 400));  // the settings dialog's load reached the main window
  EXPECT_EQ(main.settingsDialog, run.program->settings());
  EXPECT_EQ(main.aboutBox, run.program->about());
  // Exactly one hotkey, identifier 1, Alt+Shift+S; the show/hide test later presses identifier 1.
  ASSERT_EQ(run.fakes.hotkey->registered.size(), 1u);
  EXPECT_EQ(run.fakes.hotkey->registered[0].id, 1);
  EXPECT_EQ(run.fakes.hotkey->registered[0].modifiers, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(run.fakes.hotkey->registered[0].key, Qt::Key_S);
  EXPECT_EQ(run.fakes.taskbar->hidden, std::vector<QWidget*>{&main});
  EXPECT_EQ(run.fakes.traysMade, 1);
  EXPECT_EQ(run.fakes.trayMenu, main.ui.PMTray);
  EXPECT_EQ(&main.join.tray(), run.fakes.tray);  // auto-connect cycles the program's tray icon
  ASSERT_NE(run.program->pass(), nullptr);
  ASSERT_NE(run.program->autoDialog(), nullptr);
  EXPECT_TRUE(run.boxes.shown.empty());

  // Changed after the start, so finding 750x420 in the file proves it was saved at the end and not
  // copied from the start.
  main.resize(750, 420);
  run.program.reset();
  EXPECT_EQ(run.fakes.unregistered, std::vector<int>{1});
  const std::string saved = ReadFile(run.folder.file("gavrix.ini"));
  EXPECT_NE(saved.find("Width=750"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Height=420"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Broadcast=0"), std::string::npos) << saved;
  // The password dialog's section, written before the exit save, is kept by it.
  EXPECT_NE(saved.find("LastPass=secret"), std::string::npos) << saved;
}

TEST(Program, SecondCopyCreatesNothingAndWritesNothing) {
  // Counted before the program exists, so any window the second copy made would raise the count.
  const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
  Started run("", /*otherCopy=*/true);
  EXPECT_FALSE(run.program->started());
  EXPECT_EQ(run.fakes.copy->checks, 1);
  EXPECT_EQ(run.fakes.traysMade, 0);
  EXPECT_TRUE(run.fakes.hotkey->registered.empty());
  EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);
  EXPECT_EQ(run.program->exec(), 0);
  run.program.reset();
  // No file existed before (empty ini) and none exists after destruction, so the second copy saved
  // nothing on its way out.
  EXPECT_FALSE(QFileInfo::exists(run.iniPath()));
  EXPECT_TRUE(run.boxes.shown.empty());
}

TEST(Program, HotkeyTakenElsewhereIsReportedAndTheProgramRunsOn) {
  struct Case {
    bool present, free;
    int boxes;
  } cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
  for (const Case& c : cases) {
    ScriptedBoxes boxes;
    TempFolder folder;
    FakeDesktop fakes;
    Desktop d = fakes.make();
    fakes.hotkey->present = c.present;
    fakes.hotkey->free = c.free;
    Program program(std::move(d), {QString::fromStdString(folder.file("gavrix.ini")), 0});
    EXPECT_TRUE(program.started());
    ASSERT_EQ(static_cast<int>(boxes.shown.size()), c.boxes) << c.present << c.free;
    if (c.boxes) {
      EXPECT_EQ(boxes.shown[0].text, L("Unable to assign Alt-Ctrl-S as hotkey."));
      EXPECT_EQ(boxes.shown[0].title, L("Gavrix_v1.99 beta"));
    }
    // Nothing registered, nothing to unregister at the end.
    const bool registered = c.present && c.free;
    EXPECT_EQ(fakes.hotkey->registered.size(), registered ? 1u : 0u);
  }
}

TEST(Program, HotkeyTrayMenusAndLaterCopiesShowAndHideTheWindow) {
  // FavAutoScan with an interval makes TimerFav run while the window is shown, so the timer shows
  // whether hiding really paused the work.
  Started run("[Settings]\nBroadcast=0\nFavAutoScan=1\nUpdInterval=60\n");
  TForm1& main = run.main();
  main.show();
  ASSERT_TRUE(main.isVisible());
  EXPECT_TRUE(main.ui.TimerFav->isActive());

  emit run.fakes.hotkey->pressed(1);
  EXPECT_FALSE(main.isVisible());
  EXPECT_FALSE(main.ui.TimerFav->isActive());  // the favourites auto-scan runs only while shown
  // Only identifier 1 toggles the window; other identifiers are ignored.
  emit run.fakes.hotkey->pressed(2);           // another identifier
  EXPECT_FALSE(main.isVisible());
  emit run.fakes.hotkey->pressed(1);
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(main.ui.TimerFav->isActive());

  emit run.fakes.tray->doubleClicked();
  EXPECT_FALSE(main.isVisible());
  emit run.fakes.tray->doubleClicked();
  EXPECT_TRUE(main.isVisible());

  // Hide from the main window's menu, then the tray's show request brings it back. A second
  // request leaves it shown instead of toggling it.
  main.ui.Hide1->trigger();
  EXPECT_FALSE(main.isVisible());
  emit run.fakes.tray->showRequested();
  EXPECT_TRUE(main.isVisible());
  emit run.fakes.tray->showRequested();  // shows, never toggles
  EXPECT_TRUE(main.isVisible());

  main.hide();
  emit run.fakes.copy->showRequested();  // a later copy asked for the window
  EXPECT_TRUE(main.isVisible());
}

TEST(Program, MinimisingHidesTheWindowAndTheNextShowingIsNormal) {
  Started run;
  TForm1& main = run.main();
  main.show();
  main.setWindowState(Qt::WindowMinimized);
  // Hiding after minimising happens through the event loop, not inside setWindowState, so the test
  // pumps until the window disappears.
  ASSERT_TRUE(PumpUntil([&] { return !main.isVisible(); }));
  emit run.fakes.hotkey->pressed(1);
  EXPECT_TRUE(main.isVisible());
  // A show by hotkey after minimising restores the normal state instead of a minimised window.
  EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);
}

TEST(Program, ExitDuringAScanStopsItAndTheNextExitEnds) {
  // Delay=0 and one checked range of 250 addresses give a scan that goes through many pump calls,
  // so the hook below gets a chance to run while scanningFlag is set.
  Started run("[Settings]\nBroadcast=0\nDelay=0\n[Ranges]\nRanges=1\nChecked=1\nRangeFrom0=127.1.1.1\nRangeTo0=127.1.1.250\n");
  TForm1& main = run.main();
  main.show();
  bool exitedDuringScan = false, shownAfterFirstExit = false;
  // The original pump is copied before it is replaced. The hook calls this copy; calling
  // main.session.pump would call the hook itself again.
  const auto pump = main.session.pump;
  main.session.pump = [&] {
    if (!exitedDuringScan && main.scan.scanningFlag) {
      exitedDuringScan = true;
      main.ui.Exit1->trigger();
      // Recorded right after the first Exit: during a scan, Exit only stops the scan and leaves
      // the window open.
      shownAfterFirstExit = main.isVisible();
    }
    pump();
  };
  // The click returns only after the scan has stopped, since scanningFlag is already false when
  // the checks run.
  main.ui.SBScanAll->click();
  EXPECT_TRUE(exitedDuringScan);
  EXPECT_TRUE(shownAfterFirstExit);
  EXPECT_TRUE(main.scan.stopFlag);
  EXPECT_FALSE(main.scan.scanningFlag);
  // This is the exact status panel text, spelling included, so the comparison must match it
  // character for character.
  EXPECT_EQ(main.ui.SBar->panelText(0), L(" Scan stoped."));
  // No scan is running now, so this Exit closes the window.
  main.ui.Exit1->trigger();
  EXPECT_FALSE(main.isVisible());
}

TEST(Program, EndSignalStopsAScanClosesTheWindowAndTheSettingsAreSaved) {
  Started run("[Settings]\nBroadcast=0\nDelay=0\nWidth=730\n[Ranges]\nRanges=1\nChecked=1\nRangeFrom0=127.1.2.1\nRangeTo0=127.1.2.250\n");
  EndSignals endSignals;
  // EndSignals turns the signal into endRequested; the test connects it to requestEnd itself, as
  // the program's own run would.
  QObject::connect(&endSignals, &EndSignals::endRequested, run.program.get(), &Program::requestEnd);
  TForm1& main = run.main();
  main.show();
  bool raised = false;
  const auto pump = main.session.pump;
  main.session.pump = [&] {
    if (!raised && main.scan.scanningFlag) {
      raised = true;
      ::raise(SIGTERM);  // handled on the event loop, not here
    }
    pump();
  };
  main.ui.SBScanAll->click();
  EXPECT_TRUE(raised);
  // The stop flag is already set when the click returns, so the end request reached the program
  // while the scan was still pumping.
  EXPECT_TRUE(main.scan.stopFlag);
  // Closing the window follows later on the event loop, so the test pumps until it is hidden.
  ASSERT_TRUE(PumpUntil([&] { return !main.isVisible(); }));
  run.program.reset();
  // The end save keeps values from the file that were never changed (Width=730, Delay=0).
  EXPECT_NE(run.saved().find("Width=730"), std::string::npos);
  EXPECT_NE(run.saved().find("Delay=0"), std::string::npos);
}

TEST(Program, AboutBoxTextsSizesAndTheLink) {
  Started run("[Settings]\nBroadcast=0\nTrans=1\nTransLevel=200\n");
  TFormAbout& about = *run.program->about();
  EXPECT_EQ(about.windowTitle(), L("Info"));
  // Equal minimum and maximum sizes make the box fixed at 298x228.
  EXPECT_EQ(about.size(), QSize(298, 228));
  EXPECT_EQ(about.minimumSize(), about.maximumSize());
  EXPECT_FALSE(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  QStringList texts;
  // Only labels with text are collected, so the image label and empty labels do not count.
  for (QLabel* l : about.findChildren<QLabel*>())
    if (!l->text().isEmpty()) texts << l->text();
  for (const char* t : {"Gavrix", "version 1.99 beta", "Fast search Valve multiplayer servers", "Supported games:",
                        "Half-Life, CS1.5,  CS 1.6,  CS:Source", "Half-life 2,  Condition-Zero",
                        "Day Of Defeat, Team Fortress", "Home page:"})
    EXPECT_TRUE(texts.contains(L(t))) << t;
  EXPECT_EQ(about.Image1->pixmap().size(), QSize(32, 32));
  const QFont name = about.Label1->font();
  EXPECT_TRUE(name.bold() && name.italic());
  EXPECT_EQ(about.Label1->palette().color(QPalette::WindowText), QColor(Qt::blue));

  // Shown from the menu, it takes the transparency settings.
  run.main().ui.About2->trigger();
  EXPECT_TRUE(about.isVisible());
  // TransLevel is on a 0–255 scale: 200 becomes an opacity of 200/255, about 0.784, and 0.784*255
  // rounds back to 200.
  EXPECT_EQ(qRound(about.windowOpacity() * 255), 200);

  QLabel* link = about.Label10;
  auto color = [&] { return link->palette().color(QPalette::WindowText); };
  EXPECT_EQ(link->text(), kHomePage.toString());
  EXPECT_EQ(color(), QColor(0, 0, 255));
  QTest::mouseMove(link, QPoint(3, 3));
  EXPECT_TRUE(link->font().underline());
  // Pressing turns the link red but opens nothing; the page opens only on release, which then
  // turns the link purple.
  QTest::mousePress(link, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(color(), QColor(255, 0, 0));
  EXPECT_TRUE(run.fakes.web->opened.empty());
  QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(color(), QColor(128, 0, 128));
  EXPECT_EQ(run.fakes.web->opened, std::vector<QUrl>{kHomePage});
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(link, &leave);
  EXPECT_FALSE(link->font().underline());
  EXPECT_EQ(color(), QColor(128, 0, 128));  // a used link stays purple

  // The Homepage menu entry opens the same page through the same web service, so the count becomes
  // 2.
  run.main().ui.Homepage1->trigger();
  EXPECT_EQ(run.fakes.web->opened.size(), 2u);
}

TEST(SystemTray, HintMenuDoubleClickAndCycling) {
  QMenu menu;
  QAction* show = menu.addAction(L("Show  (Shift+Alt+S)"));
  QAction* exit = menu.addAction(L("Exit"));
  SystemTray tray(&menu);
  // The checks go through the Tray base, because the program only knows the tray by that type.
  Tray& asTray = tray;
  EXPECT_EQ(tray.icon().toolTip(), L("Gavrix"));
  EXPECT_EQ(tray.icon().contextMenu(), &menu);
  EXPECT_TRUE(tray.icon().isVisible());
  int shows = 0, exits = 0, doubles = 0;
  QObject::connect(&asTray, &Tray::showRequested, [&] { ++shows; });
  QObject::connect(&asTray, &Tray::exitRequested, [&] { ++exits; });
  QObject::connect(&asTray, &Tray::doubleClicked, [&] { ++doubles; });
  show->trigger();
  exit->trigger();
  emit tray.icon().activated(QSystemTrayIcon::DoubleClick);
  emit tray.icon().activated(QSystemTrayIcon::Trigger);  // a single click does nothing
  EXPECT_EQ(std::tuple(shows, exits, doubles), std::tuple(1, 1, 1));

  EXPECT_FALSE(asTray.cycling());
  EXPECT_EQ(tray.imageIndex(), 0);
  // A 20 ms cycle keeps the alternation quick; each PumpUntil waits for the next change of image.
  tray.setCycleInterval(20);
  asTray.setCycling(true);
  EXPECT_TRUE(asTray.cycling());
  ASSERT_TRUE(PumpUntil([&] { return tray.imageIndex() == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return tray.imageIndex() == 0; }));
  ASSERT_TRUE(PumpUntil([&] { return tray.imageIndex() == 1; }));
  asTray.setCycling(false);
  EXPECT_FALSE(asTray.cycling());
  // Stopping the cycle always returns to image 0, even if it stopped while image 1 was showing.
  EXPECT_EQ(tray.imageIndex(), 0);  // back to the normal icon
}

TEST(SettingsLocation, PortableCopyBesideTheExecutableInstalledCopyInTheConfigFolder) {
  TempFolder exe;
  const QString folder = QFileInfo(QString::fromStdString(exe.file("x"))).absolutePath();
  const QString beside = QDir(folder).filePath(L("gavrix.ini"));
  // With the flag true, the file sits beside the executable; with it false, it goes under the
  // config folder in a gavrix subfolder.
  EXPECT_EQ(SettingsFilePath(folder, true, L("/cfg"), L("/home/u")), beside);
  EXPECT_EQ(SettingsFilePath(folder, false, L("/cfg"), L("/home/u")), L("/cfg/gavrix/gavrix.ini"));
  // An empty or relative config folder is not used; the path falls back to .config under the home
  // folder.
  EXPECT_EQ(SettingsFilePath(folder, false, QString(), L("/home/u")), L("/home/u/.config/gavrix/gavrix.ini"));
  EXPECT_EQ(SettingsFilePath(folder, false, L("relative/cfg"), L("/home/u")), L("/home/u/.config/gavrix/gavrix.ini"));
  WriteFile(exe.file("gavrix.ini"), "[Settings]\n");  // a portable copy on a read-only medium keeps its file
  // Once a file exists beside the executable, that file wins even with the flag false.
  EXPECT_EQ(SettingsFilePath(folder, false, L("/cfg"), L("/home/u")), beside);
}

TEST(Program, InstalledCopyCreatesItsSettingsFolder) {
  ScriptedBoxes boxes;
  TempFolder home;
  // Neither config nor gavrix exists under the temporary home, so the file can only appear if the
  // program creates both folders.
  const QString ini = QString::fromStdString(home.file("config")) + L("/gavrix/gavrix.ini");
  {
    FakeDesktop fakes;
    Program program(fakes.make(), {ini, 0});
    ASSERT_TRUE(program.started());
  }
  // The inner scope ended the program, and its end save wrote the file into the folders it
  // created.
  EXPECT_TRUE(QFileInfo::exists(ini));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(LockSingleCopy, SecondHolderAsksTheFirstToShowItselfAndTheLockGoesWithTheFirst) {
  // The process id in the name keeps test runs in parallel from sharing one lock.
  const QString name = QStringLiteral("gavrix-test-%1").arg(QCoreApplication::applicationPid());
  auto first = std::make_unique<LockSingleCopy>(name);
  int shows = 0;
  QObject::connect(first.get(), &SingleCopy::showRequested, [&] { ++shows; });
  EXPECT_FALSE(first->otherCopyRunning());
  {
    LockSingleCopy second(name);
    EXPECT_TRUE(second.otherCopyRunning());
  }
  // The second holder found the lock taken and asked the first to show itself; the request arrives
  // through the event loop, hence the pumping.
  EXPECT_TRUE(PumpUntil([&] { return shows == 1; }));
  first.reset();
  LockSingleCopy third(name);
  EXPECT_FALSE(third.otherCopyRunning());  // the first copy ended: its lock went with it
}

// The main window opens where it was last, with its panes as wide as they were, and always
// inside the screen; the first start centres it.
TEST(Program, MainWindowPlaceAndPanesWidthAreKeptInSectionWindow) {
  // Expectations are measured against the primary screen's available area, which leaves out areas
  // such as panels.
  const QRect area = QApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* what;
    std::string window;  // section Window of the file
    std::function<void(TForm1&)> expect;
  } cases[] = {
      {"first start: centred", "",
       [&](TForm1& m) {
         // Centring is checked within 3 pixels; 168 is the panes width used when the file stores
         // none.
         EXPECT_LE(std::abs(m.frameGeometry().center().x() - area.center().x()), 3);
         EXPECT_EQ(m.ui.panesWidth(), 168);
         EXPECT_EQ(m.ui.PageControl->width(), 168);
       }},
      {"stored place", "Width=760\n[Window]\nLeft=30\nTop=40\nPanesWidth=220\n",
       [](TForm1& m) {
         EXPECT_EQ(m.pos(), QPoint(30, 40));
         EXPECT_EQ(m.ui.panesWidth(), 220);
       }},
      {"panes wider than the list leaves room for", "[Window]\nPanesWidth=400\n",
       [](TForm1& m) { EXPECT_EQ(m.ui.LW->parentWidget()->width(), m.ui.LW->parentWidget()->minimumSizeHint().width()); }},
      {"off the screen: brought back inside", "[Window]\nLeft=5000\nTop=4000\n",
       [&](TForm1& m) { EXPECT_TRUE(area.contains(m.frameGeometry())) << m.frameGeometry().x() << "," << m.frameGeometry().y(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Started run("[Settings]\nBroadcast=0\n" + c.window);
    // exec enters the event loop and the zero-delay timer quits it at once, so each case sees the
    // window as it was placed at start.
    QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
    run.program->exec();
    c.expect(run.main());
  }

  Started run;
  QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
  run.program->exec();
  run.main().move(50, 60);
  // Same width as the stored-place case, with a panes width of 250 set after it.
  run.main().resize(760, 400);
  run.main().ui.setPanesWidth(250);
  run.program.reset();
  // The Window section is expected with Left, Top and PanesWidth in this order and nothing between
  // them.
  EXPECT_NE(run.saved().find("[Window]\nLeft=50\nTop=60\nPanesWidth=250\n"), std::string::npos) << run.saved();
}
