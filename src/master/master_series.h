// What a run asks the masters: one series per shown game that masters list by
// app id, with the region and the user's extra filter text; and the master list
// as the settings hold it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "query/catalogue.h"

namespace gavrix {

// The app id masters list a filter flag's game under; nullopt for games that
// have none (CS 1.5).
std::optional<uint16_t> MasterAppId(GameFlag flag);

struct MasterSeries {
  uint16_t appId = 0;
  std::string filter;  // "\appid\<id>" and the extra text
  bool operator==(const MasterSeries&) const = default;
};

// One series per flag that is on and has an app id, in flag order.
std::vector<MasterSeries> BuildMasterSeries(const std::array<bool, kGameFlagCount>& games, std::string_view extra);

// The name a series' list is kept under in the cache: region and filter.
std::string MasterListKey(uint8_t region, std::string_view filter);

// A master as the settings or the command line name it.
struct MasterHost {
  std::string host;
  uint16_t port = 27011;
  bool operator==(const MasterHost&) const = default;
};
inline constexpr uint16_t kMasterPort = 27011;
inline constexpr std::string_view kDefaultMasterServers = "hl2master.steampowered.com:27011";

// "host[:port]" (default port 27011); nullopt for an empty host or a port that
// is not 1 to 65535.
std::optional<MasterHost> ParseMasterHost(std::string_view text);
// The MasterServers text: entries split at commas, semicolons and blanks;
// entries that do not parse are skipped.
std::vector<MasterHost> ParseMasterServers(std::string_view text);

}  // namespace gavrix
