// Steam's launcher, folders and installed games, found by reading the file system.
#include "steam/steam_finder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace gavrix::steam {

namespace fs = std::filesystem;

namespace {

// Steam's files are small; anything larger is not one of them and is not read.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

// Reads the whole file into a string, or nullopt when the path is not a regular file, its size
// cannot be read, it is over 8 MiB (8u << 20 = 8,388,608 bytes), or it cannot be opened. The
// error_code overloads keep filesystem failures from throwing, so a failure just reads as no file.
std::optional<std::string> ReadSmallFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // Trimmed to the bytes actually read, so a file that is shorter when read than when measured
  // gives the shorter text.
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

// The folder with links resolved, or nullopt when it is no folder.
std::optional<std::string> ResolvedFolder(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return std::nullopt;
  // canonical makes the path absolute and resolves every link, so a link and its target give the
  // same string; Libraries compares these strings to drop duplicates.
  fs::path resolved = fs::canonical(path, ec);
  if (ec) return std::nullopt;
  return resolved.string();
}

// Names of the entries of a folder, sorted; empty when it cannot be listed.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // increment(ec) ends the loop on a listing error, and the names gathered so far are still
  // returned.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) names.push_back(it->path().filename().string());
  // directory_iterator gives no fixed order, so sorting is what makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// The data folder always comes first, whether or not the vdf lists it. FindDataFolder has already
// resolved it, so a vdf path that resolves to the same string is not added twice: a vdf listing
// the data folder and /mnt/games gives {dataFolder, resolved /mnt/games}.
std::vector<std::string> Libraries(const std::string& dataFolder) {
  std::vector<std::string> libraries{dataFolder};
  const std::optional<std::string> text = ReadSmallFile(fs::path(dataFolder) / "steamapps" / "libraryfolders.vdf");
  if (!text) return libraries;
  for (const std::string& path : LibraryPaths(*text)) {
    // Relative paths are skipped.
    if (path.empty() || path[0] != '/') continue;  // only absolute paths mean a folder here
    const std::optional<std::string> folder = ResolvedFolder(path);
    if (folder && std::find(libraries.begin(), libraries.end(), *folder) == libraries.end())
      libraries.push_back(*folder);
  }
  return libraries;
}

std::vector<uint32_t> InstalledApps(const std::vector<std::string>& libraries) {
  std::vector<uint32_t> apps;
  for (const std::string& library : libraries) {
    const fs::path steamapps = fs::path(library) / "steamapps";
    // ManifestAppId keeps only appmanifest_<digits>.acf names; every other entry is skipped
    // without being read.
    for (const std::string& name : FolderNames(steamapps)) {
      const std::optional<uint32_t> id = ManifestAppId(name);
      if (!id) continue;
      const std::optional<std::string> text = ReadSmallFile(steamapps / name);
      if (text && FullyInstalled(*text)) apps.push_back(*id);
    }
  }
  // Sorting and then unique leave the ids ascending, each once, which the binary_search in
  // SteamInstall::installed needs. An app found in two libraries, {440, 10, 440}, becomes {10,
  // 440}.
  std::sort(apps.begin(), apps.end());
  apps.erase(std::unique(apps.begin(), apps.end()), apps.end());
  return apps;
}

}  // namespace

std::string SteamLauncher::parameterPrefix() const {
  std::string prefix;
  // Each argument is followed by a blank: the Flatpak launcher gives "run com.valvesoftware.Steam
  // ", and no arguments give "".
  for (const std::string& a : arguments) prefix.append(a).append(" ");
  return prefix;
}

bool SteamInstall::installed(uint32_t appId) const {
  return std::binary_search(installedApps.begin(), installedApps.end(), appId);
}

SteamEnvironment CurrentSteamEnvironment() {
  const char* home = std::getenv("HOME");
  const char* path = std::getenv("PATH");
  // An unset HOME or PATH becomes an empty string.
  SteamEnvironment env{home ? home : "", path ? path : ""};
  // Padding with ':' lets one search match /usr/games at the start, middle or end of PATH:
  // "/usr/bin:/usr/games" becomes ":/usr/bin:/usr/games:", which contains ":/usr/games:". An empty
  // PATH becomes just "/usr/games".
  const std::string padded = ":" + env.path + ":";
  if (padded.find(":/usr/games:") == std::string::npos && padded.find(":/usr/games/:") == std::string::npos)
    env.path += env.path.empty() ? "/usr/games" : ":/usr/games";
  return env;
}

std::string FindOnPath(const std::string& name, const std::string& path) {
  size_t start = 0;
  // After the last folder, start becomes size + 1 and the loop ends. An empty path or a trailing
  // ':' yields an empty folder, which is skipped.
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string folder = path.substr(start, end - start);
    start = end + 1;
    if (folder.empty()) continue;
    const fs::path candidate = fs::path(folder) / name;
    std::error_code ec;
    // is_regular_file follows links, so a link to an executable counts; access(X_OK) checks
    // execute permission for the process's real user.
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

std::optional<SteamLauncher> FindLauncher(const SteamEnvironment& env) {
  // A steam program on the path wins over the Flatpak.
  if (std::string steam = FindOnPath("steam", env.path); !steam.empty())
    return SteamLauncher{std::move(steam), {}, false};
  std::error_code ec;
  // flatpak is only used when this user's home holds the Flatpak's Steam folder.
  if (env.home.empty() || !fs::is_directory(fs::path(env.home) / ".var/app" / kFlatpakSteamId, ec)) return std::nullopt;
  std::string flatpak = FindOnPath("flatpak", env.path);
  if (flatpak.empty()) return std::nullopt;
  return SteamLauncher{std::move(flatpak), {"run", kFlatpakSteamId}, true};
}

std::string FindDataFolder(const std::string& home) {
  if (home.empty()) return {};
  const fs::path flatpak = fs::path(home) / ".var/app" / kFlatpakSteamId;
  const fs::path candidates[] = {fs::path(home) / ".steam/steam", fs::path(home) / ".local/share/Steam",
                                 flatpak / ".local/share/Steam", flatpak / "data/Steam"};
  for (const fs::path& candidate : candidates)
    if (std::optional<std::string> folder = ResolvedFolder(candidate)) return *folder;
  return {};
}

SteamInstall FindSteam(const SteamEnvironment& env) {
  SteamInstall steam;
  steam.launcher = FindLauncher(env);
  steam.dataFolder = FindDataFolder(env.home);
  // The launcher is kept even without a data folder, but the libraries and installed apps then
  // stay empty.
  if (steam.dataFolder.empty()) return steam;
  steam.libraries = Libraries(steam.dataFolder);
  steam.installedApps = InstalledApps(steam.libraries);
  return steam;
}

std::vector<SteamServer> ReadServerLists(const std::string& dataFolder, ServerList list) {
  std::vector<SteamServer> servers;
  if (dataFolder.empty()) return servers;
  const fs::path userdata = fs::path(dataFolder) / "userdata";
  // Accounts come in sorted name order, and each account's entries are appended in file order; an
  // account without a readable file adds nothing.
  for (const std::string& account : FolderNames(userdata)) {
    const std::optional<std::string> text = ReadSmallFile(userdata / account / "7/remote/serverbrowser_hist.vdf");
    if (!text) continue;
    std::vector<SteamServer> entries = ServerEntries(*text, list);
    servers.insert(servers.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
  }
  return servers;
}

}  // namespace gavrix::steam
