// The master request, the batch decoder and the sieve of listed entries.
#include "master/master_protocol.h"

#include <charconv>

namespace gavrix {

namespace {

constexpr uint8_t kHeader[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x66, 0x0A};
constexpr size_t kEntrySize = 6;

// A decimal number of at most max, digits only.
std::optional<uint32_t> Number(std::string_view text, uint32_t max) {
  // More than five characters is rejected before parsing; the end check rejects any trailing
  // character, and leading zeros within five are accepted, so "080" reads as 80.
  if (text.empty() || text.size() > 5) return std::nullopt;
  uint32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v > max) return std::nullopt;
  return v;
}

}  // namespace

std::string IpText(uint32_t ip) {
  return std::to_string(ip >> 24) + '.' + std::to_string(ip >> 16 & 0xFF) + '.' + std::to_string(ip >> 8 & 0xFF) +
         '.' + std::to_string(ip & 0xFF);
}

std::string ToText(const MasterAddress& a) { return IpText(a.ip) + ':' + std::to_string(a.port); }

std::optional<MasterAddress> ParseAddress(std::string_view text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto port = Number(text.substr(colon + 1), 65535);
  if (!port) return std::nullopt;
  std::string_view ip = text.substr(0, colon);
  uint32_t value = 0;
  for (int part = 0; part < 4; ++part) {
    const size_t dot = part < 3 ? ip.find('.') : ip.size();
    if (dot == std::string_view::npos) return std::nullopt;
    auto octet = Number(ip.substr(0, dot), 255);
    // Number allows five characters, so this rejects zero-padded octets such as "0255".
    if (!octet || dot > 3) return std::nullopt;
    value = value << 8 | *octet;
    ip = part < 3 ? ip.substr(dot + 1) : std::string_view();
  }
  return MasterAddress{value, static_cast<uint16_t>(*port)};
}

bool IsKnownRegion(int region) { return (region >= 0 && region <= 7) || region == kRegionAll; }

std::vector<uint8_t> BuildMasterRequest(uint8_t region, const MasterAddress& seed, std::string_view filter) {
  const std::string seedText = ToText(seed);
  std::vector<uint8_t> out;
  out.reserve(4 + seedText.size() + filter.size());
  out.push_back(0x31);
  out.push_back(region);
  out.insert(out.end(), seedText.begin(), seedText.end());
  out.push_back(0);
  out.insert(out.end(), filter.begin(), filter.end());
  out.push_back(0);
  return out;
}

std::optional<MasterBatch> DecodeMasterBatch(const uint8_t* data, size_t size) {
  // The body must be a whole number of entries; a header-only reply decodes to an empty batch with
  // end false, which MasterQuery ignores.
  if (size < sizeof kHeader || (size - sizeof kHeader) % kEntrySize != 0) return std::nullopt;
  for (size_t i = 0; i < sizeof kHeader; ++i)
    if (data[i] != kHeader[i]) return std::nullopt;
  MasterBatch batch;
  batch.entries.reserve((size - sizeof kHeader) / kEntrySize);
  for (size_t at = sizeof kHeader; at + kEntrySize <= size; at += kEntrySize) {
    const uint8_t* e = data + at;
    // Both the address and the port are read high byte first.
    MasterAddress a{uint32_t{e[0]} << 24 | uint32_t{e[1]} << 16 | uint32_t{e[2]} << 8 | e[3],
                    static_cast<uint16_t>(e[4] << 8 | e[5])};
    // Entries after the end marker are not read.
    if (a.ip == 0 && a.port == 0) {
      batch.end = true;
      break;
    }
    batch.entries.push_back(a);
  }
  return batch;
}

Drop AddressSieve::kind(const MasterAddress& a) const {
  const uint32_t top = a.ip >> 24;
  if (a.port == 0) return Drop::PortZero;
  if (top == 0) return Drop::ZeroNet;
  if (top == 127 && !allowLoopback_) return Drop::Loopback;
  if (a.ip >> 16 == 0xA9FE) return Drop::LinkLocal;
  if (top >= 224) return Drop::Multicast;
  return Drop::None;
}

Drop AddressSieve::take(const MasterAddress& a) {
  Drop d = kind(a);
  // Only entries passing every other check are looked up in seen_, so seen_ holds kept entries
  // alone and kept() is their number; a dropped entry received twice is counted twice under its
  // kind.
  if (d == Drop::None && !seen_.insert(a.key()).second) d = Drop::Repeat;
  switch (d) {
    case Drop::None: break;
    case Drop::PortZero: ++dropped_.portZero; break;
    case Drop::ZeroNet: ++dropped_.zeroNet; break;
    case Drop::Loopback: ++dropped_.loopback; break;
    case Drop::LinkLocal: ++dropped_.linkLocal; break;
    case Drop::Multicast: ++dropped_.multicast; break;
    case Drop::Repeat: ++dropped_.repeats; break;
  }
  return d;
}

}  // namespace gavrix
