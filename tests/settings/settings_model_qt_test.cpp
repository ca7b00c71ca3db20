// The settings model: who hears of a change, and the exit save's order.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <string>

#include "settings/ini_file.h"
#include "settings/settings_model_qt.h"
#include "settings/temp_folder.h"

using namespace gavrix;
using namespace gavrix::test;

// Each spy counts the emissions of one signal. Writing back the values of a default-built Settings
// emits nothing, so the test expects the model to start with those defaults.
TEST(SettingsModel, ASetterSignalsOnlyWhenTheValueChanges) {
  SettingsModel model;
  QSignalSpy reply(&model, &SettingsModel::replyOptionsChanged);
  QSignalSpy autoScan(&model, &SettingsModel::favAutoScanChanged);
  QSignalSpy interval(&model, &SettingsModel::updIntervalChanged);
  QSignalSpy trans(&model, &SettingsModel::transChanged);
  QSignalSpy level(&model, &SettingsModel::transLevelChanged);
  const Settings d;

  // The controls write back the values they were given: nobody hears of it.
  model.setReplyOptions(d.ModernServers, d.TextCodePage);
  model.setFavAutoScan(d.FavAutoScan);
  model.setUpdInterval(d.UpdInterval);
  model.setTrans(d.Trans);
  model.setTransLevel(d.TransLevel);
  for (QSignalSpy* spy : {&reply, &autoScan, &interval, &trans, &level}) EXPECT_EQ(spy->count(), 0);

  // Each reply-options call changes one part: first the server flag, then the code page. Each call
  // therefore emits once, giving the count of 2 checked below.
  model.setReplyOptions(!d.ModernServers, d.TextCodePage);
  model.setReplyOptions(!d.ModernServers, 1251);
  model.setFavAutoScan(!d.FavAutoScan);
  model.setUpdInterval(d.UpdInterval + 5);
  model.setTrans(!d.Trans);
  model.setTransLevel(d.TransLevel - 10);
  EXPECT_EQ(reply.count(), 2);
  ASSERT_EQ(autoScan.count(), 1);
  // A spy row holds one emission's arguments. Its first argument is the new value the setter
  // stored.
  EXPECT_EQ(autoScan[0][0].toBool(), !d.FavAutoScan);
  ASSERT_EQ(interval.count(), 1);
  EXPECT_EQ(interval[0][0].toInt(), d.UpdInterval + 5);
  EXPECT_EQ(trans.count(), 1);
  ASSERT_EQ(level.count(), 1);
  EXPECT_EQ(model.values.TransLevel, d.TransLevel - 10);
  EXPECT_EQ(model.values.TextCodePage, 1251);
}

// A favourite is matched on host and port together. The repeated pair returns false and emits
// nothing, while the same host with port 27016 counts as new: three calls, two entries, two
// signals.
TEST(SettingsModel, AFavouriteIsAddedOnce) {
  SettingsModel model;
  QSignalSpy changed(&model, &SettingsModel::favouritesChanged);
  EXPECT_TRUE(model.addFavourite({"127.0.0.5", "27015"}));
  EXPECT_FALSE(model.addFavourite({"127.0.0.5", "27015"}));
  EXPECT_TRUE(model.addFavourite({"127.0.0.5", "27016"}));
  EXPECT_EQ(model.values.favourites.size(), 2u);
  EXPECT_EQ(changed.count(), 2);
}

// The file sets Width=700, and a slot on aboutToSave changes it to 812. The reloaded file shows
// 812, so save emits aboutToSave before it writes the values.
TEST(SettingsModel, TheExitSaveTakesWhatTheWindowsPutInJustBefore) {
  TempFolder folder;
  const std::string path = folder.file("gavrix.ini");
  WriteFile(path, "[Settings]\nWidth=700\n");
  IniFile ini(path);
  SettingsModel model(&ini);
  // load returns the load's error messages; an empty list means the file was read without
  // complaint.
  EXPECT_TRUE(model.load().empty());
  EXPECT_EQ(model.values.Width, 700);
  QObject window;
  QObject::connect(&model, &SettingsModel::aboutToSave, &window, [&model] { model.values.Width = 812; });
  model.save();
  IniFile again(path);
  EXPECT_EQ(LoadSettings(again).settings.Width, 812);

  // Without a store nothing is read or written; the windows are still asked.
  SettingsModel alone;
  // A model built without an ini store keeps default values through load. Its save still emits
  // aboutToSave exactly once.
  int asked = 0;
  QObject::connect(&alone, &SettingsModel::aboutToSave, &window, [&asked] { ++asked; });
  EXPECT_TRUE(alone.load().empty());
  EXPECT_EQ(alone.values, Settings());
  alone.save();
  EXPECT_EQ(asked, 1);
}
