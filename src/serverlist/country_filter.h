// Keeping only the servers of some countries, as gavrix-scan --country does.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace gavrix {

class ServerListModel;

// The upper-case code of a two-letter country code given in either case; nullopt for
// anything else.
std::optional<std::string> CountryCode(std::string_view text);

// Removes the rows whose country is not one of codes (upper case); no codes keeps every row.
// Rows without a known country go too.
void KeepCountries(ServerListModel& list, const std::set<std::string>& codes);

}  // namespace gavrix
