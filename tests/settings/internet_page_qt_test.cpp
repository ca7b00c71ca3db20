// The settings dialog's "Internet" page: loaded from the file, edited in
// place, written by the exit save; the key masked and the file kept private.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "settings/internet_page_qt.h"
#include "settings/settings.h"
#include "settings/settings_dialog_qt.h"
#include "settings/temp_folder.h"
#include "support/program_windows_qt.h"
#include "support/scripted_boxes_qt.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

using Program = ProgramWindows;

struct InternetPageTest : ::testing::Test {
  TempFolder folder;
  std::string path = folder.file("gavrix.ini");
  ScriptedBoxes boxes;
  std::unique_ptr<Program> p;

  InternetPage& open(const std::string& text) {
    WriteFile(path, text);
    p = std::make_unique<Program>(path);
    return *p->dlg.TSInternet;
  }
  Settings closeAndReload() {
    p.reset();
    IniFile again(path);
    return LoadSettings(again).settings;
  }
};

TEST_F(InternetPageTest, IsAPageOfTheDialogLoadedFromTheFile) {
  InternetPage& page = open(
      "[Internet]\nInternet=1\nMasterServers=127.7.0.1:27011, 127.7.0.2\nMasterRegion=3\n"
      "MasterFilter=\\map\\de_dust2\nSteamApiKey=K3Y\n");
  EXPECT_EQ(p->dlg.PageControl->indexOf(&page), 4);
  EXPECT_EQ(p->dlg.PageControl->tabText(4), QStringLiteral("Internet"));
  EXPECT_EQ(page.CBInternet->text(), QStringLiteral("Internet servers"));
  EXPECT_TRUE(page.CBInternet->isChecked());
  EXPECT_EQ(page.EditMasters->text(), QStringLiteral("127.7.0.1:27011, 127.7.0.2"));
  EXPECT_EQ(page.CBRegion->currentText(), QStringLiteral("Europe"));
  EXPECT_EQ(page.EditFilter->text(), QStringLiteral("\\map\\de_dust2"));
  EXPECT_EQ(page.EditKey->text(), QStringLiteral("K3Y"));
  EXPECT_EQ(page.EditKey->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(p->dlg.settings.Internet);
  EXPECT_EQ(p->dlg.settings.MasterRegion, 3);
}

TEST_F(InternetPageTest, TheDialogReopensOnItWhenItWasTheLastPageShown) {
  InternetPage& page = open("[Settings]\nCurPage=0\n");
  p->dlg.PageControl->setCurrentWidget(&page);
  EXPECT_EQ(closeAndReload().CurPage, 4);
  p = std::make_unique<Program>(path);
  EXPECT_EQ(p->dlg.PageControl->currentWidget(), p->dlg.TSInternet);
}

TEST_F(InternetPageTest, DefaultsWithoutAFile) {
  InternetPage& page = open("");
  EXPECT_FALSE(page.CBInternet->isChecked());
  EXPECT_EQ(page.EditMasters->text(), QStringLiteral("hl2master.steampowered.com:27011"));
  EXPECT_EQ(page.CBRegion->currentText(), QStringLiteral("All regions"));
  EXPECT_EQ(page.CBRegion->count(), 9);
  EXPECT_TRUE(page.EditKey->text().isEmpty());
}

TEST_F(InternetPageTest, EditsReachTheSettingsAtOnceAndTheExitSaveWritesThem) {
  InternetPage& page = open("");
  page.CBInternet->click();
  page.EditMasters->setText(QStringLiteral("127.7.0.3:27012"));
  QTest::keyClicks(page.EditFilter, QStringLiteral("\\empty\\1"));
  QTest::keyClicks(page.EditKey, QStringLiteral("SECRET"));
  struct Case { int index, region; } regions[] = {{0, 0}, {7, 7}, {8, 255}};
  for (const Case& c : regions) {
    page.CBRegion->setCurrentIndex(c.index);
    EXPECT_EQ(p->dlg.settings.MasterRegion, c.region) << c.index;
  }
  page.CBRegion->setCurrentIndex(5);
  EXPECT_TRUE(p->dlg.settings.Internet);  // the next run reads it
  EXPECT_EQ(p->dlg.settings.SteamApiKey, "SECRET");

  const Settings s = closeAndReload();
  EXPECT_TRUE(s.Internet);
  EXPECT_EQ(s.MasterServers, "127.7.0.3:27012");
  EXPECT_EQ(s.MasterRegion, 5);
  EXPECT_EQ(s.MasterFilter, "\\empty\\1");
  EXPECT_EQ(s.SteamApiKey, "SECRET");
  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(path).permissions() & perms::all, perms::owner_read | perms::owner_write);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
