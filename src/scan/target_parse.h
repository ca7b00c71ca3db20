// Command-line scan targets: HOST[:PORT], an IPv4 address, or a range FROM-TO.
// Anything that looks like an address or a range but is not a usable one is
// refused with a reason, instead of being taken for a host name.
#pragma once

#include <string>
#include <string_view>

namespace gavrix {

struct ScanTarget {
  bool range = false;
  std::string host, port;  // HOST[:PORT]; port "27015" when none was given
  std::string from, to;    // FROM-TO
};

struct TargetParse {
  bool ok = false;
  ScanTarget target;
  std::string error;  // what is wrong, e.g. "octet above 255"; empty when ok
};

TargetParse ParseScanTarget(std::string_view arg);

}  // namespace gavrix
