// Play on rows of games Steam has installed starts a fake steam (found on the
// path of a fake home) through the real game starter, with the app id and the
// server; a game Steam lacks still reports its empty path.
#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "launch/game_starter_qt.h"
#include "launch/join_qt.h"
#include "query/catalogue.h"
#include "query/server_list.h"
#include "serverlist/row_selection.h"
#include "settings/settings.h"
#include "steam/fake_steam.h"
#include "steam/steam_launch.h"
#include "support/scripted_boxes_qt.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

// The list's selection as a plain row number.
struct Selection : RowSelection {
  explicit Selection(int& row) : row_(row) {}
  int selectedRow() const override { return row_; }
  void selectRow(int row) override { row_ = row; }
  int& row_;
};

}  // namespace

TEST(SteamPlay, RowsOfSteamGamesStartSteamWithTheirAppIdAndServer) {
  ScriptedBoxes boxes;
  SetStarter(nullptr);  // the real starter: a detached process
  FakeSteamHome h;
  h.recordingSteam();
  h.manifest("home/.local/share/Steam", 240, "4");
  h.manifest("home/.local/share/Steam", 440, "4");
  Settings settings;
  ASSERT_EQ(steam::FillLaunchFromSteam(settings.launch, steam::FillMode::EmptyPathsOnly, {h.home(), h.bin()}),
            "Steam: CSS, TF2");

  QWidget window;
  QToolButton scan, refresh, autoButton, play;
  QTimer timerFav, timerAuto;
  ServerListModel servers;
  for (const char* code : {"CSS", "TF2", "DOD"}) {
    const int r = servers.append(code, 0);
    for (const char* sub : {"name", "127.0.0.5", "27015", "7", "map", "3/16", "LIN", ""}) servers.appendSub(r, sub);
    servers.setAccessIcon(r, icon::kOpen);
  }
  int selected = -1;
  Selection selection(selected);
  JoinController join;
  JoinControls controls;
  controls.window = &window;
  controls.scan = &scan;
  controls.refresh = &refresh;
  controls.autoButton = &autoButton;
  controls.play = &play;
  controls.timerFav = &timerFav;
  controls.timerAuto = &timerAuto;
  controls.servers = &servers;
  controls.selection = &selection;
  join.setControls(controls);
  join.setSettings(&settings);

  for (int row = 0; row < 2; ++row) {
    selected = row;
    window.show();
    join.SBPlayClick();
    EXPECT_FALSE(window.isVisible()) << row;
    ASSERT_TRUE(PumpUntil([&] { return h.calls().size() == static_cast<size_t>(row + 1); }, 5000)) << row;
  }
  const std::vector<std::string> calls = h.calls();
  EXPECT_EQ(calls, (std::vector<std::string>{"-applaunch\n240\n-steam\n-game\ncstrike\n-console\n+connect\n127.0.0.5:27015",
                                             "-applaunch\n440\n-game\ntf\n+connect\n127.0.0.5:27015"}));
  EXPECT_TRUE(boxes.shown.empty());

  // DOD is not installed: its entry keeps its empty path, and Play says so.
  selected = 2;
  join.SBPlayClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("HL .exe path is empty"));
  EXPECT_EQ(h.calls().size(), 2u);
}
