// Master replies as a master writes them, for tests, the fuzz seeds and the benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "master/master_protocol.h"

namespace gavrix::test {

// FF FF FF FF 66 0A and the entries; with end, the 0.0.0.0:0 marker last.
inline std::vector<uint8_t> MasterReply(const std::vector<MasterAddress>& entries, bool end = false) {
  std::vector<uint8_t> out = {0xFF, 0xFF, 0xFF, 0xFF, 0x66, 0x0A};
  auto put = [&out](const MasterAddress& a) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(a.ip >> shift));
    out.push_back(static_cast<uint8_t>(a.port >> 8));
    out.push_back(static_cast<uint8_t>(a.port));
  };
  for (const MasterAddress& a : entries) put(a);
  if (end) put({});
  return out;
}

// a.b.c.d as a host-order address.
constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a << 24 | b << 16 | c << 8 | d; }

// count distinct servers from 10.0.0.1 up, port 27015 (a loopback master lists
// 127.x ones with loopback set).
inline std::vector<MasterAddress> ListedServers(int count, bool loopback = false, int first = 0) {
  std::vector<MasterAddress> out;
  for (int i = first; i < first + count; ++i)
    out.push_back({Ip(loopback ? 127 : 10, 2 + static_cast<uint32_t>(i) / 65025, 1 + static_cast<uint32_t>(i) / 255 % 255,
                      1 + static_cast<uint32_t>(i) % 255),
                   27015});
  return out;
}

}  // namespace gavrix::test
