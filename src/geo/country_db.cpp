// Country lookup over whichever database format the system has.
#include "geo/country_db.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace gavrix {

namespace {

// Larger files are not country databases; they are not read.
constexpr std::streamoff kMaxFileBytes = 256LL * 1024 * 1024;

// An address is in a block when its top prefix bits equal those of first.
struct Block {
  uint32_t first;
  int prefix;
};

// Ranges no country owns.
constexpr Block kNonPublic[] = {
    {0x00000000, 8},   // "this network"
    {0x0A000000, 8},   // private
    {0x64400000, 10},  // shared address space
    {0x7F000000, 8},   // loopback
    {0xA9FE0000, 16},  // link-local
    {0xAC100000, 12},  // private
    {0xC0000000, 24},  // protocol assignments
    {0xC0A80000, 16},  // private
    {0xC6120000, 15},  // benchmarking
    {0xE0000000, 4},   // multicast
    {0xF0000000, 4},   // reserved and broadcast
};

}  // namespace

std::optional<uint32_t> ParseIpv4(std::string_view dotted) {
  uint32_t ip = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (dotted.empty() || dotted.front() != '.') return std::nullopt;
      dotted.remove_prefix(1);
    }
    size_t digits = 0;
    uint32_t value = 0;
    // The three-digit cap makes "1234.0.0.0" fail at the dot check, since the fourth digit sits
    // where a dot must be; leading zeros pass, so "010" reads as 10.
    while (digits < dotted.size() && dotted[digits] >= '0' && dotted[digits] <= '9' && digits < 3)
      value = value * 10 + static_cast<uint32_t>(dotted[digits++] - '0');
    if (digits == 0 || value > 255) return std::nullopt;
    dotted.remove_prefix(digits);
    ip = (ip << 8) | value;
  }
  // Trailing text, such as a port, makes the whole text invalid.
  if (!dotted.empty()) return std::nullopt;
  return ip;
}

bool IsPublicIpv4(uint32_t ip) {
  for (const Block& b : kNonPublic) {
    const uint32_t mask = ~uint32_t{0} << (32 - b.prefix);
    if ((ip & mask) == b.first) return false;
  }
  return true;
}

bool CountryDatabase::loadBytes(std::string bytes) {
  bytes_ = std::make_unique<const std::string>(std::move(bytes));
  format_ = Format::None;
  // MaxMind is tried first, and the older format only when that fails.
  if (mmdb_.open(*bytes_)) format_ = Format::MaxMind;
  else if (legacy_.open(*bytes_)) format_ = Format::Legacy;
  // When neither format opens, the bytes are dropped and lookups answer empty.
  if (format_ == Format::None) bytes_.reset();
  return format_ != Format::None;
}

bool CountryDatabase::loadFile(const std::string& path) {
  // Opened at the end so tellg gives the size; a missing, empty, unreadable or over 256 MiB file
  // goes through loadBytes with no bytes, which drops any database loaded before.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return loadBytes({});
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > kMaxFileBytes) return loadBytes({});
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return loadBytes({});
  return loadBytes(std::move(bytes));
}

std::string CountryDatabase::lookup(uint32_t ip) const {
  // Non-public addresses answer empty without a file read; the code is copied out of the reader's
  // view into an owned string.
  if (format_ == Format::None || !IsPublicIpv4(ip)) return {};
  return std::string(format_ == Format::MaxMind ? mmdb_.lookup(ip) : legacy_.lookup(ip));
}

std::string CountryDatabase::lookup(std::string_view dotted) const {
  const std::optional<uint32_t> ip = ParseIpv4(dotted);
  return ip ? lookup(*ip) : std::string();
}

const std::vector<std::string>& DefaultCountryDatabasePaths() {
  static const std::vector<std::string> paths = {
      "/var/lib/GeoIP/GeoLite2-Country.mmdb",       "/var/lib/GeoIP/GeoIP2-Country.mmdb",
      "/usr/share/GeoIP/GeoLite2-Country.mmdb",     "/usr/share/GeoIP/GeoIP2-Country.mmdb",
      "/usr/local/share/GeoIP/GeoLite2-Country.mmdb", "/usr/share/GeoIP/GeoIP.dat",
  };
  return paths;
}

CountryDatabase OpenCountryDatabase(const std::vector<std::string>& paths) {
  CountryDatabase db;
  // The first path that loads wins; empty entries are skipped, and when none loads the database is
  // empty.
  for (const std::string& path : paths)
    if (!path.empty() && db.loadFile(path)) break;
  return db;
}

CountryDatabase OpenSystemCountryDatabase() {
  if (const char* only = std::getenv("GAVRIX_COUNTRY_DB")) return OpenCountryDatabase({only});
  return OpenCountryDatabase(DefaultCountryDatabasePaths());
}

}  // namespace gavrix
