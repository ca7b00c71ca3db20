// The scan engine against a recording driver: what it sends and in which
// order, its sleeps, pumps, progress and stop test, step by step.
#include "scan/scan_engine.h"

#include <gtest/gtest.h>

using namespace gavrix;

namespace {

// Records every call as one line of text.
struct Recorder : ScanDriver {
  // Each driver call becomes one line here, and the tests compare the whole sequence, so any
  // added, dropped or reordered call fails them.
  std::vector<std::string> log;
  QueryBuffers q;
  // Returned by scanOld(). With false, no "old" query follows a Source one, as the cases that
  // clear it show, so each target costs one send.
  bool old = true;
  // Returned by delay(). With 5, a favourite's Source query gets "sleep 2" on each side, and a
  // range target gets "sleep 5" between its two queries.
  int delayMs = 5;
  int stopAfterSends = -1;  // the stop test answers true once this many sends went out
  int sends = 0;
  std::vector<std::string> failing;  // hosts whose sends fail
  std::vector<NetInterface> nets;

  // The send counts toward stopAfterSends even when it fails. It fails only for hosts in failing,
  // after which the logs show networkError's "error".
  bool send(const std::string& host, uint16_t port, Bytes d, bool broadcast) override {
    // Named by the query's type byte: Source info, old info, or the byte itself.
    const char type = d.size() > 4 ? static_cast<char>(d[4]) : '?';
    // Details queries fall through to their own byte, so sendDetails logs them as V, U, p and r.
    const std::string what = type == 'T' ? "src" : type == 'i' ? "old" : std::string(1, type);
    log.push_back(what + (broadcast ? " b " : " ") + host + ":" + std::to_string(port));
    ++sends;
    return std::find(failing.begin(), failing.end(), host) == failing.end();
  }
  void aim(const std::string& host) override { log.push_back("aim " + host); }
  void sleep(unsigned ms) override { log.push_back("sleep " + std::to_string(ms)); }
  void pump() override { log.push_back("pump"); }
  std::string localAddress() override { return "127.4.0.9"; }
  std::vector<NetInterface> interfaces() override { return nets; }
  void networkError() override { log.push_back("error"); }
  // True from the send that reaches stopAfterSends on. In the second failure case the stop is seen
  // only after the range target's send and step, not right after the broadcast.
  bool stopRequested() override { return stopAfterSends >= 0 && sends >= stopAfterSends; }
  bool scanOld() override { return old; }
  int delay() override { return delayMs; }
  void progressMax(int64_t n) override { log.push_back("max " + std::to_string(n)); }
  void progressStep() override { log.push_back("step"); }
  // The logs number the steps 0 favourites, 1 broadcast, 2 ranges, 3 favourites tick and 4 listed
  // targets. The last number is a running count: 1, 2, 3, 4 over a favourite, the broadcast and
  // two range targets. The broadcast's target is empty, hence two spaces.
  void stepDone(ScanStep s, const std::string& target, int sent) override {
    log.push_back("done " + std::to_string(static_cast<int>(s)) + " " + target + " " + std::to_string(sent));
  }
};

using Log = std::vector<std::string>;

// The two leading pumps are one per range target while counting. "max 3" counts the favourite and
// both range targets but not the broadcast.
TEST(ScanEngine, RunSendsFavouritesThenBroadcastThenRangesPaced) {
  Recorder d;
  ScanEngine e(d, d.q);
  ScanPlan plan;
  plan.favourites = {{"fav.local", "27020"}};
  plan.ranges.emplace_back("127.4.1.1", "127.4.1.2");
  plan.broadcast = true;
  // A span: the broadcast address gets a Source and an old query on each of its two ports.
  plan.broadcastPorts = "27015-27016";
  // Range targets use scanPort; the favourite keeps its own 27020.
  plan.scanPort = 27015;
  EXPECT_EQ(e.run(plan), ScanEngine::End::Complete);
  EXPECT_EQ(d.log, (Log{"pump", "pump", "max 3",
                        // a favourite: half the delay on each side of its Source query
                        "aim fav.local", "sleep 2", "src fav.local:27020", "sleep 2", "step", "old fav.local:27020",
                        "pump", "done 0 fav.local 1",
                        // the broadcast (no interface qualifies: the local address's): no sleep, pump or step
                        "src b 127.4.255.255:27015", "old b 127.4.255.255:27015", "src b 127.4.255.255:27016",
                        "old b 127.4.255.255:27016", "done 1  2",
                        // a range target: the whole delay between its two queries
                        "src 127.4.1.1:27015", "sleep 5", "old 127.4.1.1:27015", "step", "pump", "done 2 127.4.1.1 3",
                        "src 127.4.1.2:27015", "sleep 5", "old 127.4.1.2:27015", "step", "pump",
                        "done 2 127.4.1.2 4"}));
}

// Three runs over one plan that differ only in which host fails and when the stop test turns true.
TEST(ScanEngine, FailuresAndTheStopTest) {
  struct Case {
    const char* what;
    std::vector<std::string> failing;
    int stopAfterSends;
    ScanEngine::End end;
    Log log;
  } cases[] = {
      {"a favourite's failed send skips the rest of its step, then the stop test ends the run",
       {"127.4.2.1"}, 1, ScanEngine::End::Stopped,
       Log{"max 2", "aim 127.4.2.1", "sleep 0", "src 127.4.2.1:27015", "error"}},
      {"a failed broadcast goes on to the first range target", {"127.4.255.255"}, 2, ScanEngine::End::Stopped,
       Log{"max 2", "aim 127.4.2.1", "sleep 0", "src 127.4.2.1:27015", "sleep 0", "step", "pump",
           "done 0 127.4.2.1 1", "src b 127.4.255.255:27015", "error", "done 1  2", "src 127.4.3.1:27015", "sleep 1",
           "step"}},
      {"no stop: every step", {"127.4.2.1"}, -1, ScanEngine::End::Complete,
       Log{"max 2", "aim 127.4.2.1", "sleep 0", "src 127.4.2.1:27015", "error", "pump", "done 0 127.4.2.1 1",
           "src b 127.4.255.255:27015", "done 1  2", "src 127.4.3.1:27015", "sleep 1", "step", "pump",
           "done 2 127.4.3.1 3"}},
  };
  for (const Case& c : cases) {
    Recorder d;
    d.old = false;
    // A delay of 1 gives a favourite "sleep 0" on each side, half rounded down, and a range target
    // "sleep 1".
    d.delayMs = 1;
    d.failing = c.failing;
    d.stopAfterSends = c.stopAfterSends;
    ScanEngine e(d, d.q);
    ScanPlan plan;
    plan.favourites = {{"127.4.2.1", "27015"}};
    plan.ranges.emplace_back("127.4.3.1", "127.4.3.1");
    plan.broadcast = true;
    plan.scanPort = 27015;
    d.log.clear();
    EXPECT_EQ(e.run(plan), c.end) << c.what;
    d.log.erase(d.log.begin());  // the count's pump
    EXPECT_EQ(d.log, c.log) << c.what;
  }
}

// Ports keep their listed order, 27016 before 27015, with interfaces as the outer loop. Nothing is
// counted ("max 0"), and the broadcast step reports a count of 1.
TEST(ScanEngine, BroadcastGoesToEveryQualifyingInterface) {
  Recorder d;
  d.old = false;
  d.nets = {{"eth0", "127.4.5.1", "127.4.5.255", true, false, true}, {"eth1", "127.4.6.1", "127.4.6.255", true, false, true}};
  ScanEngine e(d, d.q);
  ScanPlan plan;
  plan.broadcast = true;
  plan.broadcastPorts = "27016, 27015";
  EXPECT_EQ(e.run(plan), ScanEngine::End::Complete);
  EXPECT_EQ(d.log, (Log{"max 0", "src b 127.4.5.255:27016", "src b 127.4.5.255:27015", "src b 127.4.6.255:27016",
                        "src b 127.4.6.255:27015", "done 1  1"}));
}

// A refresh logs no sleep, step or done, and an unparsable port "x" gives an error and a pump with
// no send. A tick aims at each entry, rejects 70000 like "x" and reports 0 for every entry.
// Details are four queries in a fixed order with sleeps 10, 5 and 10 between them.
TEST(ScanEngine, RefreshTickAndDetails) {
  Recorder d;
  ScanEngine e(d, d.q);
  e.refresh({{"127.4.7.1", "x"}, {"127.4.7.2", "27015"}});
  EXPECT_EQ(d.log, (Log{"error", "pump", "src 127.4.7.2:27015", "old 127.4.7.2:27015"}));
  d.log.clear();
  e.favouritesTick({{"127.4.7.1", "70000"}, {"127.4.7.2", "27015"}});
  EXPECT_EQ(d.log, (Log{"aim 127.4.7.1", "error", "pump", "done 3 127.4.7.1 0", "aim 127.4.7.2", "src 127.4.7.2:27015",
                        "old 127.4.7.2:27015", "pump", "done 3 127.4.7.2 0"}));
  d.log.clear();
  EXPECT_TRUE(e.sendDetails("127.4.7.2", 27015));
  EXPECT_EQ(d.log, (Log{"V 127.4.7.2:27015", "sleep 10", "U 127.4.7.2:27015", "sleep 5", "p 127.4.7.2:27015",
                        "sleep 10", "r 127.4.7.2:27015"}));
}

}  // namespace

// The internet list: batches arrive during the pumps, the engine queries each
// target like a range target, the gauge's end grows, and it waits for the end.
TEST(ScanEngine, ListedTargetsArriveDuringTheRun) {
  // Fills the plan's ListedTargets from inside pump, so the list arrives during the run. The i-th
  // pump adds batch i, and every later pump calls end(), unless stopWhileWaiting holds the end
  // back and asks to stop instead.
  struct Listing : Recorder {
    ListedTargets* listed = nullptr;
    std::vector<std::vector<std::string>> batches;  // one batch per pump, then the end
    size_t pumps = 0;
    bool stopWhileWaiting = false;
    void pump() override {
      Recorder::pump();
      if (pumps < batches.size()) {
        for (const std::string& host : batches[pumps]) listed->add(host, 27016);
      } else if (!stopWhileWaiting) {
        listed->end();
      }
      ++pumps;
    }
    // Turns true on the first poll after the pump past the last batch, so the engine is stopped
    // while it still waits for the list's end.
    bool stopRequested() override { return Recorder::stopRequested() || (stopWhileWaiting && pumps > batches.size()); }
  };
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> batches;
    std::vector<std::string> failing;
    bool stopWhileWaiting;
    ScanEngine::End end;
    Log log;
  } cases[] = {
      {"an empty wait, a batch, another wait, a second batch, the end",
       {{}, {}, {"127.5.0.1"}, {}, {"127.5.0.2"}}, {}, false, ScanEngine::End::Complete,
       {"pump", "max 1",  // the range's target counted
        "src 127.4.1.1:27015", "sleep 5", "step", "pump", "done 2 127.4.1.1 1",
        "sleep 5", "pump",  // waiting: the first batch
        "max 2", "src 127.5.0.1:27016", "sleep 5", "step", "pump", "done 4 127.5.0.1 2",
        "sleep 5", "pump",  // waiting: the second batch
        "max 3", "src 127.5.0.2:27016", "sleep 5", "step", "pump", "done 4 127.5.0.2 3"}},
      {"a failed send is a network error, and the next target is still queried",
       {{}, {}, {"127.5.0.1", "127.5.0.2"}}, {"127.5.0.1"}, false, ScanEngine::End::Complete,
       {"pump", "max 1", "src 127.4.1.1:27015", "sleep 5", "step", "pump", "done 2 127.4.1.1 1",
        "sleep 5", "pump", "max 3", "src 127.5.0.1:27016", "error", "pump", "done 4 127.5.0.1 2",
        "src 127.5.0.2:27016", "sleep 5", "step", "pump", "done 4 127.5.0.2 3"}},
      {"Stop while the list is still coming ends the run",
       {{}, {}}, {}, true, ScanEngine::End::Stopped,
       {"pump", "max 1", "src 127.4.1.1:27015", "sleep 5", "step", "pump", "done 2 127.4.1.1 1",
        "sleep 5", "pump"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListedTargets listed;
    Listing d;
    d.old = false;
    d.listed = &listed;
    d.batches = c.batches;
    d.failing = c.failing;
    d.stopWhileWaiting = c.stopWhileWaiting;
    ScanEngine e(d, d.q);
    ScanPlan plan;
    plan.ranges.emplace_back("127.4.1.1", "127.4.1.1");
    plan.scanPort = 27015;
    // The plan and the driver share one ListedTargets. Listed hosts go to the 27016 they were
    // added with, not to scanPort.
    plan.listed = &listed;
    EXPECT_EQ(e.run(plan), c.end);
    EXPECT_EQ(d.log, c.log);
  }
}
