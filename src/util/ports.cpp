// Port texts.
#include "util/ports.h"

#include <algorithm>

#include "util/text.h"

namespace gavrix {

std::optional<uint16_t> PortNumber(const std::string& text) {
  auto v = TryStrToInt(text);
  // nullopt when TryStrToInt gives none or the value lies outside 0 to 65535.
  if (!v || *v < 0 || *v > 65535) return std::nullopt;
  return static_cast<uint16_t>(*v);
}

bool IsUsablePort(const std::string& text) {
  const std::optional<uint16_t> port = PortNumber(text);
  // Port 0 parses but is refused here.
  return port && *port > 0;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A port number 1 to 65535 at text[i], moving i past it.
std::optional<uint16_t> ReadPort(std::string_view text, size_t& i) {
  uint32_t v = 0;
  const size_t start = i;
  while (i < text.size() && IsDigit(text[i])) {
    v = v * 10 + static_cast<uint32_t>(text[i] - '0');
    // Returning as soon as the value passes 65535 keeps long digit runs from overflowing: "70000"
    // stops at 70000. No digits, or the value 0, also give nullopt.
    if (v > 65535) return std::nullopt;
    ++i;
  }
  if (i == start || v == 0) return std::nullopt;
  return static_cast<uint16_t>(v);
}

void SkipSpaces(std::string_view text, size_t& i) {
  while (i < text.size() && IsSpace(text[i])) ++i;
}

}  // namespace

// "27015-27017, 27015" gives {27015, 27016, 27017}; the second 27015 is already present and is
// skipped.
std::optional<std::vector<uint16_t>> ParseBroadcastPorts(std::string_view text) {
  std::vector<uint16_t> ports;
  size_t i = 0;
  SkipSpaces(text, i);
  while (i < text.size()) {
    auto first = ReadPort(text, i);
    if (!first) return std::nullopt;
    uint16_t last = *first;
    SkipSpaces(text, i);
    if (i < text.size() && text[i] == '-') {
      ++i;
      SkipSpaces(text, i);
      auto end = ReadPort(text, i);
      if (!end || *end < *first) return std::nullopt;
      last = *end;
      SkipSpaces(text, i);
    }
    // p is uint32_t so that p <= last ends when last is 65535. Duplicates are skipped before the
    // limit check, so only distinct ports count towards kMaxBroadcastPorts.
    for (uint32_t p = *first; p <= last; ++p) {
      if (std::find(ports.begin(), ports.end(), p) != ports.end()) continue;
      if (ports.size() == kMaxBroadcastPorts) return std::nullopt;
      ports.push_back(static_cast<uint16_t>(p));
    }
    // Items are separated by a comma, by spaces, or both.
    if (i < text.size() && text[i] == ',') {
      ++i;
      SkipSpaces(text, i);
      // A trailing comma is refused.
      if (i == text.size()) return std::nullopt;
    } else if (i < text.size() && !IsSpace(text[i - 1])) {
      return std::nullopt;
    }
  }
  return ports;
}

}  // namespace gavrix
