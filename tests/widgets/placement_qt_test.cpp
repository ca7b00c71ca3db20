// Windows kept inside the screen's free area, shrunk when larger than it. The
// offscreen screen (800x600) stands for a small screen.
#include "widgets/placement_qt.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/main_window.h"
#include "app/program.h"
#include "settings/settings_dialog_qt.h"
#include "settings/temp_folder.h"
#include "support/fake_desktop_qt.h"
#include "support/scripted_boxes_qt.h"

using namespace gavrix;
using namespace gavrix::test;

TEST(Placement, FitInsideShrinksThenMovesInByTheLeastDistance) {
  const QRect screen(0, 0, 800, 600);
  const QMargins none, frame(4, 24, 4, 4);
  struct Case {
    const char* what;
    QRect client;
    QMargins frame;
    QRect want;
  } cases[] = {
      {"inside stays", {100, 100, 300, 200}, none, {100, 100, 300, 200}},
      {"left of the screen", {-39, 50, 300, 200}, none, {0, 50, 300, 200}},
      {"past the bottom right", {700, 500, 300, 200}, none, {500, 400, 300, 200}},
      {"wider than the screen", {-39, 10, 1360, 200}, none, {0, 10, 800, 200}},
      {"larger both ways", {0, 0, 1360, 702}, none, {0, 0, 800, 600}},
      {"frame counts", {0, 0, 800, 600}, frame, {4, 24, 792, 572}},
      {"frame at the far edge", {600, 500, 200, 100}, frame, {596, 496, 200, 100}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitInside(c.client, c.frame, screen), c.want) << c.what;
  // Another screen's origin.
  EXPECT_EQ(FitInside({0, 0, 100, 100}, none, {1920, 0, 800, 600}), QRect(1920, 0, 100, 100));
}

TEST(Placement, EveryWindowShownStaysInsideTheSmallScreen) {
  ScriptedBoxes boxes;
  TempFolder folder;
  FakeDesktop fakes;
  Program program(fakes.make(), {QString::fromStdString(folder.file("gavrix.ini")), 0});
  ASSERT_TRUE(program.started());
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_LT(available.width(), 1360);

  // The main window placed at a size larger than the screen, as at a 2x scale.
  TForm1& main = *program.main();
  main.setMinimumSize(1360, 702);
  main.resize(1360, 702);
  CentreOnScreen(&main);
  main.show();
  EXPECT_TRUE(available.contains(main.frameGeometry())) << main.frameGeometry().x() << " " << main.frameGeometry().width();

  // Windows placed off the screen, or too large, come back inside when shown.
  QDialog* settings = program.settings();
  settings->move(-39, -20);
  settings->show();
  EXPECT_TRUE(available.contains(settings->frameGeometry()));
  settings->hide();
  QWidget big;
  big.setMinimumSize(2000, 1500);
  big.move(-500, 300);
  big.show();
  EXPECT_TRUE(available.contains(big.frameGeometry()));
  EXPECT_LE(big.width(), available.width());
}
