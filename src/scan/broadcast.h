// Where the broadcast step of a scan sends: every attached network's
// broadcast address, and the ports of the BroadcastPorts setting.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/net_interfaces.h"
#include "util/ports.h"

namespace gavrix {

// The broadcast address of every interface that is up, can broadcast and is
// not a loopback interface, in list order and each once. When none qualifies:
// BroadcastAddress() of localAddress(), which is asked only then; empty when
// that address is empty too.
std::vector<std::string> BroadcastTargets(const std::vector<NetInterface>& interfaces,
                                          const std::function<std::string()>& localAddress);

// The ports the broadcast step queries: the list's, or the scan port when the
// text is empty. nullopt when the text is no port list, or it is empty and
// there is no scan port.
std::optional<std::vector<uint16_t>> BroadcastPorts(std::string_view text, std::optional<uint16_t> scanPort);

}  // namespace gavrix
