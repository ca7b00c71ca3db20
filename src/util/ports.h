// Port texts as the settings and the scan read them, and a host with its port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gavrix {

// A favourite or a refresh entry: host (or address) text and port text as stored.
struct HostPort {
  std::string host, port;
  bool operator==(const HostPort&) const = default;
};

// Reads a port text as the scan and the senders do: a decimal number 0 to 65535.
std::optional<uint16_t> PortNumber(const std::string& text);
// A port text a scan can use: PortNumber gives 1 to 65535. What the program
// accepts where a port is entered.
bool IsUsablePort(const std::string& text);

// Most ports a BroadcastPorts text may list.
inline constexpr size_t kMaxBroadcastPorts = 64;

// A port list such as "27015-27020, 27215": single ports and ranges of ports
// 1 to 65535, separated by commas and/or spaces, at most kMaxBroadcastPorts
// ports in all; a port listed twice is taken once. An empty or blank text
// gives an empty list. nullopt for anything else.
std::optional<std::vector<uint16_t>> ParseBroadcastPorts(std::string_view text);

}  // namespace gavrix
