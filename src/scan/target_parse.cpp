// Command-line scan targets.
#include "scan/target_parse.h"

#include <optional>

#include "scan/ranges.h"

namespace gavrix {
namespace {

bool DigitsAndDots(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
}

// A dash with an address on one side (or digits and dots on both, or on one
// with nothing on the other) is meant as a range; "cs-1" stays a host name.
bool IsRangeLike(std::string_view from, std::string_view to) {
  auto address = [](std::string_view s) { return DigitsAndDots(s) && s.find('.') != s.npos; };
  if (address(from) || address(to)) return true;
  if (from.empty() || to.empty()) return DigitsAndDots(from) || DigitsAndDots(to);
  return DigitsAndDots(from) && DigitsAndDots(to);
}

// Why text is not an IPv4 address; empty when it is one.
std::string AddressFault(std::string_view text) {
  if (text.empty()) return "an address is missing";
  if (!DigitsAndDots(text)) return "not an IPv4 address";
  int octets = 0;
  // octets counts the dots, and the loop breaks on the last part, so octets + 1 is the number of
  // parts; "1.2.3" gives 3 and is refused.
  for (size_t pos = 0;; ++octets) {
    const size_t dot = text.find('.', pos);
    const std::string_view part = text.substr(pos, dot == std::string_view::npos ? text.npos : dot - pos);
    if (part.empty()) return "empty octet";
    // The length test runs first, so stoi only ever sees one to three digits.
    if (part.size() > 3 || std::stoi(std::string(part)) > 255) return "octet above 255";
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  if (octets + 1 != 4) return "an address has four octets";
  return {};
}

std::string PortFault(std::string_view text) {
  if (text.empty()) return "the port is missing";
  if (text.find_first_not_of("0123456789") != std::string_view::npos) return "the port is not a number";
  // More than five digits is refused before stoi, so its conversion cannot overflow.
  if (text.size() > 5 || std::stoi(std::string(text)) > 65535) return "port above 65535";
  if (std::stoi(std::string(text)) == 0) return "port 0 cannot be queried";
  return {};
}

std::string RangeFault(std::string_view from, std::string_view to) {
  for (std::string_view side : {from, to}) {
    std::string fault = AddressFault(side);
    // An empty side gets the range message instead of "an address is missing".
    if (!fault.empty()) return side.empty() ? "a range needs an address on each side of the -" : fault;
  }
  // Both sides passed AddressFault, so both parse.
  const Octets f = *ParseIPv4(from), t = *ParseIPv4(to);
  if (f[0] != t[0] || f[1] != t[1]) return "a range stays within one /16";
  // The first two octets are equal, so order goes by the third octet, then the fourth.
  if (t[2] < f[2] || (t[2] == f[2] && t[3] < f[3])) return "range runs backwards";
  if (RangeTargets(from, to).count() == 0) return "the range holds no address to query";
  return {};
}

TargetParse Refused(std::string error) { return {false, {}, std::move(error)}; }

}  // namespace

TargetParse ParseScanTarget(std::string_view arg) {
  std::string_view host = arg, port;
  // The last colon splits off the port; any colon left in the host is refused further down.
  const size_t colon = arg.rfind(':');
  if (colon != std::string_view::npos) {
    host = arg.substr(0, colon);
    port = arg.substr(colon + 1);
  }
  const size_t dash = host.find('-');
  if (dash != std::string_view::npos) {
    const std::string_view from = host.substr(0, dash), to = host.substr(dash + 1);
    if (IsRangeLike(from, to)) {
      std::string fault = RangeFault(from, to);
      if (!fault.empty()) return Refused(fault);
      // Range faults are reported before a port given with the range.
      if (colon != std::string_view::npos) return Refused("a range takes no port (give --port)");
      return {true, {true, {}, {}, std::string(from), std::string(to)}, {}};
    }
  }
  if (host.empty()) return Refused("the host is missing");
  if (host.find_first_of(" \t/:") != std::string_view::npos) return Refused("not a host name or address");
  // Digits and dots must form a full address, so "1.2.3" is refused rather than looked up as a
  // name.
  if (DigitsAndDots(host)) {
    std::string fault = AddressFault(host);
    if (!fault.empty()) return Refused(fault);
  }
  if (colon != std::string_view::npos) {
    std::string fault = PortFault(port);
    if (!fault.empty()) return Refused(fault);
  }
  // Without a colon the port is "27015"; an empty port after a colon is refused by PortFault
  // above.
  return {true, {false, std::string(host), colon == std::string_view::npos ? "27015" : std::string(port), {}, {}}, {}};
}

}  // namespace gavrix
