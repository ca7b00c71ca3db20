// The favourites import and the scan targets from Steam's server lists.
#include "steam/steam_favourites.h"

#include <algorithm>

#include "scan/ranges.h"
#include "scan/scan_engine.h"

namespace gavrix::steam {

bool IsImportable(const SteamServer& server) {
  return ParseIPv4(server.host).has_value() && IsUsablePort(server.port);
}

ImportCount ImportFavourites(const std::vector<SteamServer>& servers, std::vector<Favourite>& favourites) {
  ImportCount count;
  for (const SteamServer& server : servers) {
    if (!IsImportable(server)) {
      // Checked before the duplicate search, so a malformed entry never reaches favourites.
      ++count.bad;
      continue;
    }
    const Favourite favourite{server.host, server.port};
    // The search also sees entries pushed earlier in this loop, so a server Steam lists twice is
    // added once and then counted as already listed.
    if (std::find(favourites.begin(), favourites.end(), favourite) != favourites.end()) {
      ++count.alreadyListed;
      continue;
    }
    favourites.push_back(favourite);
    ++count.added;
  }
  return count;
}

std::string ImportReport(const ImportCount& count) {
  return "Steam: " + std::to_string(count.added) + " added, " + std::to_string(count.skipped()) + " skipped";
}

std::vector<Favourite> ServerTargets(const std::vector<SteamServer>& servers) {
  std::vector<Favourite> targets;
  // The import into an empty list gives the same filtering and deduplication; the counts are
  // dropped.
  ImportFavourites(servers, targets);
  return targets;
}

std::string ImportSteamFavourites(std::vector<Favourite>& favourites, const SteamEnvironment& env) {
  const std::vector<SteamServer> servers = ReadServerLists(FindDataFolder(env.home), ServerList::Favorites);
  return ImportReport(ImportFavourites(servers, favourites));
}

std::vector<Favourite> SteamTargets(ServerList list, const SteamEnvironment& env) {
  return ServerTargets(ReadServerLists(FindDataFolder(env.home), list));
}

}  // namespace gavrix::steam
