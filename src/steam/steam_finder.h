// Finding this user's Steam: its launcher, its data folder, its libraries and
// the games it has fully installed. Only reads files; never writes into Steam's folders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "steam/steam_files.h"

namespace gavrix::steam {

// Where to look: the user's home folder and the program search path (PATH's
// syntax: folders separated by ':'; empty entries are ignored).
struct SteamEnvironment {
  std::string home;
  std::string path;
};

// The process's HOME and PATH, with /usr/games added to the path when missing
// (Debian's steam package installs there, and desktop sessions may leave it out).
SteamEnvironment CurrentSteamEnvironment();

inline constexpr const char* kFlatpakSteamId = "com.valvesoftware.Steam";

// The program that starts Steam and the arguments that go before its own:
// "steam" found on the path, or flatpak with "run com.valvesoftware.Steam".
struct SteamLauncher {
  std::string program;
  std::vector<std::string> arguments;
  bool flatpak = false;
  // The arguments as the start of a launch entry's parameter text, with a trailing blank; empty for "steam".
  std::string parameterPrefix() const;
};

struct SteamInstall {
  std::optional<SteamLauncher> launcher;
  std::string dataFolder;              // symbolic links resolved; empty when none was found
  std::vector<std::string> libraries;  // existing folders, links resolved, the data folder first
  std::vector<uint32_t> installedApps; // fully installed app ids, ascending, each once
  bool installed(uint32_t appId) const;
};

// The first executable regular file named name in the path's folders; empty when none.
std::string FindOnPath(const std::string& name, const std::string& path);

// The launcher: steam on the path; else, when the home holds the Flatpak's
// folder .var/app/com.valvesoftware.Steam, flatpak on the path; else nullopt.
std::optional<SteamLauncher> FindLauncher(const SteamEnvironment& env);

// The first of ~/.steam/steam, ~/.local/share/Steam and the Flatpak's
// ~/.var/app/com.valvesoftware.Steam/.local/share/Steam and .../data/Steam
// that is a folder (links followed), resolved; empty when none is.
std::string FindDataFolder(const std::string& home);

// Launcher, data folder, libraries (the data folder and every path of its
// steamapps/libraryfolders.vdf) and the app ids whose manifest in a library's
// steamapps folder says fully installed. Missing, unreadable or broken files
// just give less.
SteamInstall FindSteam(const SteamEnvironment& env);

// Entries of one list of serverbrowser_hist.vdf for every account under the
// data folder's userdata/<account>/7/remote/, accounts in name order.
std::vector<SteamServer> ReadServerLists(const std::string& dataFolder, ServerList list);

}  // namespace gavrix::steam
