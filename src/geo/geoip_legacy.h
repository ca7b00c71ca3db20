// The older GeoIP country file (GeoIP.dat): a binary tree of 3-byte records, two per
// node, walked from the address's highest bit; a record from the country base up names
// the country by its index in a fixed table.
#pragma once

#include <cstdint>
#include <string_view>

namespace gavrix {

// Records from this value up are leaves: the value minus it is the country index.
inline constexpr uint32_t kLegacyCountryBegin = 16776960;
inline constexpr int kLegacyCountryCount = 255;

// The code of a country index ("--" for index 0); empty outside the table.
std::string_view LegacyCountryCode(int index);

class LegacyCountryReader {
 public:
  // Checks the file's trailing edition mark; false when it is missing or names another kind
  // of database. The bytes must outlive the reader.
  bool open(std::string_view file);
  // The country code of the address; empty when unknown or not a country.
  std::string_view lookup(uint32_t ip) const;

 private:
  std::string_view file_;
};

}  // namespace gavrix
