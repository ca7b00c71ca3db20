// "Find player..." in the real window against fake servers on loopback with players: the
// rows it marks, the players pane's order, Stop, and the window's event loop running meanwhile.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <set>

#include "app/main_window.h"
#include "serverlist/list_models_qt.h"
#include "serverlist/player_search_qt.h"
#include "settings/settings.h"
#include "support/fake_server.h"
#include "support/loopback_net.h"
#include "support/replies.h"
#include "support/scripted_boxes_qt.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

// A server with the given players; a challenging one wants its own challenge (the last byte
// is its tag) after each query.
FakeServers::Responder WithPlayers(const std::string& name, const std::vector<Player>& players, bool challenging,
                                   uint8_t tag = 0) {
  const std::array<uint8_t, 4> kChallenge = {0x11, 0x22, 0x33, tag};
  SourceInfo info;
  info.name = name;
  info.game = "Counter-Strike: Source";
  info.appId = 240;
  info.dir = "cstrike";
  const Datagram infoReply = Build(info), playersReply = PlayersReply(players),
                 rulesReply = RulesReply(1, {{"server", name}});
  return [=](const Received& r) -> std::vector<Datagram> {
    const Datagram& q = r.bytes;
    if (q.size() < 9 || q[0] != 0xFF) return {};
    const Datagram challenge = Challenge(kChallenge[0], kChallenge[1], kChallenge[2], kChallenge[3]);
    const bool carries = std::equal(kChallenge.begin(), kChallenge.end(), q.begin() + 5);
    switch (q[4]) {
      case 'T': return {infoReply};
      case 'U': return {challenging && !carries ? challenge : playersReply};
      case 'V': return {challenging && !carries ? challenge : rulesReply};
      default: return {};
    }
  };
}

struct PlayerSearchTest : ::testing::Test {
  ScriptedBoxes boxes;
  FakeServers fakes;
  SettingsModel model;
  Settings& settings = model.values;
  QWidget dialog;
  std::unique_ptr<TForm1> w;
  std::vector<int> rowOf;  // list row of each fake

  void SetUp() override {
    KeepNetworkOnLoopback();
    settings.Broadcast = false;
    settings.ScanOld = false;
    settings.Delay = 5;
    fakes.add("127.4.1.1", 0, WithPlayers("one", {{"alice", 10}, {"Bob", 1}, {"zed", 5}}, true));
    fakes.add("127.4.1.2", 0, WithPlayers("two", {{"xBOBx", 3}}, true, 2));
    fakes.add("127.4.1.3", 0, WithPlayers("three", {{"carol", 2}}, true, 3));
    fakes.start();
    w = std::make_unique<TForm1>(0);
    w->attachSettings(&model);
    w->settingsDialog = &dialog;
    w->session.sleep = [](unsigned) {};
    w->session.pump = [] { QCoreApplication::processEvents(); };
    // One after another, so the list's order is the fakes' and the search asks the selected first.
    for (int i = 0; i < 3; ++i) {
      w->sendInfoQueries(fakes.address(i), fakes.port(i));
      ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == i + 1; }));
    }
    for (int i = 0; i < 3; ++i)
      for (int row = 0; row < 3; ++row)
        if (w->session.servers.row(row).port() == std::to_string(fakes.port(i))) rowOf.push_back(row);
    ASSERT_EQ(rowOf.size(), 3u);
  }
  bool Bold(int fake) const {
    return w->ui.LWModel->data(w->ui.LWModel->index(rowOf[static_cast<size_t>(fake)], 1), Qt::FontRole)
        .value<QFont>()
        .bold();
  }
  // How many of the servers were asked for their players (a challenge's answer is no new ask).
  size_t PlayersQueries() const {
    std::set<int> asked;
    for (const auto& r : fakes.received())
      if (r.bytes.size() > 4 && r.bytes[4] == 'U') asked.insert(r.server);
    return asked.size();
  }
  void Find(const QString& text) {
    boxes.texts.push_back(text);
    w->FindPlayer1->trigger();
  }
};

TEST_F(PlayerSearchTest, MarksTheServersOfMatchingPlayersAndTheSelectedPaneShowsThemFirst) {
  w->selectRow(rowOf[0]);
  ASSERT_TRUE(PumpUntil([&] { return w->session.players.size() == 3 && w->session.rules.size() == 1; }));
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(1);

  Find(QStringLiteral("bob"));
  // The trigger returned with the search still running: no modal loop holds the window.
  EXPECT_TRUE(w->playerSearch->running());
  EXPECT_TRUE(w->ui.SBar->panelText(0).startsWith(QStringLiteral(" Finding player...")));
  ASSERT_TRUE(PumpUntil([&] { return !w->playerSearch->running(); }, 5000));
  EXPECT_GT(ticks, 5);

  EXPECT_TRUE(Bold(0));  // "Bob", after the challenge
  EXPECT_TRUE(Bold(1));  // "xBOBx": any letter case, inside the name
  EXPECT_FALSE(Bold(2));
  EXPECT_EQ(w->ui.SBar->panelText(0), QStringLiteral(" Player found on 2 servers"));
  // The selected server's players stay in the pane, the match before higher frags.
  ASSERT_EQ(w->session.players.size(), 3);
  EXPECT_EQ(w->session.players.row(0).caption, "Bob");
  EXPECT_EQ(w->session.players.row(1).caption, "alice");
  // Another challenging server's answer brought its rules too; the selected server's stay.
  ASSERT_EQ(w->session.rules.size(), 1);
  EXPECT_EQ(w->session.rules.row(0).value, "one");

  // Selecting a marked row later shows its match first as well.
  w->selectRow(rowOf[2]);
  ASSERT_TRUE(PumpUntil([&] { return w->session.players.size() == 1; }));
  w->selectRow(rowOf[0]);
  ASSERT_TRUE(PumpUntil([&] { return w->session.players.size() == 3; }));
  EXPECT_EQ(w->session.players.row(0).caption, "Bob");
}

TEST_F(PlayerSearchTest, StopEndsTheSearchAndACancelledQuestionStartsNone) {
  Find(QString());
  EXPECT_FALSE(w->playerSearch->running());
  EXPECT_EQ(PlayersQueries(), 0u);

  settings.Delay = 400;
  Find(QStringLiteral("carol"));
  ASSERT_TRUE(w->playerSearch->running());
  ASSERT_TRUE(w->ui.SBStop->isEnabled());
  ASSERT_TRUE(PumpUntil([&] { return PlayersQueries() >= 1; }));
  w->ui.SBStop->click();
  EXPECT_FALSE(w->playerSearch->running());
  Pump(900);
  EXPECT_EQ(PlayersQueries(), 1u);
}

}  // namespace
