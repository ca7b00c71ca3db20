// The launch table pointed at Steam: the parameter text, which entries a fill
// sets in each mode, the box text, and the command line the launcher then builds.
#include "steam/steam_launch.h"

#include <gtest/gtest.h>

#include "launch/command_line.h"
#include "steam/fake_steam.h"

using namespace gavrix;
using namespace gavrix::steam;

namespace {

// The native launcher has no leading arguments, while the flatpak one puts "run
// com.valvesoftware.Steam" before every parameter text, as the first test's expected strings show.
const SteamLauncher kNativeSteam{"/usr/games/steam", {}, false};
const SteamLauncher kFlatpakSteam{"/usr/bin/flatpak", {"run", "com.valvesoftware.Steam"}, true};

// The data folder is fixed, and callers may swap the launcher afterwards; the fill test does this
// to try an empty optional.
SteamInstall Installed(const SteamLauncher& launcher, std::vector<uint32_t> apps) {
  SteamInstall s;
  s.launcher = launcher;
  s.dataFolder = "/home/u/.local/share/Steam";
  s.installedApps = std::move(apps);
  return s;
}

}  // namespace

// Each case starts from the old parameter text, drops any leading launcher prefix and "-applaunch
// N" pair, and puts the current prefix and app id in front. For example, app 80 with "  -applaunch
// 10\t-game czero" gives "-applaunch 80 -game czero": the old id 10 is replaced and the whitespace
// is collapsed.
TEST(SteamLaunch, ParametersStartWithTheLauncherAndAppIdOnce) {
  struct Case {
    // A reference is enough here because every case binds to the namespace constants, which
    // outlive the array.
    const SteamLauncher& launcher;
    uint32_t app;
    const char* old;
    const char* params;
  } cases[] = {
      {kNativeSteam, 240, "-steam -game cstrike -console", "-applaunch 240 -steam -game cstrike -console"},
      {kNativeSteam, 440, "", "-applaunch 440"},
      {kNativeSteam, 440, "  ", "-applaunch 440"},
      {kNativeSteam, 240, "-applaunch 240 -console", "-applaunch 240 -console"},
      {kNativeSteam, 80, "  -applaunch 10\t-game czero", "-applaunch 80 -game czero"},
      {kNativeSteam, 240, "run com.valvesoftware.Steam -applaunch 240 -x", "-applaunch 240 -x"},
      {kFlatpakSteam, 240, "-game cstrike", "run com.valvesoftware.Steam -applaunch 240 -game cstrike"},
      {kFlatpakSteam, 240, "run com.valvesoftware.Steam -applaunch 240 -x", "run com.valvesoftware.Steam -applaunch 240 -x"},
      {kFlatpakSteam, 440, "-applaunch 440", "run com.valvesoftware.Steam -applaunch 440"},
      // Words that only look like the prefix are parameters of the user's.
      {kNativeSteam, 70, "-applaunchx 5", "-applaunch 70 -applaunchx 5"},
      {kNativeSteam, 70, "-applaunch -console", "-applaunch 70 -applaunch -console"},
      {kNativeSteam, 70, "run other -console", "-applaunch 70 run other -console"},
  };
  // Streaming the old text names the failing case.
  for (const Case& c : cases) EXPECT_EQ(SteamParameters(c.launcher, c.app, c.old), c.params) << c.old;
}

TEST(SteamLaunch, FillSetsInstalledGamesAndKeepsTheOthers) {
  Settings defaults;
  // Giving entry 2 a path is what separates the two modes: the same apps set {1, 2, 4, 10} in
  // EveryInstalled but only {1, 4, 10} in EmptyPathsOnly. Together with 240→4 and 440→10, this
  // shows app 10 fills both entries 1 and 2.
  defaults.launch[2].exePath = "/opt/hl/hl_linux";  // CS1.6 has a path of its own
  const auto original = defaults.launch;
  struct Case {
    const char* name;
    std::optional<SteamLauncher> launcher;
    std::vector<uint32_t> apps;
    FillMode mode;
    std::vector<int> set;
  } cases[] = {
      {"button", kNativeSteam, {10, 240, 440, 12345}, FillMode::EveryInstalled, {1, 2, 4, 10}},
      {"first start", kNativeSteam, {10, 240, 440}, FillMode::EmptyPathsOnly, {1, 4, 10}},
      {"every app", kFlatpakSteam, {10, 20, 30, 70, 80, 240, 300, 320, 440, 4000}, FillMode::EveryInstalled,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"no game", kNativeSteam, {12345}, FillMode::EveryInstalled, {}},
      {"no launcher", std::nullopt, {240}, FillMode::EveryInstalled, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The install always gets a launcher first and is then overwritten, so the "no launcher" case
    // has 240 installed yet sets nothing.
    SteamInstall steam = Installed(kNativeSteam, c.apps);
    steam.launcher = c.launcher;
    auto launch = original;
    // The return value lists the indexes that were set, in ascending order.
    EXPECT_EQ(FillLaunchTable(launch, steam, c.mode), c.set);
    for (size_t i = 0; i < launch.size(); ++i) {
      const bool set = std::find(c.set.begin(), c.set.end(), static_cast<int>(i)) != c.set.end();
      if (!set) {
        EXPECT_EQ(launch[i], original[i]) << i;
        continue;
      }
      // This dereference is reached only when an index was set, and no case sets one without a
      // launcher.
      EXPECT_EQ(launch[i].exePath, c.launcher->program) << i;
      // The new parameters are built from the entry's original text, so the user's own words
      // survive the fill.
      EXPECT_EQ(launch[i].params, SteamParameters(*c.launcher, kLaunchAppIds[i], original[i].params)) << i;
    }
    // A second fill changes nothing more.
    auto again = launch;
    // A refill is stable because SteamParameters removes the prefix it added. In EmptyPathsOnly
    // the filled entries also now have paths, so they are skipped.
    FillLaunchTable(again, steam, c.mode);
    EXPECT_EQ(again, launch);
  }
}

TEST(SteamLaunch, ReportNamesTheGamesSet) {
  // Indexes map to short game codes in the order given, and an empty list gives the not-found
  // text.
  EXPECT_EQ(FillReport({4, 10}), "Steam: CSS, TF2");
  EXPECT_EQ(FillReport({0}), "Steam: HL");
  EXPECT_EQ(FillReport({}), "Steam: no installed game found");
}

TEST(SteamLaunch, TheLauncherCommandLineOfAFilledEntry) {
  using Args = std::vector<std::string>;
  Settings s;
  // Default settings with only 240 installed fill just entry 4, keeping its default "-steam -game
  // cstrike -console".
  FillLaunchTable(s.launch, Installed(kNativeSteam, {240}), FillMode::EveryInstalled);
  const LaunchEntry& css = s.launch[4];
  const std::optional<GivenPassword> password = GivenPassword{"two words", "127.0.0.5", "27015"};
  // The password contains a space, so it is single-quoted in the text; SplitArguments then turns
  // it back into the one argument "two words".
  const std::string text = ParameterText(css.params, "127.0.0.5", "27015", PasswordArgument(password, "127.0.0.5", "27015"));
  EXPECT_EQ(text, "-applaunch 240 -steam -game cstrike -console +connect 127.0.0.5:27015 +password 'two words'");
  EXPECT_EQ(SplitArguments(text), (Args{"-applaunch", "240", "-steam", "-game", "cstrike", "-console", "+connect",
                                        "127.0.0.5:27015", "+password", "two words"}));

  // A second fill with the flatpak launcher moves entry 10 to flatpak, and its parameters gain the
  // "run" prefix ahead of "-applaunch 440".
  FillLaunchTable(s.launch, Installed(kFlatpakSteam, {440}), FillMode::EveryInstalled);
  EXPECT_EQ(s.launch[10].exePath, "/usr/bin/flatpak");
  EXPECT_EQ(SplitArguments(ParameterText(s.launch[10].params, "127.0.0.6", "27016", "")),
            (Args{"run", "com.valvesoftware.Steam", "-applaunch", "440", "-game", "tf", "+connect", "127.0.0.6:27016"}));
}

TEST(SteamLaunch, ButtonAndFirstStartOnAFakeHome) {
  gavrix::test::FakeSteamHome h;
  const SteamEnvironment env{h.home(), h.bin()};
  Settings s;
  // With no steam program and no manifest, nothing is filled and the table equals the defaults.
  EXPECT_EQ(FillLaunchFromSteam(s.launch, FillMode::EveryInstalled, env), "Steam: no installed game found");
  EXPECT_EQ(s.launch, Settings().launch);

  h.program("bin/steam", "#!/bin/sh\n");
  h.manifest("home/.local/share/Steam", 240, "4");
  h.manifest("home/.local/share/Steam", 440, "4");
  // The manifest for 320 carries "2", and its game never shows up in the reports below, so only
  // the "4" manifests count as installed here.
  h.manifest("home/.local/share/Steam", 320, "2");
  // A path on TF2 makes EmptyPathsOnly skip it, so the report names CSS alone.
  s.launch[10].exePath = "/opt/tf/hl2_linux";
  EXPECT_EQ(FillLaunchFromSteam(s.launch, FillMode::EmptyPathsOnly, env), "Steam: CSS");
  EXPECT_EQ(s.launch[10].exePath, "/opt/tf/hl2_linux");
  // EveryInstalled then overwrites TF2's path as well.
  EXPECT_EQ(FillLaunchFromSteam(s.launch, FillMode::EveryInstalled, env), "Steam: CSS, TF2");
  // The path is the full path of the fake steam program.
  EXPECT_EQ(s.launch[4], (LaunchEntry{h.at("bin/steam"), "-applaunch 240 -steam -game cstrike -console"}));
  EXPECT_EQ(s.launch[10], (LaunchEntry{h.at("bin/steam"), "-applaunch 440 -game tf"}));
  // Entry 5's app is not installed, so it keeps its default.
  EXPECT_EQ(s.launch[5], Settings().launch[5]);
}
