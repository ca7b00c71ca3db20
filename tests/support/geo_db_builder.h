// Small country databases in both formats the program reads, built from a list of
// networks, for tests, the benchmark and the fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gavrix::test {

struct GeoNetwork {
  uint32_t first;     // host order; bits below the prefix are ignored
  int prefix;         // 0..32
  std::string code;   // two letters
  bool registeredOnly = false;  // MaxMind: the record names only registered_country
};

struct MmdbShape {
  int recordSize = 24;  // 24, 28 or 32
  int ipVersion = 4;    // 6: the IPv4 networks sit under ::/96
  bool pointers = true; // later records point at the first record's keys
};

// A GeoIP.dat-style country file; codes outside the fixed table become index 0.
std::string BuildLegacyCountryDb(const std::vector<GeoNetwork>& networks);
// A MaxMind DB country file.
std::string BuildMmdbCountryDb(const std::vector<GeoNetwork>& networks, MmdbShape shape = {});

}  // namespace gavrix::test
