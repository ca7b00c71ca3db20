// The launch-table fill from Steam's installed games.
#include "steam/steam_launch.h"

#include <algorithm>

namespace gavrix::steam {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// Removes word (and the blanks after it) from the front of text when text begins with it as a whole word.
bool TakeWord(std::string_view& text, std::string_view word) {
  // The word only matches whole: "runx" does not match "run", but a word at the very end of the
  // text does. TakeWord on "-applaunch 440 -novid" with "-applaunch" leaves "440 -novid".
  if (!text.starts_with(word) || (text.size() > word.size() && !IsBlank(text[word.size()]))) return false;
  text = TrimLeft(text.substr(word.size()));
  return true;
}

bool IsNumber(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  return true;
}

// The old parameters without what an earlier fill put in front of them.
std::string_view WithoutLauncherPrefix(std::string_view params) {
  std::string_view rest = TrimLeft(params);
  std::string_view probe = rest;
  // The probe works on a copy, so rest stays unchanged unless both words are found in sequence.
  if (TakeWord(probe, "run") && TakeWord(probe, kFlatpakSteamId)) rest = probe;
  probe = rest;
  if (TakeWord(probe, "-applaunch")) {
    // min turns npos into the text's end when the number is the last word.
    const size_t end = std::min(probe.find_first_of(" \t"), probe.size());
    // The "-applaunch" pair is stripped only when a number follows it; "-applaunch foo" is kept.
    if (IsNumber(probe.substr(0, end))) rest = TrimLeft(probe.substr(end));
  }
  return rest;
}

}  // namespace

// Repeated fills do not stack prefixes. With the Flatpak launcher, app 440 and old "run
// com.valvesoftware.Steam -applaunch 240 -novid", rest is "-novid", and the result is "run
// com.valvesoftware.Steam -applaunch 440 -novid".
std::string SteamParameters(const SteamLauncher& launcher, uint32_t appId, std::string_view oldParams) {
  std::string text = launcher.parameterPrefix();
  text.append("-applaunch ").append(std::to_string(appId));
  const std::string_view rest = WithoutLauncherPrefix(oldParams);
  if (!rest.empty()) text.append(" ").append(rest);
  return text;
}

std::vector<int> FillLaunchTable(std::array<LaunchEntry, kLaunchCount>& launch, const SteamInstall& steam,
                                 FillMode mode) {
  std::vector<int> set;
  // Without a launcher, no entry is touched.
  if (!steam.launcher) return set;
  for (int i = 0; i < kLaunchCount; ++i) {
    LaunchEntry& entry = launch[static_cast<size_t>(i)];
    // kLaunchAppIds runs parallel to the table; entries sharing an id (10) are set together.
    const uint32_t appId = kLaunchAppIds[static_cast<size_t>(i)];
    if (!steam.installed(appId)) continue;
    if (mode == FillMode::EmptyPathsOnly && !entry.exePath.empty()) continue;
    entry.params = SteamParameters(*steam.launcher, appId, entry.params);
    entry.exePath = steam.launcher->program;
    set.push_back(i);
  }
  return set;
}

std::string FillReport(const std::vector<int>& set) {
  if (set.empty()) return "Steam: no installed game found";
  std::string text = "Steam: ";
  for (size_t i = 0; i < set.size(); ++i) {
    if (i) text += ", ";
    if (set[i] >= 0 && set[i] < kLaunchCount) text += kLaunchGames[static_cast<size_t>(set[i])];
  }
  return text;
}

std::string FillLaunchFromSteam(std::array<LaunchEntry, kLaunchCount>& launch, FillMode mode,
                                const SteamEnvironment& env) {
  // The default env argument is evaluated on each call, so HOME and PATH are read afresh.
  return FillReport(FillLaunchTable(launch, FindSteam(env), mode));
}

}  // namespace gavrix::steam
