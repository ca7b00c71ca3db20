// Country lookups: Debian's installed GeoIP country file and a MaxMind-format database of
// many networks, against the floor of a sorted std::map of the same ranges.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "geo/country_db.h"
#include "support/geo_db_builder.h"

namespace {

constexpr int kNetworks = 100000;
constexpr size_t kProbes = 4096;

// Draws seeded 32-bit values and keeps only those IsPublicIpv4 accepts, until 4096 are kept. Every
// call returns the same probes.
std::vector<uint32_t> PublicAddresses() {
  std::mt19937 random(7);
  std::vector<uint32_t> out;
  while (out.size() < kProbes) {
    const auto ip = static_cast<uint32_t>(random());
    if (gavrix::IsPublicIpv4(ip)) out.push_back(ip);
  }
  return out;
}

// Prefixes run from 16 to 24 (16 + 0..8). The fixed seed makes each call return the same networks,
// so the sorted-map floor indexes the same ranges as the MaxMind database.
std::vector<gavrix::test::GeoNetwork> ManyNetworks() {
  static const char* const kCodes[] = {"DE", "FR", "US", "GB", "NL", "RU", "PL", "SE", "BR", "CA"};
  std::mt19937 random(11);
  std::vector<gavrix::test::GeoNetwork> out;
  for (int i = 0; i < kNetworks; ++i)
    out.push_back({static_cast<uint32_t>(random()), 16 + static_cast<int>(random() % 9), kCodes[random() % 10]});
  return out;
}

// The probes are cycled with i % 4096. The "found" counter is the share of lookups that returned a
// non-empty code.
void RunLookups(benchmark::State& state, const gavrix::CountryDatabase& db) {
  const std::vector<uint32_t> probes = PublicAddresses();
  size_t i = 0, found = 0;
  for (auto _ : state) {
    std::string code = db.lookup(probes[i++ % probes.size()]);
    found += code.empty() ? 0 : 1;
    benchmark::DoNotOptimize(code);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_LookupInstalledLegacy(benchmark::State& state) {
  gavrix::CountryDatabase db;
  // Without the installed file the benchmark ends with an error instead of timing nothing.
  if (!db.loadFile("/usr/share/GeoIP/GeoIP.dat")) {
    state.SkipWithError("geoip-database is not installed");
    return;
  }
  RunLookups(state, db);
}
BENCHMARK(BM_LookupInstalledLegacy);

void BM_LookupMaxMind(benchmark::State& state) {
  gavrix::CountryDatabase db;
  db.loadBytes(gavrix::test::BuildMmdbCountryDb(ManyNetworks(), {28, 6, true}));
  RunLookups(state, db);
}
BENCHMARK(BM_LookupMaxMind);

// The floor: the same networks as ranges in a std::map, found with one upper_bound.
void BM_FloorSortedMap(benchmark::State& state) {
  std::map<uint32_t, std::pair<uint32_t, std::string>> ranges;
  for (const auto& n : ManyNetworks()) {
    // For prefix 20, ~0 << 12 = 0xFFFFF000, so first & mask is the range start and (first & mask)
    // | ~mask its last address. A later network with the same start overwrites the earlier entry.
    const uint32_t mask = ~uint32_t{0} << (32 - n.prefix);
    ranges[n.first & mask] = {(n.first & mask) | ~mask, n.code};
  }
  const std::vector<uint32_t> probes = PublicAddresses();
  size_t i = 0;
  for (auto _ : state) {
    const uint32_t ip = probes[i++ % probes.size()];
    std::string code;
    // upper_bound finds the first start above ip. Stepping back gives the last start at or below
    // ip, and a match needs that range's end to reach ip.
    auto it = ranges.upper_bound(ip);
    if (it != ranges.begin() && (--it)->second.first >= ip) code = it->second.second;
    benchmark::DoNotOptimize(code);
  }
}
BENCHMARK(BM_FloorSortedMap);

}  // namespace

BENCHMARK_MAIN();
