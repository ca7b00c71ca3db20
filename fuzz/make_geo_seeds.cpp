// Writes the country database fuzz target's seeds: small databases of both formats and
// every MaxMind record and tree shape into the folder given.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/geo_db_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  using gavrix::test::GeoNetwork;
  const std::vector<GeoNetwork> networks = {{0x51000000, 8, "DE"},  {0x51020000, 16, "FR"},
                                            {0x08080800, 24, "US"}, {0x01010101, 32, "AU"},
                                            {0xC1000000, 8, "NL", true}};
  std::vector<std::string> seeds = {gavrix::test::BuildLegacyCountryDb(networks)};
  for (int recordSize : {24, 28, 32})
    for (int ipVersion : {4, 6})
      for (bool pointers : {true, false})
        seeds.push_back(gavrix::test::BuildMmdbCountryDb(networks, {recordSize, ipVersion, pointers}));
  for (size_t i = 0; i < seeds.size(); ++i)
    std::ofstream(std::string(argv[1]) + "/geo-" + std::to_string(i), std::ios::binary) << seeds[i];
  return 0;
}
