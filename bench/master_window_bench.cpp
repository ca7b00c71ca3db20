// The window with Internet on: a fake master on loopback lists 20,000 servers
// (127.x.y.z, none answering) in batches of 231; the run queries each as it
// arrives; then every listed address's info reply is handed to the session in
// batches of 231 (as a pump reads the socket dry), and the list is sorted by
// each column. A 1 ms timer measures the longest time the event loop was held;
// the memory at rest is the resident set after it all. Goals: under 50 ms,
// under 150 MB.
// usage: master_window_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/main_window.h"
#include "settings/settings.h"
#include "support/fake_server.h"
#include "support/loopback_net.h"
#include "support/master_replies.h"
#include "support/replies.h"
#include "widgets/list_view_qt.h"

using namespace gavrix;

namespace {

constexpr int kServers = 20000;

// The longest gap between two ticks of a 1 ms timer since the last reset.
struct LoopWatch {
  QTimer timer;
  QElapsedTimer clock;
  qint64 last = 0, longest = 0;
  LoopWatch() {
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      const qint64 now = clock.nsecsElapsed();
      longest = std::max(longest, now - last);
      last = now;
    });
    clock.start();
    timer.start();
  }
  double reset() {
    const double ms = static_cast<double>(longest) / 1e6;
    longest = 0;
    last = clock.nsecsElapsed();
    return ms;
  }
};

long ResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  test::KeepNetworkOnLoopback();
  const auto list = test::ListedServers(kServers, true);
  test::FakeServers fakes;
  const int master = fakes.add("127.0.0.9", 0, [&list](const test::Received& r) {
    std::vector<test::Datagram> out;
    auto reply = test::ServeBatch(list, 231, r.bytes);
    if (!reply.empty()) out.push_back(reply);
    return out;
  });
  fakes.start();

  SettingsModel model;
  Settings& settings = model.values;
  settings.Broadcast = false;
  settings.Delay = 0;
  settings.ScanOld = false;
  settings.Internet = true;
  settings.games.fill(false);
  settings.games[static_cast<size_t>(GameFlag::CSS)] = true;
  settings.MasterServers = "127.0.0.9:" + std::to_string(fakes.port(master));
  TForm1 w(0);
  w.attachSettings(&model);
  w.ui.RG->setItemIndex(kScanGamePort);
  w.show();
  const long before = ResidentKb();

  LoopWatch watch;
  QElapsedTimer t;
  t.start();
  w.SBScanAllClick();
  const double runMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
  std::printf("run: %d listed and queried in %.0f ms; longest hold of the event loop %.1f ms\n",
              static_cast<int>(w.scan.masters.targets().total()), runMs, watch.reset());

  // The replies, a batch per event-loop turn.
  test::SourceInfo info;
  info.game = "Counter-Strike: Source";
  size_t next = 0;
  QTimer feed;
  QObject::connect(&feed, &QTimer::timeout, [&] {
    for (size_t end = std::min(list.size(), next + 231); next < end; ++next) {
      info.name = "Listed server " + std::to_string(next);
      info.map = next % 3 ? "de_dust2" : "cs_office";
      const test::Datagram d = test::Build(info);
      w.session.receive(QByteArray(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size())),
                        QString::fromStdString(ToText(list[next]).substr(0, ToText(list[next]).rfind(':'))),
                        list[next].port);
    }
    if (next == list.size()) feed.stop();
  });
  feed.start(0);
  while (feed.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  std::printf("replies: %d rows listed; longest hold %.1f ms\n", w.session.servers.size(), watch.reset());

  QHeaderView* header = w.ui.LW->header();
  double longestSort = 0;
  for (int c = 0; c < header->count(); ++c) {
    QElapsedTimer s;
    s.start();
    emit header->sectionClicked(c);
    QCoreApplication::processEvents();
    const double ms = static_cast<double>(s.nsecsElapsed()) / 1e6;
    longestSort = std::max(longestSort, ms);
    std::printf("sort by column %d: %.1f ms\n", c, ms);
  }
  const double sortHold = watch.reset();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  const long rest = ResidentKb();
  std::printf("longest sort %.1f ms, longest hold while sorting %.1f ms (goal under 50 ms)\n", longestSort, sortHold);
  std::printf("memory at rest with %d rows: %.1f MB resident (%.1f MB before the run; goal under 150 MB)\n",
              w.session.servers.size(), static_cast<double>(rest) / 1024, static_cast<double>(before) / 1024);
  return 0;
}
