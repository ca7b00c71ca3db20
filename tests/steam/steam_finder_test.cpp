// Finding Steam in a fake home: launcher, data folder with its links and the
// Flatpak's, libraries, fully installed games, and missing or broken files.
#include "steam/steam_finder.h"

#include <gtest/gtest.h>

#include <functional>

#include "steam/fake_steam.h"

using namespace gavrix::steam;
using gavrix::test::FakeSteamHome;

namespace {

constexpr const char* kNative = "home/.local/share/Steam";
constexpr const char* kFlatpakData = "home/.var/app/com.valvesoftware.Steam/.local/share/Steam";

// Builds a libraryfolders.vdf text with one numbered block per library, each path made absolute
// inside the fake root.
std::string Libraries(const FakeSteamHome& h, std::initializer_list<std::string> relative) {
  std::string text = "\"libraryfolders\"\n{\n";
  int n = 0;
  for (const std::string& r : relative)
    text += "\t\"" + std::to_string(n++) + "\"\n\t{\n\t\t\"path\"\t\t\"" + h.at(r) + "\"\n\t}\n";
  return text + "}\n";
}

// Steam as its package leaves it: the data folder, ~/.steam/steam linking to it,
// steam in bin/, CSS installed, HL2 only downloading, TF2 in a second library
// whose path holds spaces.
void Native(const FakeSteamHome& h) {
  // An executable that does nothing; only its presence on the path matters here.
  h.program("bin/steam", "#!/bin/sh\n");
  h.link("home/.steam/steam", h.at(kNative));
  h.write(std::string(kNative) + "/steamapps/libraryfolders.vdf", Libraries(h, {kNative, "games/Steam Library"}));
  // The expectations count StateFlags 4 and 1030 (and 6 in a later case) as fully installed but
  // not 2.
  h.manifest(kNative, 240, "4");
  h.manifest(kNative, 320, "2");
  h.manifest("games/Steam Library", 440, "1030");
}

// The finder's expected result, with paths given relative to the fake root so each case can be
// compared against any temporary folder.
struct Expected {
  std::string launcher;  // relative to the root; empty: none
  bool flatpak;
  std::string data;      // relative to the root; empty: none
  std::vector<std::string> libraries;
  std::vector<uint32_t> apps;
};

}  // namespace

// Each case builds a fresh home, snapshots it, runs the finder and then checks that the home is
// byte for byte unchanged.
TEST(SteamFinder, FindsLauncherFoldersLibrariesAndInstalledGames) {
  struct Case {
    const char* name;
    std::function<void(const FakeSteamHome&)> make;
    Expected expected;
  } cases[] = {
      {"native", Native, {"bin/steam", false, kNative, {kNative, "games/Steam Library"}, {240, 440}}},
      {"~/.steam/steam links elsewhere",
       [](const FakeSteamHome& h) {
         // The native data folder exists but is empty, and ~/.steam/steam points elsewhere; the
         // link's target is expected to be the data folder.
         h.folder(kNative);
         h.manifest("opt/steam", 70, "4");
         h.link("home/.steam/steam", h.at("opt/steam"));
       },
       {"", false, "opt/steam", {"opt/steam"}, {70}}},
      {"~/.local/share/Steam a link, ~/.steam/steam a broken one",
       [](const FakeSteamHome& h) {
         // The broken link is passed over and the linked ~/.local/share/Steam is reported by its
         // target's path.
         h.link("home/.steam/steam", h.at("gone"));
         h.manifest("disk/Steam", 10, "6");
         h.link("home/.local/share/Steam", h.at("disk/Steam"));
       },
       {"", false, "disk/Steam", {"disk/Steam"}, {10}}},
      {"flatpak",
       [](const FakeSteamHome& h) {
         // Without steam on the path the flatpak program becomes the launcher, and its calls need
         // the "run" prefix.
         h.program("bin/flatpak", "#!/bin/sh\n");
         h.manifest(kFlatpakData, 440, "4");
       },
       {"bin/flatpak", true, kFlatpakData, {kFlatpakData}, {440}}},
      {"flatpak's data/Steam",
       [](const FakeSteamHome& h) {
         h.program("bin/flatpak", "#!/bin/sh\n");
         h.manifest("home/.var/app/com.valvesoftware.Steam/data/Steam", 4000, "4");
       },
       {"bin/flatpak", true, "home/.var/app/com.valvesoftware.Steam/data/Steam",
        {"home/.var/app/com.valvesoftware.Steam/data/Steam"}, {4000}}},
      {"steam on the path wins over the flatpak",
       [](const FakeSteamHome& h) {
         // Steam on the path is chosen as launcher even though the only data folder is the
         // Flatpak's.
         h.program("bin/flatpak", "#!/bin/sh\n");
         h.program("bin/steam", "#!/bin/sh\n");
         h.folder(kFlatpakData);
       },
       {"bin/steam", false, kFlatpakData, {kFlatpakData}, {}}},
      {"flatpak folder without flatpak, steam not executable",
       [](const FakeSteamHome& h) {
         // Written without the execute bit, so it is no launcher, and the Flatpak data folder is
         // still found without flatpak.
         h.write("bin/steam", "#!/bin/sh\n");
         h.folder(kFlatpakData);
       },
       {"", false, kFlatpakData, {kFlatpakData}, {}}},
      {"old library list, missing and relative paths, the data folder twice",
       [](const FakeSteamHome& h) {
         // The old layout gives paths as plain values; the stats key, the missing folder, the
         // relative path and a repeat of the data folder are expected to be dropped, leaving the
         // data folder first and "lib".
         h.write(std::string(kNative) + "/steamapps/libraryfolders.vdf",
                 "\"LibraryFolders\" { \"TimeNextStatsReport\" \"1\" \"1\" \"" + h.at("lib") + "\" \"2\" \"" +
                     h.at("nowhere") + "\" \"3\" \"lib2\" \"4\" \"" + h.at(kNative) + "\" }");
         h.manifest("lib", 30, "4");
       },
       {"", false, kNative, {kNative, "lib"}, {30}}},
      {"broken files",
       [](const FakeSteamHome& h) {
         // Cut to 60 characters the library list does not parse, so "lib" is no library and its
         // app 20 is not reported.
         h.write(std::string(kNative) + "/steamapps/libraryfolders.vdf", Libraries(h, {kNative, "lib"}).substr(0, 60));
         h.manifest("lib", 20, "4");
         // A truncated manifest, non-numeric flags, an empty file, a non-numeric app id and a
         // folder named like a manifest are all passed over; only app 300000 counts.
         h.write(std::string(kNative) + "/steamapps/appmanifest_240.acf", "\"AppState\" { \"StateFlags\" \"4\"");
         h.write(std::string(kNative) + "/steamapps/appmanifest_440.acf", "\"AppState\" { \"StateFlags\" \"four\" }");
         h.write(std::string(kNative) + "/steamapps/appmanifest_80.acf", "");
         h.write(std::string(kNative) + "/steamapps/appmanifest_x.acf", "\"AppState\" { \"StateFlags\" \"4\" }");
         h.folder(std::string(kNative) + "/steamapps/appmanifest_300.acf");
         h.manifest(kNative, 300000, "4");
       },
       {"", false, kNative, {kNative}, {300000}}},
      {"nothing", [](const FakeSteamHome&) {}, {"", false, "", {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSteamHome h;
    c.make(h);
    const auto before = h.snapshot();
    // The search path holds empty entries and a missing folder, which the finder must pass over.
    const SteamInstall found = FindSteam({h.home(), ":" + h.bin() + "::" + h.at("empty")});
    const Expected& e = c.expected;
    ASSERT_EQ(found.launcher.has_value(), !e.launcher.empty());
    if (found.launcher) {
      EXPECT_EQ(found.launcher->program, h.at(e.launcher));
      EXPECT_EQ(found.launcher->flatpak, e.flatpak);
      EXPECT_EQ(found.launcher->parameterPrefix(), e.flatpak ? "run com.valvesoftware.Steam " : "");
    }
    EXPECT_EQ(found.dataFolder, e.data.empty() ? "" : h.at(e.data));
    std::vector<std::string> libraries;
    for (const std::string& l : e.libraries) libraries.push_back(h.at(l));
    EXPECT_EQ(found.libraries, libraries);
    EXPECT_EQ(found.installedApps, e.apps);
    // Reading the server lists, even of an empty data folder, must also leave the home untouched.
    ReadServerLists(found.dataFolder, ServerList::Favorites);
    EXPECT_EQ(h.snapshot(), before) << "nothing is written into Steam's folders";
  }
}

// PATH is saved and restored around the cases since CurrentSteamEnvironment reads the live process
// environment.
TEST(SteamFinder, TheProcessPathGainsUsrGames) {
  const char* saved = std::getenv("PATH");
  const std::string keep = saved ? saved : "";
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"/usr/bin:/bin", "/usr/bin:/bin:/usr/games"},
      {"/usr/games:/usr/bin", "/usr/games:/usr/bin"},
      {"/bin:/usr/games/", "/bin:/usr/games/"},
      {"", "/usr/games"},
  };
  for (const Case& c : cases) {
    ::setenv("PATH", c.path, 1);
    // /usr/games is appended only when no entry already names it, with or without a trailing
    // slash; an empty PATH becomes /usr/games alone.
    EXPECT_EQ(CurrentSteamEnvironment().path, c.expected) << c.path;
  }
  ::setenv("PATH", keep.c_str(), 1);
}
