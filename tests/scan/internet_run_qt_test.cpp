// A window's scan run with Internet on: a fake master on loopback lists fake
// game servers in batches, the run queries each as it arrives, the gauge and
// the sent counter grow with the list, Stop ends both, and a silent master is
// replaced by the cached list.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QToolButton>
#include <atomic>
#include <cstdlib>
#include <memory>

#include "app/main_window.h"
#include "master/master_cache.h"
#include "master/master_series.h"
#include "settings/settings.h"
#include "settings/temp_folder.h"
#include "support/fake_server.h"
#include "support/loopback_net.h"
#include "support/master_replies.h"
#include "support/replies.h"
#include "support/scripted_boxes_qt.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

const std::string kCssFilter = "\\appid\\240";

struct InternetRun : ::testing::Test {
  ScriptedBoxes boxes;
  FakeServers fakes;
  SettingsModel model;
  Settings& settings = model.values;
  QWidget dialog;
  std::unique_ptr<TForm1> w;
  std::function<void()> onPump;
  std::vector<MasterAddress> list;
  int master = -1;
  TempFolder cache;
  std::string oldCache;

  void SetUp() override {
    if (const char* v = std::getenv("XDG_CACHE_HOME")) oldCache = v;
    ::setenv("XDG_CACHE_HOME", cache.file("").c_str(), 1);
    settings.Broadcast = false;
    settings.ScanOld = false;
    settings.Delay = 0;
    settings.Internet = true;
    settings.MasterRegion = 255;
    settings.games.fill(false);
    settings.games[static_cast<int>(GameFlag::CSS)] = true;
  }
  void TearDown() override {
    if (oldCache.empty()) ::unsetenv("XDG_CACHE_HOME");
    else ::setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    KeepNetworkOnLoopback();
  }

  // count answering game servers on 127.6.1.x, all on one port, and a master
  // on 127.6.0.1 serving them in batches of batch; answers while open() says so.
  void Farm(int count, size_t batch, std::function<bool(int request)> open) {
    uint16_t port = 0;
    for (int i = 1; i <= count; ++i) {
      const std::string addr = "127.6.1." + std::to_string(i);
      SourceInfo info;
      info.name = "srv " + addr;
      port = fakes.port(fakes.add(addr, port, AnswerInfo(Build(info))));
      list.push_back({Ip(127, 6, 1, static_cast<uint32_t>(i)), port});
    }
    auto requests = std::make_shared<std::atomic<int>>(0);
    master = fakes.add("127.6.0.1", 0, [this, batch, open, requests](const Received& r) -> std::vector<Datagram> {
      if (!open((*requests)++)) return {};
      auto reply = ServeBatch(list, batch, r.bytes);
      if (reply.empty()) return {};
      return {reply};
    });
    settings.MasterServers = "127.6.0.1:" + std::to_string(fakes.port(master));
  }
  void Make(int waitUnitMs) {
    fakes.start();
    w = std::make_unique<TForm1>(0);
    w->attachSettings(&model);
    w->settingsDialog = &dialog;
    w->ui.RG->setItemIndex(kScanGamePort);
    w->scan.masters.timing = MasterTiming::Scaled(waitUnitMs);
    w->session.sleep = [](unsigned) {};
    w->session.pump = [this] {
      if (onPump) onPump();
      QCoreApplication::processEvents();
    };
  }
  QString Panel(int i) { return w->ui.SBar->panelText(i); }
};

TEST_F(InternetRun, ServersAreQueriedAsTheListArrives) {
  // The master answers the first request, then holds the rest back until the
  // first batch's rows are in the list.
  auto later = std::make_shared<std::atomic<bool>>(false);
  Farm(6, 2, [later](int request) { return request == 0 || *later; });
  Make(100);
  bool rowsWhileListing = false;
  int maxWhileListing = 0;
  QString statusWhileListing;
  onPump = [&] {
    if (w->session.servers.size() == 2 && w->scan.masters.running() && !*later) {
      rowsWhileListing = true;
      maxWhileListing = w->ui.Gauge->maxValue();
      statusWhileListing = Panel(0);
      *later = true;
    }
  };
  w->SBScanAllClick();
  EXPECT_TRUE(rowsWhileListing);
  EXPECT_EQ(maxWhileListing, 2);
  EXPECT_EQ(statusWhileListing, QStringLiteral(" Master list... 2"));
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 6; }));
  EXPECT_EQ(w->ui.Gauge->maxValue(), 6);
  EXPECT_EQ(w->ui.Gauge->progress(), 6);
  EXPECT_EQ(Panel(1), QStringLiteral("6"));
  EXPECT_EQ(Panel(0), QStringLiteral(" Scan complete"));
  EXPECT_EQ(Panel(2), QString());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fakes.receivedBy(i).size(), 1u) << ToText(list[static_cast<size_t>(i)]);
  // The refresh takes the listed servers.
  fakes.clearReceived();
  w->SBRefreshClick();
  ASSERT_TRUE(PumpUntil([&] { return fakes.count() == 6; }));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fakes.receivedBy(i).size(), 1u) << i;
}

TEST_F(InternetRun, StopEndsTheRunAndTheList) {
  Farm(6, 2, [](int request) { return request == 0; });
  Make(100);
  onPump = [&] {
    if (w->session.servers.size() == 2 && w->scan.scanningFlag) w->SBStopClick();
  };
  w->SBScanAllClick();
  EXPECT_EQ(Panel(0), QStringLiteral(" Scan stoped."));
  EXPECT_FALSE(w->scan.masters.running());
  const size_t asked = fakes.receivedBy(master).size();
  Pump(400);  // the list's resend would have come by now
  EXPECT_EQ(fakes.receivedBy(master).size(), asked);
  EXPECT_EQ(Panel(2), QString());  // a stopped list is no failure
}

TEST_F(InternetRun, TheListAsTheOnlySourceNeedsNoScanPort) {
  Farm(3, 3, [](int) { return true; });
  settings.CSPort.clear();
  settings.HLTVPort.clear();
  Make(100);
  for (int choice : {kScanGamePort, kScanHltvPort}) {
    SCOPED_TRACE(choice);
    w->ui.RG->setItemIndex(choice);
    w->ui.SBScanAll->setEnabled(true);
    w->SBScanAllClick();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 3; }));
  }
  // A range would use the scan port: the run waits for one.
  settings.ranges = {{true, "127.6.2.1", "127.6.2.1"}};
  w->ui.RG->setItemIndex(kScanGamePort);
  w->ui.SBScanAll->setEnabled(true);
  w->SBScanAllClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Game port is empty. Please set it in Options."));
}

TEST_F(InternetRun, SilentMasterIsReplacedByTheCachedList) {
  Farm(3, 231, [](int) { return false; });
  ASSERT_TRUE(WriteMasterCache(MasterCacheFolder(), MasterListKey(255, kCssFilter), list));
  Make(5);  // gives up after 100 ms
  w->SBScanAllClick();
  ASSERT_TRUE(PumpUntil([&] { return w->session.servers.size() == 3; }));
  EXPECT_TRUE(Panel(2).contains(QStringLiteral("cached list"))) << Panel(2).toStdString();
  EXPECT_EQ(Panel(0), QStringLiteral(" Scan complete"));
  EXPECT_GE(fakes.receivedBy(master).size(), 2u);  // asked, then asked again
}

}  // namespace
