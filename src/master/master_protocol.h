// The master server protocol, client side: the request, the reply's batches of
// addresses, and the entries no game server can be at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace gavrix {

// An IPv4 address (host order: 127.0.0.1 is 0x7F000001) and a port.
struct MasterAddress {
  uint32_t ip = 0;
  uint16_t port = 0;
  bool operator==(const MasterAddress&) const = default;
  uint64_t key() const { return uint64_t{ip} << 16 | port; }
};

// "a.b.c.d:port".
std::string ToText(const MasterAddress& a);
// "a.b.c.d" only.
std::string IpText(uint32_t ip);
// Reads "a.b.c.d:port" (the port required, 0 to 65535); nullopt for anything else.
std::optional<MasterAddress> ParseAddress(std::string_view text);

// Regions of the request's region byte.
inline constexpr uint8_t kRegionAll = 255;
// A region byte the masters know: 0 to 7, or 255.
bool IsKnownRegion(int region);

// The request: 0x31, the region, the seed "a.b.c.d:port" and a NUL, the filter and a NUL.
std::vector<uint8_t> BuildMasterRequest(uint8_t region, const MasterAddress& seed, std::string_view filter);

// One reply: FF FF FF FF 66 0A, then 6-byte entries (address, port in network
// order). The entry 0.0.0.0:0 ends the list; entries after it are not read.
struct MasterBatch {
  std::vector<MasterAddress> entries;  // as received, the end marker not included
  bool end = false;                    // the end marker was in it
};
// nullopt for a reply of another shape: too short, another header, or a body
// that is not a whole number of entries.
std::optional<MasterBatch> DecodeMasterBatch(const uint8_t* data, size_t size);

// Why an entry is not a target.
enum class Drop { None, PortZero, ZeroNet, Loopback, LinkLocal, Multicast, Repeat };

struct DropCounts {
  int portZero = 0, zeroNet = 0, loopback = 0, linkLocal = 0, multicast = 0, repeats = 0;
  int total() const { return portZero + zeroNet + loopback + linkLocal + multicast + repeats; }
  bool operator==(const DropCounts&) const = default;
};

// Keeps the entries a game server can be at, each once: drops port 0,
// 0.0.0.0/8, 127.0.0.0/8 (unless the master is on loopback itself),
// 169.254.0.0/16, 224.0.0.0/3 and repeats, counting each kind.
class AddressSieve {
 public:
  explicit AddressSieve(bool allowLoopback) : allowLoopback_(allowLoopback) {}
  Drop take(const MasterAddress& a);
  const DropCounts& dropped() const { return dropped_; }
  int kept() const { return static_cast<int>(seen_.size()); }

 private:
  Drop kind(const MasterAddress& a) const;
  bool allowLoopback_;
  DropCounts dropped_;
  std::unordered_set<uint64_t> seen_;
};

}  // namespace gavrix
