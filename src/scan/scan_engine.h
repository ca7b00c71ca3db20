// The sending side of a scan, a refresh and a favourites tick: targets, their
// order, the pair of info queries, Delay pacing, the guarded steps and their
// network errors, the stop test, the sent counter and the gauge's progress.
// Front ends (the window, gavrix-scan) drive it through a ScanDriver.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "query/datagrams.h"
#include "scan/listed_targets.h"
#include "scan/ranges.h"
#include "util/net_interfaces.h"
#include "util/ports.h"

namespace gavrix {

// The steps a driver is told of when they are done.
enum class ScanStep { RunFavourite, Broadcast, RunRange, TickFavourite, RunListed };

// What the engine needs of its front end.
class ScanDriver {
 public:
  virtual ~ScanDriver() = default;
  // Sends a datagram to host:port (a broadcast address when broadcast is set);
  // false when the send failed.
  virtual bool send(const std::string& host, uint16_t port, Bytes datagram, bool broadcast) = 0;
  // A favourite's guarded step begins with its host text (the window's remote host).
  virtual void aim(const std::string& host) { (void)host; }
  virtual void sleep(unsigned ms) = 0;
  virtual void pump() = 0;
  // The local address for the broadcast when no interface qualifies.
  virtual std::string localAddress() = 0;
  virtual std::vector<NetInterface> interfaces() { return GetNetInterfaces(); }
  virtual void networkError() = 0;
  // True when the last send failed only because its host name could not be
  // resolved; a new aim clears it.
  virtual bool lastSendUnresolved() { return false; }
  // A favourite whose name cannot be resolved is skipped; unless the front end
  // says otherwise, that is a network error like any failed send.
  virtual void cannotResolve(const std::string& host) {
    (void)host;
    networkError();
  }
  // The stop test of a run, after each favourite and range target.
  virtual bool stopRequested() = 0;
  // Read at each use, so that a change during a run applies at once.
  virtual bool scanOld() = 0;
  virtual int delay() = 0;
  // Progress: the number of targets, one more target through its guarded step,
  // a step done (sent is the run's sent counter; 0 for a tick).
  virtual void progressMax(int64_t count) { (void)count; }
  virtual void progressStep() {}
  virtual void stepDone(ScanStep step, const std::string& target, int sent) {
    (void)step, (void)target, (void)sent;
  }
};

// What a scan run sends to, taken when it starts.
struct ScanPlan {
  std::vector<HostPort> favourites;
  std::vector<RangeTargets> ranges;  // the checked rows, in list order
  bool broadcast = false;
  std::string broadcastPorts;        // the BroadcastPorts text
  std::optional<uint16_t> scanPort;  // the port of the broadcast and the ranges
  // Targets that keep arriving during the run (the internet list), queried
  // after the ranges like range targets until the list has ended; none when null.
  ListedTargets* listed = nullptr;
};

class ScanEngine {
 public:
  ScanEngine(ScanDriver& driver, const QueryBuffers& queries) : driver_(driver), queries_(queries) {}

  // The Source info query to host:port, then `between` (when given), then the
  // old info query when ScanOld is on. False at the first send that fails.
  // Every info query of the program goes through here.
  bool sendInfo(const std::string& host, uint16_t port, const std::function<void()>& between = {},
                bool broadcast = false);

  // The pause between looks at an empty list that has not ended.
  static constexpr unsigned kListedWaitMs = 5;

  enum class End { Complete, Stopped };
  // The run: count the targets, then the favourites, the broadcast and the
  // ranges; Stopped when the stop test ended it.
  End run(const ScanPlan& plan);

  // The refresh's sends: every entry of list, read afresh at each step since a
  // nested refresh during a pump may rewrite it.
  void refresh(const std::vector<HostPort>& list);

  // One favourites tick's sends.
  void favouritesTick(const std::vector<HostPort>& favourites);

  // What selecting a row asks the server: rules and players, and the old
  // protocol's when ScanOld is on, paced as the window paces them.
  bool sendDetails(const std::string& address, uint16_t port);

 private:
  bool broadcastStep(const ScanPlan& plan);
  // The listed targets as they arrive (count targets counted so far, counted of
  // them listed); false when the stop test ended it.
  bool listedSteps(ListedTargets& listed, int64_t count, size_t counted, int& sent);
  // A favourite's guarded step failed: its name, or a network error.
  void favouriteFailed(const std::string& host);

  ScanDriver& driver_;
  const QueryBuffers& queries_;
};

}  // namespace gavrix
