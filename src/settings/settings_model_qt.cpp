/*
 * Holds the settings values and an optional IniFile store. load replaces the values with what the
 * store yields and returns its error texts. save first emits aboutToSave so listeners can write
 * their state into values, then writes them. Each setter compares with the stored value and emits
 * only on a real change: calling setTrans(true) twice signals once.
 */
#include "settings/settings_model_qt.h"

#include <algorithm>
#include <utility>

#include "settings/ini_file.h"

namespace gavrix {

SettingsModel::SettingsModel(IniFile* store, QObject* parent) : QObject(parent), store_(store) {}

std::vector<std::string> SettingsModel::load() {
  // With no store the values keep their defaults and no error is reported.
  if (!store_) return {};
  LoadResult loaded = LoadSettings(*store_);
  values = std::move(loaded.settings);
  return std::move(loaded.errors);
}

void SettingsModel::save() {
  emit aboutToSave();
  if (store_) SaveOnExit(*store_, values);
}

void SettingsModel::setReplyOptions(bool modernServers, int textCodePage) {
  if (values.ModernServers == modernServers && values.TextCodePage == textCodePage) return;
  values.ModernServers = modernServers;
  values.TextCodePage = textCodePage;
  emit replyOptionsChanged();
}

void SettingsModel::setFavAutoScan(bool on) {
  if (std::exchange(values.FavAutoScan, on) != on) emit favAutoScanChanged(on);
}

void SettingsModel::setUpdInterval(int seconds) {
  if (std::exchange(values.UpdInterval, seconds) != seconds) emit updIntervalChanged(seconds);
}

void SettingsModel::setTrans(bool on) {
  if (std::exchange(values.Trans, on) != on) emit transChanged(on);
}

void SettingsModel::setTransLevel(int level) {
  if (std::exchange(values.TransLevel, level) != level) emit transLevelChanged(level);
}

bool SettingsModel::addFavourite(const Favourite& favourite) {
  std::vector<Favourite>& list = values.favourites;
  // A favourite equal to a listed one leaves the list unchanged and emits nothing.
  if (std::find(list.begin(), list.end(), favourite) != list.end()) return false;
  list.push_back(favourite);
  emit favouritesChanged();
  return true;
}

}  // namespace gavrix
