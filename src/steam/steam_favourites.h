// Steam's server browser lists brought into the program: the favourites import
// and the targets of a scan.
#pragma once

#include <string>
#include <vector>

#include "settings/settings.h"
#include "steam/steam_files.h"
#include "steam/steam_finder.h"

namespace gavrix::steam {

// A server of Steam's lists the Favorites page would take: an IPv4 address and
// a usable port.
bool IsImportable(const SteamServer& server);

struct ImportCount {
  int added = 0;
  int alreadyListed = 0;  // in the list before, or earlier in the same import
  int bad = 0;            // no IPv4 address or no usable port
  int skipped() const { return alreadyListed + bad; }
};

// Appends every importable server not yet in favourites (same host and port
// texts), in the order given.
ImportCount ImportFavourites(const std::vector<SteamServer>& servers, std::vector<Favourite>& favourites);

// The box text after an import: "Steam: 3 added, 2 skipped".
std::string ImportReport(const ImportCount& count);

// The importable servers as scan targets, each host and port once, in the order given.
std::vector<Favourite> ServerTargets(const std::vector<SteamServer>& servers);

// Imports the favourites of every account of the Steam found in env; returns the box text.
std::string ImportSteamFavourites(std::vector<Favourite>& favourites,
                                  const SteamEnvironment& env = CurrentSteamEnvironment());

// The scan targets of one of Steam's lists, every account's, for the Steam found in env.
std::vector<Favourite> SteamTargets(ServerList list, const SteamEnvironment& env = CurrentSteamEnvironment());

}  // namespace gavrix::steam
