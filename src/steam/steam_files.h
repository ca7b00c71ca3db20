// What the program reads out of Steam's own files, as pure functions over their
// texts: library folders, a game's install state, the server browser's lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gavrix::steam {

// Every library path of steamapps/libraryfolders.vdf, in file order: numbered
// blocks with a "path" (today's layout) or numbered keys holding the path
// (the older one). Empty for a broken file.
std::vector<std::string> LibraryPaths(std::string_view libraryFolders);

// Whether an appmanifest_<appid>.acf says the game is fully installed: its
// StateFlags, a decimal number, has bit 4 set. False for a broken file.
bool FullyInstalled(std::string_view appManifest);

// The app id of a manifest's file name "appmanifest_<digits>.acf"; nullopt otherwise.
std::optional<uint32_t> ManifestAppId(std::string_view fileName);

enum class ServerList { Favorites, History };

// One server of Steam's server browser lists, its texts as stored.
struct SteamServer {
  std::string host, port;  // "address" split at its last ':'; port empty when none
  std::string name;
  uint32_t appId = 0;      // 0 when missing or not a number
  int64_t lastPlayed = 0;  // seconds since 1970; 0 when missing
  bool operator==(const SteamServer&) const = default;
};

// The entries of one list of serverbrowser_hist.vdf ("Filters" > "favorites"
// or "history" > numbered blocks), in file order. Entries without an address
// are left out; the rest are returned as stored, checked by the caller. Empty
// for a broken file.
std::vector<SteamServer> ServerEntries(std::string_view serverBrowserHistory, ServerList list);

}  // namespace gavrix::steam
