// Steam in the program: the launch page's "Steam" button, the silent fill of
// a first start followed by Play through the fake steam, and the favourites
// import, each against a fake Steam in a temporary home.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

#include "app/main_window.h"
#include "app/program.h"
#include "launch/game_starter_qt.h"
#include "query/catalogue.h"
#include "settings/settings_dialog_qt.h"
#include "steam/fake_steam.h"
#include "support/fake_desktop_qt.h"
#include "support/scripted_boxes_qt.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

constexpr int kHL = 0, kCSS = 4, kDOD = 6, kTF2 = 10;

// The settings dialog over a settings file, looking for Steam in a fake home.
struct Dialog {
  Dialog(const FakeSteamHome& h, const std::string& ini) : file(h.at("gavrix.ini")) {
    WriteFile(file, ini);
    store = std::make_unique<IniFile>(file);
    model = std::make_unique<SettingsModel>(store.get());
    model->load();
    main.attachSettings(model.get());
    dlg = std::make_unique<TSettings>(*model);
    dlg->steamEnvironment = [&h] { return steam::SteamEnvironment{h.home(), h.bin()}; };
  }
  std::string file;
  TForm1 main{0};
  std::unique_ptr<IniFile> store;
  std::unique_ptr<SettingsModel> model;
  std::unique_ptr<TSettings> dlg;
};

// A fake Steam with CSS and TF2 fully installed and DOD only being downloaded.
void InstallGames(const FakeSteamHome& h) {
  h.recordingSteam();
  h.manifest("home/.local/share/Steam", 240, "4");
  h.manifest("home/.local/share/Steam", 440, "1030");  // 4 among other flags
  h.manifest("home/.local/share/Steam", 30, "2");
}

// Sets an environment variable for a scope and puts the old value back.
struct EnvironmentVariable {
  EnvironmentVariable(const char* name, const std::string& value) : name_(name), old_(qgetenv(name)) {
    qputenv(name, QByteArray::fromStdString(value));
  }
  ~EnvironmentVariable() { qputenv(name_, old_); }
  const char* name_;
  QByteArray old_;
};

std::string Favourites(const Settings& s) {
  std::string out;
  for (const Favourite& f : s.favourites) out += f.host + ":" + f.port + " ";
  return out;
}

}  // namespace

TEST(SteamButtons, LaunchPageButtonFillsEveryInstalledGameAndShowsTheChosenOne) {
  const std::string ini =
      "[Settings]\nCurItem=4\nExePath0=/games/hl.exe\nParam0=-game valve\nExePath4=/old/hl2.exe\nParam4=-novid\n";
  struct Case {
    bool installed;
    QString box;
  };
  for (const Case& c : {Case{true, QStringLiteral("Steam: CSS, TF2")},
                        Case{false, QStringLiteral("Steam: no installed game found")}}) {
    SCOPED_TRACE(c.box.toStdString());
    ScriptedBoxes boxes;
    FakeSteamHome h;
    if (c.installed) InstallGames(h);
    Dialog d(h, ini);
    TSettings& dlg = *d.dlg;
    ASSERT_EQ(dlg.CBGame->currentIndex(), kCSS);
    EXPECT_TRUE(dlg.BSteam->isVisibleTo(dlg.TS1));
    const Settings before = dlg.settings;
    dlg.BBSave->setEnabled(true);  // a pending edit is replaced by the stored entry
    dlg.BSteam->click();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.box);
    const auto& launch = dlg.settings.launch;
    EXPECT_EQ(launch[kHL], before.launch[kHL]);    // Steam lacks HL: kept
    EXPECT_EQ(launch[kDOD], before.launch[kDOD]);  // not fully installed: kept
    if (c.installed) {
      EXPECT_EQ(launch[kCSS].exePath, h.bin() + "/steam");
      EXPECT_EQ(launch[kCSS].params, "-applaunch 240 -novid");
      EXPECT_EQ(launch[kTF2].exePath, h.bin() + "/steam");
      EXPECT_EQ(launch[kTF2].params.rfind("-applaunch 440", 0), 0u) << launch[kTF2].params;
    } else {
      EXPECT_EQ(launch, before.launch);
    }
    EXPECT_EQ(dlg.EditExe->text().toStdString(), launch[kCSS].exePath);
    EXPECT_EQ(dlg.EditParam->text().toStdString(), launch[kCSS].params);
    EXPECT_FALSE(dlg.BBSave->isEnabled());
  }
}

TEST(SteamButtons, ImportAddsNewFavouritesOfEveryAccountAndCountsTheRest) {
  ScriptedBoxes boxes;
  FakeSteamHome h;
  auto entry = [](int n, const std::string& address) {
    return "\"" + std::to_string(n) + "\" { \"name\" \"s\" \"address\" \"" + address + "\" }\n";
  };
  auto file = [](const std::string& favorites) {
    return "\"Filters\" { \"favorites\" { " + favorites + " } \"history\" { \"0\" { \"address\" \"127.0.0.99:1\" } } }";
  };
  h.write("home/.steam/steam/userdata/11/7/remote/serverbrowser_hist.vdf",
          file(entry(0, "127.0.0.9:27015") + entry(1, "127.0.0.10:27016") + entry(2, "127.0.0.11") +
               entry(3, "name.example:27015") + entry(4, "127.0.0.12:0")));
  h.write("home/.steam/steam/userdata/22/7/remote/serverbrowser_hist.vdf",
          file(entry(0, "127.0.0.10:27016") + entry(1, "127.0.0.13:27017")));
  h.write("home/.steam/steam/userdata/33/7/remote/serverbrowser_hist.vdf", "\"Filters\" { \"favorites\" {");
  Dialog d(h, "[Favorites]\n127.0.0.9=27015\n");
  TSettings& dlg = *d.dlg;
  const auto before = h.snapshot();

  dlg.BImportSteam->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  // Added: two; skipped: one listed before, one twice in Steam, no port, a name, port 0.
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Steam: 2 added, 5 skipped"));
  EXPECT_EQ(Favourites(dlg.settings), "127.0.0.9:27015 127.0.0.10:27016 127.0.0.13:27017 ");
  ASSERT_EQ(dlg.LVFav->topLevelItemCount(), 3);
  EXPECT_EQ(dlg.LVFav->topLevelItem(2)->text(0), QStringLiteral("127.0.0.13"));

  dlg.BImportSteam->click();
  EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Steam: 0 added, 7 skipped"));
  EXPECT_EQ(dlg.LVFav->topLevelItemCount(), 3);
  EXPECT_EQ(h.snapshot(), before);  // nothing written into Steam's folders
}

TEST(SteamFirstStart, NoSettingsFileFillsEmptyPathsSilentlyAndPlayStartsSteam) {
  ScriptedBoxes boxes;
  SetStarter(nullptr);  // the real starter: a detached process
  FakeSteamHome h;
  InstallGames(h);
  const EnvironmentVariable home("HOME", h.home()), path("PATH", h.bin() + ":/usr/bin:/bin");

  // A settings file that exists is no first start: nothing is filled.
  h.write("old/gavrix.ini", "[Settings]\nBroadcast=0\n");
  {
    FakeDesktop fakes;
    Program program(fakes.make(), {QString::fromStdString(h.at("old/gavrix.ini")), 0});
    EXPECT_EQ(program.settings()->settings.launch[kCSS].exePath, "");
  }

  FakeDesktop fakes;
  Program program(fakes.make(), {QString::fromStdString(h.at("new/gavrix.ini")), 0});
  const Settings& s = program.settings()->settings;
  EXPECT_EQ(s.launch[kCSS].exePath, h.bin() + "/steam");
  EXPECT_EQ(s.launch[kTF2].exePath, h.bin() + "/steam");
  EXPECT_EQ(s.launch[kDOD].exePath, "");
  EXPECT_TRUE(boxes.shown.empty());  // silent

  TForm1& main = *program.main();
  for (const char* code : {"CSS", "TF2", "DOD"}) {
    const int r = main.session.servers.append(code, 0);
    for (const char* sub : {"name", "127.0.0.5", "27015", "7", "map", "3/16", "LIN", ""})
      main.session.servers.appendSub(r, sub);
    main.session.servers.setAccessIcon(r, icon::kOpen);
  }
  for (int row = 0; row < 2; ++row) {
    main.show();
    main.selectRow(row);
    main.SBPlayClick();
    ASSERT_TRUE(PumpUntil([&] { return h.calls().size() == static_cast<size_t>(row + 1); }, 5000)) << row;
  }
  const std::vector<std::string> calls = h.calls();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].rfind("-applaunch\n240\n", 0), 0u) << calls[0];
  EXPECT_TRUE(std::string_view(calls[0]).ends_with("\n+connect\n127.0.0.5:27015")) << calls[0];
  EXPECT_EQ(calls[1].rfind("-applaunch\n440\n", 0), 0u) << calls[1];
  EXPECT_TRUE(std::string_view(calls[1]).ends_with("\n+connect\n127.0.0.5:27015")) << calls[1];
  EXPECT_TRUE(boxes.shown.empty());

  // A game Steam lacks keeps its empty entry, and Play says so.
  main.selectRow(2);
  main.SBPlayClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("HL .exe path is empty"));
  EXPECT_EQ(h.calls().size(), 2u);
}
