// Broadcast targets and the broadcast port list.
#include "scan/broadcast.h"

#include <algorithm>

#include "scan/ranges.h"

namespace gavrix {

std::vector<std::string> BroadcastTargets(const std::vector<NetInterface>& interfaces,
                                          const std::function<std::string()>& localAddress) {
  std::vector<std::string> targets;
  for (const NetInterface& n : interfaces) {
    if (!n.up || n.loopback || !n.canBroadcast) continue;
    auto octets = ParseIPv4(n.broadcast);
    // Skipped when the text is no IPv4 address or all its octets are zero.
    if (!octets || *octets == Octets{}) continue;
    // Duplicates are found by exact text, so two interfaces on one network add a single target.
    if (std::find(targets.begin(), targets.end(), n.broadcast) == targets.end()) targets.push_back(n.broadcast);
  }
  if (targets.empty()) {
    // An empty function counts as no local address; it is called only when no interface qualified.
    const std::string local = localAddress ? localAddress() : std::string();
    if (!local.empty()) targets.push_back(BroadcastAddress(local));
  }
  return targets;
}

std::optional<std::vector<uint16_t>> BroadcastPorts(std::string_view text, std::optional<uint16_t> scanPort) {
  auto ports = ParseBroadcastPorts(text);
  if (!ports) return std::nullopt;
  // A text that parses to no ports falls back to the scan port alone.
  if (ports->empty()) {
    if (!scanPort) return std::nullopt;
    ports->push_back(*scanPort);
  }
  return ports;
}

}  // namespace gavrix
