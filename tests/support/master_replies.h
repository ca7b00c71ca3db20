// Master replies as a master writes them, for tests, the fuzz seeds and the benchmark.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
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

// What a master answers to a request: the batch after the request's seed
// (the list's start for 0.0.0.0:0), the end marker with the last batch; nothing
// for a request of another shape or a seed not in the list.
inline std::vector<uint8_t> ServeBatch(const std::vector<MasterAddress>& list, size_t batchSize,
                                       const std::vector<uint8_t>& request) {
  if (request.size() < 4 || request[0] != 0x31) return {};
  const auto nul = std::find(request.begin() + 2, request.end(), uint8_t{0});
  const auto seed = ParseAddress(std::string_view(reinterpret_cast<const char*>(&request[2]),
                                                  static_cast<size_t>(nul - request.begin() - 2)));
  if (!seed) return {};
  size_t from = 0;
  if (*seed != MasterAddress{}) {
    const auto at = std::find(list.begin(), list.end(), *seed);
    if (at == list.end()) return {};
    from = static_cast<size_t>(at - list.begin()) + 1;
  }
  const size_t to = std::min(list.size(), from + batchSize);
  return MasterReply(std::vector<MasterAddress>(list.begin() + static_cast<std::ptrdiff_t>(from),
                                                list.begin() + static_cast<std::ptrdiff_t>(to)),
                     to == list.size());
}

}  // namespace gavrix::test
