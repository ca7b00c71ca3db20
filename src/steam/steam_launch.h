// Pointing the launch table at Steam: every game Steam has installed is
// started through Steam's launcher with "-applaunch <app id>".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"
#include "steam/steam_finder.h"

namespace gavrix::steam {

// Steam's app id of each launch entry, in the launch table's order
// (HL, CS1.5, CS1.6, CZERO, CSS, HL2, DOD, DODS, GMOD, TFC, TF2).
inline constexpr std::array<uint32_t, kLaunchCount> kLaunchAppIds = {70, 10, 10, 80, 240, 320, 30, 300, 4000, 20, 440};

enum class FillMode {
  EveryInstalled,  // the "Steam" button: every game Steam has
  EmptyPathsOnly,  // the first start: only games without a path
};

// The parameter text of a launch entry started through the launcher: the
// launcher's own arguments, "-applaunch <appId>", then the old parameters
// without a launcher prefix or an "-applaunch <number>" they already held.
std::string SteamParameters(const SteamLauncher& launcher, uint32_t appId, std::string_view oldParams);

// Sets ExePath and Param of every launch entry whose game steam has installed
// (and, in EmptyPathsOnly, whose path is empty); the others keep what they had.
// Returns the launch indices set, ascending; none without a launcher.
std::vector<int> FillLaunchTable(std::array<LaunchEntry, kLaunchCount>& launch, const SteamInstall& steam,
                                 FillMode mode);

// The box text after a fill: "Steam: CSS, TF2" with the games' launch names, or
// "Steam: no installed game found".
std::string FillReport(const std::vector<int>& set);

// Finds Steam in env and fills the launch table; returns the box text. The
// "Steam" button runs it with EveryInstalled; the first start, with
// EmptyPathsOnly, ignores the text.
std::string FillLaunchFromSteam(std::array<LaunchEntry, kLaunchCount>& launch, FillMode mode,
                                const SteamEnvironment& env = CurrentSteamEnvironment());

}  // namespace gavrix::steam
