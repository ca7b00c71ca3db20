// The Ping column measures the network, not the program: a server's ping in a
// run of thousands of targets, while the program is busy between its reads,
// stays what it is when that server is scanned alone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QToolButton>
#include <algorithm>
#include <map>

#include "app/main_window.h"
#include "settings/settings.h"
#include "support/fake_server.h"
#include "support/replies.h"
#include "support/scripted_boxes_qt.h"
#include "util/local_address.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

struct Ping : ::testing::Test {
  ScriptedBoxes boxes;
  FakeServers fakes;
  SettingsModel model;
  Settings& settings = model.values;
  QWidget dialog;
  std::unique_ptr<TForm1> w;
  std::vector<std::string> answering;
  int pumps = 0;
  size_t seen = 0;
  bool busy = false;

  void SetUp() override {
    SetLocalAddressProvider([] { return std::string("127.0.0.1"); });
    settings.Broadcast = false;
    settings.ScanOld = false;
    settings.Delay = 0;
    uint16_t port = 0;
    // A few servers spread over the wide range, the first one at its start.
    for (const char* address : {"127.5.0.1", "127.5.0.2", "127.5.9.9", "127.5.19.19", "127.5.29.29"}) {
      SourceInfo info;
      info.name = address;
      port = fakes.port(fakes.add(address, port, AnswerInfo(Build(info))));
      answering.push_back(address);
    }
    settings.CSPort = std::to_string(port);
    fakes.start();
    w = std::make_unique<TForm1>(0);
    w->attachSettings(&model);
    w->settingsDialog = &dialog;
    w->ui.RG->setItemIndex(kScanGamePort);
    w->session.sleep = [](unsigned) {};
    // In the wide run, a program busy between a query and the reading of its
    // reply: whenever a server has just been queried, 100 ms of other work come first.
    w->session.pump = [this] {
      ++pumps;
      if (busy && fakes.count() != seen) {
        seen = fakes.count();
        QThread::msleep(100);
      }
      QCoreApplication::processEvents();
    };
  }
  void TearDown() override { SetLocalAddressProvider([] { return std::string("127.0.0.1"); }); }

  // Runs a scan of the range; the ping of every answering server by address.
  std::map<std::string, int> Run(const std::string& from, const std::string& to, size_t expected) {
    settings.ranges = {{true, from, to}};
    w->scan.waitCountdown = 0;
    w->ui.SBScanAll->setEnabled(true);
    w->SBScanAllClick();
    EXPECT_TRUE(PumpUntil([&] { return !w->scan.scanningFlag && static_cast<size_t>(w->session.servers.size()) == expected; }, 20000));
    std::map<std::string, int> pings;
    for (int i = 0; i < w->session.servers.size(); ++i) pings[w->session.servers.row(i).address()] = w->session.servers.row(i).ping;
    return pings;
  }
};

TEST_F(Ping, AServersPingDoesNotGrowWithTheRunAroundIt) {
  const std::map<std::string, int> alone = Run("127.5.0.1", "127.5.0.2", 2);
  ASSERT_EQ(alone.size(), 2u);
  int aloneMost = 0;
  for (const auto& [address, ms] : alone) {
    ASSERT_GE(ms, 0) << address;
    aloneMost = std::max(aloneMost, ms);
  }
  // About 7,700 targets, five of them answering.
  busy = true;
  seen = fakes.count();
  const std::map<std::string, int> wide = Run("127.5.0.1", "127.5.29.255", answering.size());
  ASSERT_EQ(wide.size(), answering.size());
  ASSERT_GE(pumps, 1000);
  // A bound over the lone run far below the 100 ms pauses: a loaded machine
  // may wake the fake servers late in either run.
  for (const auto& [address, ms] : wide) {
    EXPECT_GE(ms, 0) << address;
    EXPECT_LE(ms, aloneMost + 50) << address;
  }
}

}  // namespace
