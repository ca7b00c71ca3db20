// The scan plan from the settings.
#include "scan/scan_plan.h"

namespace gavrix {

ScanPlan PlanFrom(const Settings& s, int scanPortChoice) {
  ScanPlan plan;
  plan.favourites = s.favourites;
  for (const ScanRange& r : s.ranges)
    if (r.checked) plan.ranges.emplace_back(r.from, r.to);
  // Unchecked ranges are dropped. scanPort is empty when the chosen port text is not a valid port,
  // and run then fails every range target.
  plan.scanPort = PortNumber(scanPortChoice == kScanHltvPort ? s.HLTVPort : s.CSPort);
  plan.broadcast = s.Broadcast;
  plan.broadcastPorts = s.BroadcastPorts;
  return plan;
}

}  // namespace gavrix
