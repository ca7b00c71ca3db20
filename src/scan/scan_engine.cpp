// The scan engine.
#include "scan/scan_engine.h"

#include "scan/broadcast.h"
#include "util/text.h"

namespace gavrix {

// The first send failing returns false at once, so `between` does not run and the old info query
// is not sent.
bool ScanEngine::sendInfo(const std::string& host, uint16_t port, const std::function<void()>& between,
                          bool broadcast) {
  if (!driver_.send(host, port, queries_.sourceInfo(), broadcast)) return false;
  if (between) between();
  // With ScanOld off the result is just the first send's. ScanOld is read only after `between` has
  // run, so a change made during that pause already applies.
  return !driver_.scanOld() || driver_.send(host, port, queries_.oldInfo(), broadcast);
}

ScanEngine::End ScanEngine::run(const ScanPlan& plan) {
  // Count, pumping once per counted range target so the front end stays live.
  int64_t count = static_cast<int64_t>(plan.favourites.size());
  for (const RangeTargets& r : plan.ranges) {
    // This pass only counts. The callback returns true to keep forEach going, and each counted
    // target pumps once.
    r.forEach([&](uint8_t, uint8_t, uint8_t, uint8_t) {
      ++count;
      driver_.pump();
      return true;
    });
  }
  // listedCounted is how many listed targets are already in count, so listedSteps adds only later
  // growth. Example: 3 favourites, one range of 10 and 5 listed give progressMax(18).
  const size_t listedCounted = plan.listed ? plan.listed->total() : 0;
  count += static_cast<int64_t>(listedCounted);
  driver_.progressMax(count);

  // Counts every step done, failed ones included, across the favourites, the broadcast, the ranges
  // and the listed targets.
  int sent = 0;
  for (const HostPort& f : plan.favourites) {
    // The guarded step: a bad port, an unknown host or a failed send skips the rest.
    bool ok = [&] {
      driver_.aim(f.host);
      auto port = PortNumber(f.port);
      if (!port) return false;
      // The Delay is split around the Source query: half before it and half inside `between`,
      // before the old query. Delay 25 sleeps 12 and 12 by integer division. progressStep only
      // runs once the first send has succeeded.
      driver_.sleep(static_cast<unsigned>(driver_.delay() / 2));
      return sendInfo(f.host, *port, [&] {
        driver_.sleep(static_cast<unsigned>(driver_.delay() / 2));
        driver_.progressStep();
      });
    }();
    if (!ok) favouriteFailed(f.host);
    // The stop test comes after the failure report but before pump and stepDone, so a favourite
    // that ends the run is not reported as done.
    if (driver_.stopRequested()) return End::Stopped;
    driver_.pump();
    driver_.stepDone(ScanStep::RunFavourite, f.host, ++sent);
  }

  // One step, without sleep, stop test, pump or gauge step.
  if (plan.broadcast) {
    // A failed broadcast reports a single network error, whichever target or port failed.
    if (!broadcastStep(plan)) driver_.networkError();
    driver_.stepDone(ScanStep::Broadcast, std::string(), ++sent);
  }

  for (const RangeTargets& r : plan.ranges) {
    // forEach returns false when the callback returned false, which only the stop test does here.
    bool stopped = !r.forEach([&](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
      const std::string target = FormatIPv4(a, b, c, d);
      bool ok = [&] {
        // Without a scan port every range target fails as a network error but still counts in
        // sent. Range targets get no sleep before the first query and the full Delay between the
        // two.
        if (!plan.scanPort ||
            !sendInfo(target, *plan.scanPort, [&] { driver_.sleep(static_cast<unsigned>(driver_.delay())); }))
          return false;
        // Unlike a favourite, a range target steps the gauge only after both queries were sent.
        driver_.progressStep();
        return true;
      }();
      if (!ok) driver_.networkError();
      if (driver_.stopRequested()) return false;
      driver_.pump();
      driver_.stepDone(ScanStep::RunRange, target, ++sent);
      return true;
    });
    if (stopped) return End::Stopped;
  }
  // Listed targets come last. count is passed by value, so the growth is tracked inside
  // listedSteps.
  if (plan.listed && !listedSteps(*plan.listed, count, listedCounted, sent)) return End::Stopped;
  return End::Complete;
}

bool ScanEngine::listedSteps(ListedTargets& listed, int64_t count, size_t counted, int& sent) {
  // The gauge's end moves out as the list grows.
  for (;;) {
    // Example: counted 5 and a total that grew to 8 add 3 to count before the next target.
    if (listed.total() != counted) {
      count += static_cast<int64_t>(listed.total() - counted);
      counted = listed.total();
      driver_.progressMax(count);
    }
    if (listed.empty()) {
      // An empty list that has ended finishes the run; an empty one that has not ended waits,
      // pumps and tests for stop.
      if (listed.ended()) return true;
      // Waiting for the next batch: the pump delivers it.
      driver_.sleep(kListedWaitMs);
      driver_.pump();
      if (driver_.stopRequested()) return false;
      continue;
    }
    const ListedTargets::Target target = listed.take();
    bool ok = sendInfo(target.host, target.port, [&] { driver_.sleep(static_cast<unsigned>(driver_.delay())); });
    // A failed listed target is always a network error, never a cannotResolve.
    if (ok) driver_.progressStep();
    else driver_.networkError();
    if (driver_.stopRequested()) return false;
    driver_.pump();
    driver_.stepDone(ScanStep::RunListed, target.host, ++sent);
  }
}

bool ScanEngine::broadcastStep(const ScanPlan& plan) {
  // Every listed port on every attached network's broadcast address, in order.
  const auto ports = BroadcastPorts(plan.broadcastPorts, plan.scanPort);
  // The port text did not yield a list of ports.
  if (!ports) return false;
  // localAddress is passed as a callback, so the driver is asked for it only when BroadcastTargets
  // calls it.
  const std::vector<std::string> targets = BroadcastTargets(driver_.interfaces(), [this] { return driver_.localAddress(); });
  if (targets.empty()) return false;
  for (const std::string& target : targets)
    for (uint16_t port : *ports)
      if (!sendInfo(target, port, {}, true)) return false;
  return true;
}

void ScanEngine::refresh(const std::vector<HostPort>& list) {
  // The size is read at each pass and the entry is copied, because the pump below may rewrite the
  // list.
  for (size_t i = 0; i < list.size(); ++i) {
    const HostPort entry = list[i];
    bool ok = [&] {
      auto port = PortNumber(entry.port);
      if (!port) return false;
      // The pump comes before the send, and only for an entry whose port is valid.
      driver_.pump();
      return sendInfo(entry.host, *port);
    }();
    if (!ok) driver_.networkError();
  }
}

// A tick has no Delay sleeps, no stop test and no gauge step; stepDone always gets 0 for sent.
void ScanEngine::favouritesTick(const std::vector<HostPort>& favourites) {
  for (const HostPort& f : favourites) {
    bool ok = [&] {
      driver_.aim(f.host);
      auto port = PortNumber(f.port);
      return port && sendInfo(f.host, *port);
    }();
    if (!ok) favouriteFailed(f.host);
    driver_.pump();
    driver_.stepDone(ScanStep::TickFavourite, f.host, 0);
  }
}

void ScanEngine::favouriteFailed(const std::string& host) {
  if (driver_.lastSendUnresolved())
    driver_.cannotResolve(host);
  else
    driver_.networkError();
}

bool ScanEngine::sendDetails(const std::string& address, uint16_t port) {
  if (!driver_.send(address, port, queries_.sourceRules(), false)) return false;
  // Fixed pauses of 10, 5 and 10 ms are used here, not Delay. The first failing send ends the
  // sequence.
  driver_.sleep(10);
  if (!driver_.send(address, port, queries_.sourcePlayers(), false)) return false;
  driver_.sleep(5);
  if (!driver_.scanOld()) return true;
  if (!driver_.send(address, port, queries_.oldPlayers(), false)) return false;
  driver_.sleep(10);
  return driver_.send(address, port, queries_.oldRules(), false);
}

}  // namespace gavrix
