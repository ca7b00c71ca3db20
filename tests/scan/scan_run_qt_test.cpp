// The scan run on the real window with fake game servers on loopback: what is
// sent to whom and in which order, pacing, stop, network errors, the wait
// countdown, the refresh and the favourites.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <set>

#include "app/main_window.h"
#include "settings/settings.h"
#include "support/fake_server.h"
#include "support/loopback_net.h"
#include "support/replies.h"
#include "support/scripted_boxes_qt.h"
#include "util/local_address.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

// Four 0xFF bytes, then "TSource Engine Query" and a closing zero. The string's own terminator is
// not copied by the loop, so the zero is pushed by hand.
const Datagram kSourceInfoQuery = [] {
  Datagram d = {0xFF, 0xFF, 0xFF, 0xFF};
  for (char c : std::string("TSource Engine Query")) d.push_back(static_cast<uint8_t>(c));
  d.push_back(0);
  return d;
}();
// The old info query, which follows each Source query when ScanOld is on.
const Datagram kOldInfoQuery = {0xFF, 0xFF, 0xFF, 0xFF, 'i', 'n', 'f', 'o', 's', 't', 'r', 'i', 'n', 'g', 0};

// Only the name is set; the fake's reply carries the other fields at their defaults.
SourceInfo Named(const std::string& name) {
  SourceInfo s;
  s.name = name;
  return s;
}

// Drives the real window against loopback fakes. Sleeps are recorded instead of slept, pumps are
// counted, and onPump lets a test act at a chosen pump, such as pressing Stop.
struct Scan : ::testing::Test {
  ScriptedBoxes boxes;
  FakeServers fakes;
  SettingsModel model;
  Settings& settings = model.values;
  QWidget dialog;
  std::unique_ptr<TForm1> w;
  std::vector<unsigned> sleeps;
  std::function<void()> onPump;
  int pumps = 0;

  // Broadcast and old queries start off, so a plain run sends one Source query per target.
  void SetUp() override {
    SetLocalAddressProvider([] { return std::string("127.0.0.1"); });
    settings.Broadcast = false;
    settings.ScanOld = false;
  }
  void TearDown() override { KeepNetworkOnLoopback(); }

  // Binds count fakes on base.1 .. base.count, all on one port; returns the port.
  uint16_t Farm(const std::string& base, int count, bool answer = true) {
    uint16_t port = 0;
    for (int i = 1; i <= count; ++i) {
      std::string addr = base + "." + std::to_string(i);
      int s = fakes.add(addr, port, answer ? AnswerInfo(Build(Named("srv " + addr))) : nullptr);
      port = fakes.port(s);
    }
    return port;
  }
  void Make() {
    fakes.start();
    w = std::make_unique<TForm1>(0);
    w->attachSettings(&model);
    w->settingsDialog = &dialog;
    w->ui.RG->setItemIndex(kScanGamePort);
    w->session.sleep = [this](unsigned ms) { sleeps.push_back(ms); };
    w->session.pump = [this] {
      ++pumps;
      if (onPump) onPump();
      QCoreApplication::processEvents();
    };
    w->session.endpoint.setResolver([](const QString& name) -> std::optional<QHostAddress> {
      if (name == QStringLiteral("fav.local")) return QHostAddress(QStringLiteral("127.2.9.1"));
      return std::nullopt;
    });
  }
  QString Panel(int i) { return w->ui.SBar->panelText(i); }
};

TEST_F(Scan, FavouritesThenBroadcastThenRangesInOrder) {
  uint16_t rangePort = Farm("127.2.1", 3);
  int fav = fakes.add("127.2.9.1", 0, AnswerInfo(Build(Named("favourite"))));
  int bcast = fakes.add("127.2.255.255", rangePort);
  SetLocalAddressProvider([] { return std::string("127.2.7.7"); });
  settings.Broadcast = true;
  settings.ScanOld = true;
  settings.CSPort = std::to_string(rangePort);
  settings.favourites = {{"fav.local", std::to_string(fakes.port(fav))}};
  settings.ranges = {{true, "127.2.1.1", "127.2.1.3"}, {false, "127.2.1.1", "127.2.1.1"}};
  Make();
  w->SBScanAllClick();
  // Four rows come from the three range fakes and the favourite; the broadcast fake has no
  // responder. Ten datagrams are five targets, each sent a Source and an old query.
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 4 && fakes.count() == 10; }));
  auto got = fakes.received();
  ASSERT_EQ(got.size(), 10u);  // two datagrams per target, broadcast included
  std::vector<int> order;
  for (const auto& r : got) order.push_back(r.server);
  EXPECT_EQ(order, (std::vector<int>{fav, fav, bcast, bcast, 0, 0, 1, 1, 2, 2}));
  for (size_t i = 0; i < got.size(); i += 2) {
    EXPECT_EQ(got[i].bytes, kSourceInfoQuery);
    EXPECT_EQ(got[i + 1].bytes, kOldInfoQuery);
  }
  EXPECT_EQ(Panel(0), QStringLiteral(" Scan complete"));
  // Five steps: the favourite, the broadcast and three targets, while the gauge below counts four.
  EXPECT_EQ(Panel(1), QStringLiteral("5"));
  EXPECT_EQ(w->ui.Gauge->maxValue(), 4);  // the broadcast is not counted
  EXPECT_EQ(w->ui.Gauge->progress(), 4);
  EXPECT_EQ(pumps, 3 + 1 + 3);  // counting the ranges, then once per target
  for (int i = 0; i < w->session.servers.size(); ++i) EXPECT_GE(w->session.servers.row(i).ping, 0) << i;  // the Ping column
  // Waiting: Scan disabled, Stop disabled, Refresh enabled, port choice enabled.
  EXPECT_FALSE(w->ui.SBScanAll->isEnabled());
  EXPECT_FALSE(w->ui.SBStop->isEnabled());
  EXPECT_TRUE(w->ui.RG->isEnabled());
  EXPECT_TRUE(w->ui.Timer->isActive());
  EXPECT_FALSE(w->scan.scanningFlag);
}

// The loopback and the down eth1 get nothing. Each of the two up networks gets both queries on
// every port of 27215-27216 and 27219, in list order, with interfaces outermost.
TEST_F(Scan, BroadcastGoesToEveryListedPortOfEveryAttachedNetwork) {
  // Two attached networks, one down, the loopback: all on 127.x through the seam.
  SetNetInterfaceProvider([] {
    return std::vector<NetInterface>{{"lo", "127.0.0.1", "", true, true, false},
                                     {"eth0", "127.3.1.7", "127.3.1.255", true, false, true},
                                     {"eth1", "127.3.3.7", "127.3.3.255", false, false, true},
                                     {"wlan0", "127.3.2.7", "127.3.2.255", true, false, true}};
  });
  const std::vector<uint16_t> ports = {27215, 27216, 27219};
  std::vector<int> expected;
  for (const char* net : {"127.3.1.255", "127.3.2.255"})
    for (uint16_t p : ports) {
      int s = fakes.add(net, p);
      expected.insert(expected.end(), {s, s});
    }
  // Both of these must stay silent: the down network, and the scan port 27015 on eth0's broadcast
  // address.
  const int down = fakes.add("127.3.3.255", 27215);
  const int scanPort = fakes.add("127.3.1.255", 27015);
  settings.Broadcast = true;
  settings.ScanOld = true;
  settings.BroadcastPorts = "27215-27216, 27219";
  settings.CSPort = "27015";
  Make();
  w->SBScanAllClick();
  ASSERT_TRUE(PumpUntil([&] { return fakes.count() == expected.size(); }));
  // Extra time, so that a datagram to the down network or to the scan port would have arrived
  // before the checks.
  Pump(30);
  auto got = fakes.received();
  std::vector<int> order;
  for (const auto& r : got) order.push_back(r.server);
  EXPECT_EQ(order, expected);
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].bytes, i % 2 ? kOldInfoQuery : kSourceInfoQuery);
  EXPECT_TRUE(fakes.receivedBy(down).empty());
  EXPECT_TRUE(fakes.receivedBy(scanPort).empty());  // the list replaces the scan port
  EXPECT_EQ(Panel(1), QStringLiteral("1"));  // one step, counted once
  EXPECT_EQ(Panel(0), QStringLiteral(" Scan complete"));
  // The third panel stays empty: no network error.
  EXPECT_EQ(Panel(2), QString());

  // A stored text that is no port list fails the step like a bad scan port.
  settings.BroadcastPorts = "27215-";
  fakes.clearReceived();
  w->ui.SBScanAll->setEnabled(true);
  w->SBScanAllClick();
  EXPECT_EQ(Panel(2), QStringLiteral(" Network error..."));
  Pump(30);
  EXPECT_EQ(fakes.count(), 0u);
}

// With the HLTV choice, range targets go to HLTVPort, and CSPort "1" matches no fake. The
// favourite keeps its own port, so three fakes get one datagram each.
TEST_F(Scan, HltvPortChoiceAndFavouritesOnTheirOwnPorts) {
  uint16_t hltv = Farm("127.2.2", 2);
  int fav = fakes.add("127.2.2.9", 0);
  settings.CSPort = "1";
  settings.HLTVPort = std::to_string(hltv);
  settings.favourites = {{"127.2.2.9", std::to_string(fakes.port(fav))}};
  settings.ranges = {{true, "127.2.2.1", "127.2.2.2"}};
  Make();
  w->ui.RG->setItemIndex(kScanHltvPort);
  w->SBScanAllClick();
  ASSERT_TRUE(PumpUntil([&] { return fakes.count() == 3; }));
  EXPECT_EQ(fakes.receivedBy(fav).size(), 1u);
  EXPECT_EQ(fakes.receivedBy(0).size(), 1u);
  EXPECT_EQ(fakes.receivedBy(1).size(), 1u);
}

// The favourite's half delay is slept on each side, then the whole delay once per range target.
// Halves round down: 5 gives 2, and 1 gives 0.
TEST_F(Scan, DelayIsSleptAroundEachSend) {
  uint16_t port = Farm("127.2.3", 2, false);
  int fav = fakes.add("127.2.3.9", 0);
  settings.CSPort = std::to_string(port);
  settings.favourites = {{"127.2.3.9", std::to_string(fakes.port(fav))}};
  settings.ranges = {{true, "127.2.3.1", "127.2.3.2"}};
  struct Case { int delay; std::vector<unsigned> want; } cases[] = {
      {5, {2, 2, 5, 5}}, {1, {0, 0, 1, 1}}, {0, {0, 0, 0, 0}}, {30, {15, 15, 30, 30}}};
  Make();
  for (const auto& c : cases) {
    settings.Delay = c.delay;
    sleeps.clear();
    // A run leaves Scan disabled for its wait, so each case enables it again before clicking.
    w->ui.SBScanAll->setEnabled(true);
    w->SBScanAllClick();
    EXPECT_EQ(sleeps, c.want) << "Delay " << c.delay;
  }
}

// A warning box titled Warning opens the settings dialog and leaves Scan enabled. Every case
// resets the gauge to 0, including the last one (broadcast only, no ports, no choice), which shows
// no box.
TEST_F(Scan, PreconditionsWarnAndOpenTheSettings) {
  Make();
  struct Case { bool ranges, favs, broadcast; std::string cs, hltv; int choice; const char* text; } cases[] = {
      {false, false, false, "27015", "27020", 0,
       "IP ranges, Favorites list is empty and Broadcast is disabled. Please set it in Options."},
      {true, false, false, "", "27020", 0, "Game port is empty. Please set it in Options."},
      {false, true, false, "27015", "", 1, "HLTV port is empty. Please set it in Options."},
      {false, false, true, "", "", -1, nullptr},
  };
  for (const auto& c : cases) {
    settings.ranges.clear();
    settings.favourites.clear();
    if (c.ranges) settings.ranges = {{false, "127.2.4.1", "127.2.4.1"}};
    if (c.favs) settings.favourites = {{"127.2.4.9", "1"}};
    settings.Broadcast = c.broadcast;
    settings.CSPort = c.cs;
    settings.HLTVPort = c.hltv;
    w->ui.RG->setItemIndex(c.choice);
    boxes.shown.clear();
    dialog.hide();
    // Progress 50 shows that the click itself resets the gauge.
    w->ui.Gauge->setProgress(50);
    w->ui.SBScanAll->setEnabled(true);
    w->SBScanAllClick();
    EXPECT_EQ(w->ui.Gauge->progress(), 0);
    if (!c.text) {
      EXPECT_TRUE(boxes.shown.empty());
      continue;
    }
    ASSERT_EQ(boxes.shown.size(), 1u) << c.text;
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.text));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(w->ui.SBScanAll->isEnabled());
  }
}

// Five silent targets, each one datagram with ScanOld off, so fakes.count() equals the number of
// targets sent.
TEST_F(Scan, StopDuringTheCountAndDuringTheSends) {
  uint16_t port = Farm("127.2.5", 5, false);
  settings.CSPort = std::to_string(port);
  settings.ranges = {{true, "127.2.5.1", "127.2.5.5"}};
  Make();
  // During the count: the first range target is still sent.
  onPump = [&] {
    // Pump 2 falls within the count of the range's five targets, before any send.
    if (pumps == 2) w->SBStopClick();
  };
  w->SBScanAllClick();
  EXPECT_EQ(Panel(0), QStringLiteral(" Scan stoped."));
  EXPECT_EQ(Panel(1), QStringLiteral("0"));  // the target that noticed the stop is not counted
  ASSERT_TRUE(PumpUntil([&] { return fakes.count() == 1; }));
  EXPECT_EQ(fakes.received()[0].server, 0);
  EXPECT_FALSE(w->scan.scanningFlag);
  EXPECT_TRUE(w->ui.Timer->isActive());
  // During the sends: stop at the second target's pump.
  fakes.clearReceived();
  pumps = 0;
  onPump = [&] {
    // Pumps 1-5 count the targets, pump 6 follows the first target and pump 7 the second. The stop
    // is seen only after the third target's send, so three datagrams go out and two are counted.
    if (pumps == 5 + 2) w->SBStopClick();
  };
  w->ui.SBScanAll->setEnabled(true);
  w->SBScanAllClick();
  EXPECT_EQ(Panel(0), QStringLiteral(" Scan stoped."));
  EXPECT_EQ(Panel(1), QStringLiteral("2"));
  Pump(50);
  EXPECT_EQ(fakes.count(), 3u);
}

// A favourite on port 70000 ends the run with a network error before anything is sent and leaves
// Stop disabled.
TEST_F(Scan, NetworkErrorsEndTheRun) {
  uint16_t port = Farm("127.2.6", 2, false);
  settings.CSPort = std::to_string(port);
  settings.ranges = {{true, "127.2.6.1", "127.2.6.2"}};
  Make();
  for (const char* bad : {"127.2.6.1"}) {
    settings.favourites = {{bad, "70000"}};
    fakes.clearReceived();
    w->ui.SBScanAll->setEnabled(true);
    w->ui.SBar->setPanelText(2, QString());
    w->SBScanAllClick();
    EXPECT_EQ(Panel(0), QStringLiteral(" Scan stoped.")) << bad;
    EXPECT_EQ(Panel(2), QStringLiteral(" Network error...")) << bad;
    EXPECT_FALSE(w->ui.SBStop->isEnabled());
    Pump(30);
    EXPECT_EQ(fakes.count(), 0u) << bad;
  }
  // A broadcast that fails goes on to the first range target and ends there.
  settings.favourites.clear();
  settings.Broadcast = true;
  SetLocalAddressProvider([] { return std::string(); });
  w->ui.SBScanAll->setEnabled(true);
  w->SBScanAllClick();
  EXPECT_EQ(Panel(0), QStringLiteral(" Scan stoped."));
  // One datagram: the first range target's Source query, sent after the failed broadcast.
  ASSERT_TRUE(PumpUntil([&] { return fakes.count() == 1; }));
}

// Names that do not resolve are skipped. The third panel names each one once, in first-seen order,
// although gone.name is listed twice. The run still completes, and fav.local gives the third row.
TEST_F(Scan, AFavouriteThatCannotBeResolvedIsNamedAndSkipped) {
  uint16_t port = Farm("127.2.15", 2);
  int fav = fakes.add("127.2.9.1", 0, AnswerInfo(Build(Named("favourite"))));
  const std::string favPort = std::to_string(fakes.port(fav));
  settings.CSPort = std::to_string(port);
  settings.ranges = {{true, "127.2.15.1", "127.2.15.2"}};
  settings.favourites = {{"gone.name", favPort}, {"fav.local", favPort}, {"other.gone", favPort}, {"gone.name", favPort}};
  Make();
  w->SBScanAllClick();
  EXPECT_EQ(Panel(0), QStringLiteral(" Scan complete"));
  EXPECT_EQ(Panel(2), QStringLiteral(" Cannot resolve gone.name, other.gone"));  // each name once
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 3; }));
  EXPECT_EQ(fakes.receivedBy(fav).size(), 1u);

  // A favourites tick skips and names them the same way, and queries the rest.
  w->ui.Timer->stop();
  w->ui.SBScanAll->setEnabled(true);
  w->ui.SBar->setPanelText(2, QString());
  fakes.clearReceived();
  w->TimerFavTimer();
  EXPECT_EQ(Panel(2), QStringLiteral(" Cannot resolve gone.name, other.gone"));
  EXPECT_EQ(Panel(0), QStringLiteral(" Autoscan..."));
  EXPECT_TRUE(w->ui.SBScanAll->isEnabled());  // no network error's wait
  ASSERT_TRUE(PumpUntil([&] { return fakes.receivedBy(fav).size() == 1; }));
}

TEST_F(Scan, AFavouriteGivenByNameIsFoundByItsAddressInATick) {
  uint16_t port = Farm("127.2.20", 1);
  int fav = fakes.add("127.2.9.1", 0, AnswerInfo(Build(Named("by name"))));
  const std::string favPort = std::to_string(fakes.port(fav));
  settings.CSPort = std::to_string(port);
  settings.ranges = {{true, "127.2.20.1", "127.2.20.1"}};
  settings.favourites = {{"fav.local", favPort}};
  Make();
  // How long a tick waits for a favourite before its row goes; Pump(400) below outlasts it.
  w->scan.favouriteWaitMs = 300;
  w->SBScanAllClick();
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 2; }));
  w->ui.Timer->stop();
  w->ui.SBScanAll->setEnabled(true);
  auto listed = [&](const std::string& name) {
    for (int i = 0; i < w->session.servers.size(); ++i)
      if (w->session.servers.row(i).text(kColName) == name) return true;
    return false;
  };

  // Silent: its row goes when the wait is over.
  fakes.setResponder(fav, nullptr);
  w->TimerFavTimer();
  ASSERT_TRUE(PumpUntil([&] { return !listed("by name"); }));
  EXPECT_TRUE(listed("srv 127.2.20.1"));

  // Answering again: listed once, and announced by its address.
  QSignalSpy back(&w->scan, &ScanController::favouriteBack);
  fakes.setResponder(fav, AnswerInfo(Build(Named("by name"))));
  w->TimerFavTimer();
  ASSERT_TRUE(PumpUntil([&] { return listed("by name"); }));
  ASSERT_EQ(back.count(), 1);
  EXPECT_EQ(back[0][0].toString(), QStringLiteral("127.2.9.1:") + QString::fromStdString(favPort));
  // A third tick while the favourite still answers: after the wait there are still just the two
  // rows.
  w->TimerFavTimer();
  Pump(400);
  EXPECT_EQ(w->session.servers.size(), 2);
}

// The disabled range leaves nothing to count (gauge max 0). The timer is stopped so TimerTimer can
// be called by hand: 3, 2, 1, then Scan, enabled again.
TEST_F(Scan, WaitCountdownCaptions) {
  settings.Broadcast = false;
  settings.ranges = {{false, "127.2.7.1", "127.2.7.1"}};
  Make();
  w->SBScanAllClick();
  EXPECT_EQ(Panel(0), QStringLiteral(" Scan complete"));
  EXPECT_EQ(w->ui.Gauge->maxValue(), 0);
  ASSERT_TRUE(w->ui.Timer->isActive());
  w->ui.Timer->stop();
  QStringList captions;
  for (int i = 0; i < 4; ++i) {
    w->TimerTimer();
    captions << w->ui.SBScanAll->text();
  }
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Wait 3"), QStringLiteral("Wait 2"), QStringLiteral("Wait 1"),
                                   QStringLiteral("Scan")}));
  EXPECT_TRUE(w->ui.SBScanAll->isEnabled());
  // A run that starts during a countdown ends it and shows "Scan" again.
  w->NetworkError();
  w->TimerTimer();
  ASSERT_EQ(w->ui.SBScanAll->text(), QStringLiteral("Wait 3"));
  w->SBScanAllClick();
  EXPECT_EQ(w->ui.SBScanAll->text(), QStringLiteral("Scan"));
  // The interrupting run set its own countdown of 3.
  EXPECT_EQ(w->scan.waitCountdown, 3);
  // While auto-connect holds the button it stays disabled after the countdown.
  w->ui.SBScanAll->setEnabled(false);
  w->join.autoConnect.watch({"127.0.0.1", "27015"}, 0);
  w->scan.waitCountdown = 0;
  w->TimerTimer();
  EXPECT_FALSE(w->ui.SBScanAll->isEnabled());
}

// A 10 ms interval shortens the wait, and the window must be active for the key to reach it. Each
// round, F5 scans once, a second F5 during the wait sends nothing, and after the wait the button
// reads Scan again.
TEST_F(Scan, F5StartsEveryRunOnceTheWaitIsOver) {
  uint16_t port = Farm("127.2.14", 1);
  settings.CSPort = std::to_string(port);
  settings.ranges = {{true, "127.2.14.1", "127.2.14.1"}};
  settings.FavAutoScan = false;
  Make();
  w->ui.Timer->setInterval(10);
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  for (int run = 1; run <= 3; ++run) {
    fakes.clearReceived();
    QTest::keyClick(w.get(), Qt::Key_F5);
    ASSERT_TRUE(PumpUntil([&] { return fakes.count() == 1; })) << run;
    // During the wait ("Wait N") the key does nothing; afterwards it scans again.
    ASSERT_FALSE(w->ui.SBScanAll->isEnabled());
    QTest::keyClick(w.get(), Qt::Key_F5);
    ASSERT_TRUE(PumpUntil([&] { return w->ui.SBScanAll->isEnabled(); })) << run;
    EXPECT_EQ(fakes.count(), 1u) << run;
    EXPECT_EQ(w->ui.SBScanAll->text(), QStringLiteral("Scan"));
  }
}

TEST_F(Scan, RunEmptiesTheListAndThePlayersPaneOnly) {
  settings.ranges = {{false, "127.2.11.1", "127.2.11.1"}};
  Make();
  int r = w->session.servers.append("CSS", 3);
  w->session.servers.appendSub(r, "x");
  w->selectRow(0);
  w->session.players.append("p", "1");
  w->session.rules.append("sv_gravity", "800");
  w->SBScanAllClick();
  EXPECT_EQ(w->session.servers.size(), 0);
  EXPECT_EQ(w->session.players.size(), 0);
  EXPECT_EQ(w->session.rules.size(), 1);
  EXPECT_FALSE(w->ui.SBPlay->isEnabled());
}

// After a run the three answering targets are remembered. One is then silenced, to show that a
// refresh drops its row but keeps its entry.
TEST_F(Scan, RefreshQueriesTheRememberedServers) {
  uint16_t port = Farm("127.2.8", 3);
  settings.CSPort = std::to_string(port);
  settings.ranges = {{true, "127.2.8.1", "127.2.8.3"}};
  Make();
  w->SBScanAllClick();
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 3; }));
  // One server stops answering: the next refresh still asks all three.
  fakes.setResponder(1, nullptr);
  fakes.clearReceived();
  sleeps.clear();
  w->SBRefreshClick();
  // A refresh records a single 300 ms sleep.
  EXPECT_EQ(sleeps, std::vector<unsigned>{300});
  EXPECT_EQ(Panel(0), QStringLiteral(" Refresh complete"));
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 2 && fakes.count() == 3; }));
  EXPECT_EQ(w->scan.refreshList.size(), 3u);
  Pump(30);
  EXPECT_EQ(w->session.servers.size(), 2);
  // A list grown beyond the refresh list replaces it, in display order.
  w->scan.refreshList.resize(1);
  fakes.clearReceived();
  w->SBRefreshClick();
  ASSERT_EQ(w->scan.refreshList.size(), 2u);
  ASSERT_TRUE(PumpUntil([&] { return fakes.count() == 2; }));
  // An entry with a bad port is a network error; the others are still queried.
  w->scan.refreshList = {{"127.2.8.1", "bad"}, {"127.2.8.3", std::to_string(port)}};
  fakes.clearReceived();
  w->session.servers.clear();
  w->SBRefreshClick();
  EXPECT_EQ(Panel(2), QStringLiteral(" Network error..."));
  ASSERT_TRUE(PumpUntil([&] { return fakes.count() == 1; }));
  EXPECT_EQ(fakes.received()[0].server, 2);
}

// Letters, 0, 70000 and an empty port are each rejected. The address and port come from the row's
// subitems after the name.
TEST_F(Scan, AFavouriteFromTheListNeedsAUsablePort) {
  Make();
  for (const char* port : {"q1", "0", "70000", ""}) {
    w->session.servers.clear();
    int r = w->session.servers.append("1.6", 0);
    for (const std::string& sub : {std::string("name"), std::string("127.2.12.1"), std::string(port)})
      w->session.servers.appendSub(r, sub);
    w->selectRow(0);
    boxes.shown.clear();
    w->PMSAddClick();
    EXPECT_TRUE(settings.favourites.empty()) << port;
    ASSERT_EQ(boxes.shown.size(), 1u) << port;
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Bad port"));
  }
}

TEST_F(Scan, FavouritesAddAndAutoScanTick) {
  int a = fakes.add("127.2.10.1", 0, AnswerInfo(Build(Named("a"))));
  int b = fakes.add("127.2.10.2", 0, AnswerInfo(Build(Named("b"))));
  Make();
  // A direct Source query lists fake a without a scan.
  w->session.sendQuery("127.2.10.1", fakes.port(a), w->session.dispatcher.queries().sourceInfo());
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 1; }));
  w->selectRow(0);
  int changed = 0;
  QObject::connect(&model, &SettingsModel::favouritesChanged, w.get(), [&] { ++changed; });
  // The second add of the same address shows the error box and does not emit favouritesChanged
  // again.
  w->PMSAddClick();
  w->PMSAddClick();
  ASSERT_EQ(settings.favourites.size(), 1u);
  EXPECT_EQ(changed, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error"));
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("This address is already exist"));
  EXPECT_EQ(settings.favourites[0].host, "127.2.10.1");

  settings.favourites.push_back({"127.2.10.2", std::to_string(fakes.port(b))});
  // UpdInterval is in seconds: the tick changes TimerFav from 200 ms to 7 × 1000 = 7000.
  settings.UpdInterval = 7;
  w->ui.TimerFav->setInterval(200);
  fakes.clearReceived();
  w->TimerFavTimer();
  EXPECT_EQ(Panel(0), QStringLiteral(" Autoscan..."));
  EXPECT_EQ(w->ui.TimerFav->interval(), 7000);
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 2; }));
  // With the Scan button held (auto-connect) a tick only empties the list.
  w->ui.SBScanAll->setEnabled(false);
  fakes.clearReceived();
  w->TimerFavTimer();
  EXPECT_EQ(w->session.servers.size(), 0);
  Pump(30);
  EXPECT_EQ(fakes.count(), 0u);
}

// After a run, a tick replaces favourite rows with fresh replies and drops the silent favourite
// after the wait. Range rows stay, the selection stays on a range row and Play stays enabled.
TEST_F(Scan, AfterARunTheTickRefreshesOnlyTheFavouritesRows) {
  uint16_t port = Farm("127.2.16", 2);
  int kept = fakes.add("127.2.17.1", 0, AnswerInfo(Build(Named("kept"))));
  int gone = fakes.add("127.2.17.2", 0, AnswerInfo(Build(Named("gone"))));
  settings.CSPort = std::to_string(port);
  settings.ranges = {{true, "127.2.16.1", "127.2.16.2"}};
  settings.favourites = {{"127.2.17.1", std::to_string(fakes.port(kept))},
                         {"127.2.17.2", std::to_string(fakes.port(gone))}};
  Make();
  w->scan.favouriteWaitMs = 300;
  w->SBScanAllClick();
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 4; }));
  auto names = [&] {
    std::multiset<std::string> n;
    for (int i = 0; i < w->session.servers.size(); ++i) n.insert(w->session.servers.row(i).text(kColName));
    return n;
  };
  auto rowOf = [&](const std::string& name) {
    for (int i = 0; i < w->session.servers.size(); ++i)
      if (w->session.servers.row(i).text(kColName) == name) return i;
    return -1;
  };
  w->ui.Timer->stop();
  w->ui.SBScanAll->setEnabled(true);
  w->selectRow(rowOf("srv 127.2.16.2"));
  w->ui.SBPlay->setEnabled(true);

  // One favourite answers anew, the other no longer does.
  fakes.setResponder(kept, AnswerInfo(Build(Named("kept anew"))));
  // This fake goes silent, and its row disappears once the 300 ms wait is over.
  fakes.setResponder(gone, nullptr);
  w->TimerFavTimer();
  ASSERT_TRUE(PumpUntil([&] { return names().count("kept anew") == 1; }));
  EXPECT_EQ(names().count("kept"), 0u);  // replaced, not listed twice
  ASSERT_TRUE(PumpUntil([&] { return names().count("gone") == 0; }));
  EXPECT_EQ(names(), (std::multiset<std::string>{"srv 127.2.16.1", "srv 127.2.16.2", "kept anew"}));
  EXPECT_EQ(w->selectedRow(), rowOf("srv 127.2.16.2"));
  EXPECT_TRUE(w->ui.SBPlay->isEnabled());

  // A second tick replaces the fresh row again; the run's rows stay; the
  // favourite that gave no reply last time is announced as back.
  QSignalSpy back(&w->scan, &ScanController::favouriteBack);
  fakes.setResponder(gone, AnswerInfo(Build(Named("back"))));
  w->TimerFavTimer();
  ASSERT_TRUE(PumpUntil([&] { return names().count("back") == 1; }));
  ASSERT_EQ(back.count(), 1);
  EXPECT_EQ(back[0][0].toString(), QStringLiteral("127.2.17.2:") + QString::number(fakes.port(gone)));
  Pump(400);
  EXPECT_EQ(names(), (std::multiset<std::string>{"srv 127.2.16.1", "srv 127.2.16.2", "kept anew", "back"}));
  w->TimerFavTimer();  // answering again is no news
  // With ScanOld off each query is one datagram, so the run and three ticks make four to gone.
  ASSERT_TRUE(PumpUntil([&] { return names().count("back") == 1 && fakes.receivedBy(gone).size() >= 4; }));
  Pump(400);
  EXPECT_EQ(back.count(), 1);
  // The next run starts from an empty list as always.
  w->SBScanAllClick();
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 4; }));
}

// The favourite is moved to row 2 and selected. Each tick's fresh reply takes row 2 and keeps the
// selection. After sorting by name, "a fav" sorts first and stays selected at row 0.
TEST_F(Scan, ARefreshedFavouriteKeepsItsPlaceAndItsSelection) {
  uint16_t port = Farm("127.2.18", 3);
  int fav = fakes.add("127.2.19.1", 0, AnswerInfo(Build(Named("fav"))));
  settings.CSPort = std::to_string(port);
  settings.ranges = {{true, "127.2.18.1", "127.2.18.3"}};
  settings.favourites = {{"127.2.19.1", std::to_string(fakes.port(fav))}};
  Make();
  w->scan.favouriteWaitMs = 300;
  w->SBScanAllClick();
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 4; }));
  w->ui.Timer->stop();
  w->ui.SBScanAll->setEnabled(true);
  auto names = [&] {
    std::vector<std::string> n;
    for (int i = 0; i < w->session.servers.size(); ++i) n.push_back(w->session.servers.row(i).text(kColName));
    return n;
  };
  // The favourite in the middle of the list, as arrival order may not put it there.
  const std::vector<std::string> before = names();
  const int at = static_cast<int>(std::find(before.begin(), before.end(), "fav") - before.begin());
  w->session.servers.move(at, 2);
  w->selectRow(2);

  for (const char* fresh : {"fav 2", "fav 3"}) {
    SCOPED_TRACE(fresh);
    std::vector<std::string> expected = names();
    expected[2] = fresh;
    fakes.setResponder(fav, AnswerInfo(Build(Named(fresh))));
    w->TimerFavTimer();
    ASSERT_TRUE(PumpUntil([&] { return names() == expected; }));
    EXPECT_EQ(w->selectedRow(), 2);
  }

  // In a list ordered by a column the fresh row goes to its ordered place, still selected.
  w->LWColumnClick(kColName);
  fakes.setResponder(fav, AnswerInfo(Build(Named("a fav"))));
  w->TimerFavTimer();
  ASSERT_TRUE(PumpUntil([&] { return !names().empty() && names()[0] == "a fav"; }));
  EXPECT_EQ(w->session.servers.size(), 4);
  EXPECT_EQ(w->selectedRow(), 0);
}

// The run itself has no favourites: onPump fills them only for the tick it calls and clears them
// again, so any datagram to fav would come from a tick. Ticks fire at pumps while scanning with
// progress above 0, once per target: three.
TEST_F(Scan, FavouritesTickDuringARunOrItsWaitIsSkipped) {
  uint16_t port = Farm("127.2.12", 3);
  int fav = fakes.add("127.2.13.1", 0, AnswerInfo(Build(Named("fav"))));
  settings.CSPort = std::to_string(port);
  settings.ranges = {{true, "127.2.12.1", "127.2.12.3"}};
  settings.UpdInterval = 7;
  Make();
  settings.favourites = {};  // the run itself queries no favourite
  w->ui.TimerFav->setInterval(200);
  // Ticks while the run sends: after its first target, and once rows are listed.
  int ticks = 0;
  onPump = [&] {
    // Counting pumps come before the first step, at progress 0, so they call no tick.
    if (!w->scan.scanningFlag || w->ui.Gauge->progress() == 0) return;
    settings.favourites = {{"127.2.13.1", std::to_string(fakes.port(fav))}};
    w->TimerFavTimer();
    settings.favourites.clear();
    ++ticks;
  };
  w->SBScanAllClick();
  onPump = nullptr;
  EXPECT_EQ(ticks, 3);
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 3; }));
  // Then in the wait countdown, the Scan button disabled.
  settings.favourites = {{"127.2.13.1", std::to_string(fakes.port(fav))}};
  ASSERT_TRUE(w->ui.Timer->isActive());
  ASSERT_FALSE(w->ui.SBScanAll->isEnabled());
  const QString panel = Panel(0);
  w->TimerFavTimer();
  // A skipped tick leaves the list, the first panel and TimerFav's 200 ms alone. A tick that runs
  // would set 7 × 1000 = 7000.
  EXPECT_EQ(w->session.servers.size(), 3);
  EXPECT_EQ(Panel(0), panel);
  EXPECT_EQ(w->ui.TimerFav->interval(), 200);
  Pump(30);
  EXPECT_TRUE(fakes.receivedBy(fav).empty());
  EXPECT_EQ(w->session.servers.size(), 3);
  EXPECT_EQ(Panel(0), QStringLiteral(" Scan complete"));
}

}  // namespace
