// The country of an IPv4 address from the system's country database: a MaxMind-format
// database (.mmdb) where geoipupdate puts one, else the older GeoIP country file that
// Debian's geoip-database installs. Every read is bounds-checked, whatever the file holds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/geoip_legacy.h"
#include "geo/mmdb.h"

namespace gavrix {

// The address of a dotted IPv4 text ("a.b.c.d", each part 0..255), host order.
std::optional<uint32_t> ParseIpv4(std::string_view dotted);

// False for addresses no country owns: private, loopback, link-local, multicast, shared,
// "this network", reserved and broadcast.
bool IsPublicIpv4(uint32_t ip);

class CountryDatabase {
 public:
  enum class Format { None, MaxMind, Legacy };

  // Takes a database file's bytes; false (and an empty database) when they are neither format.
  bool loadBytes(std::string bytes);
  // Reads and takes a file; false when it cannot be read or is neither format.
  bool loadFile(const std::string& path);

  Format format() const { return format_; }
  bool empty() const { return format_ == Format::None; }

  // The upper-case two-letter code of the address's country; empty when the address is
  // not public, the database does not know it, or there is no database.
  std::string lookup(uint32_t ip) const;
  std::string lookup(std::string_view dotted) const;

 private:
  // Held apart so that the readers' views stay valid when the database is moved.
  std::unique_ptr<const std::string> bytes_;
  Format format_ = Format::None;
  MmdbReader mmdb_;
  LegacyCountryReader legacy_;
};

// Where the system keeps a country database, in the order they are tried.
const std::vector<std::string>& DefaultCountryDatabasePaths();

// The first of the paths that holds a database of either format; an empty database when
// none does. GAVRIX_COUNTRY_DB, when set, replaces the list by that one path (empty: none).
CountryDatabase OpenSystemCountryDatabase();
CountryDatabase OpenCountryDatabase(const std::vector<std::string>& paths);

}  // namespace gavrix
