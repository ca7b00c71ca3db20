// The settings while the program runs: loaded before the windows are made,
// edited by the settings dialog, read by the windows, saved at the end.
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace gavrix {

class IniFile;

// Holds every setting. Editors write `values` in place; a change other windows
// follow goes through a setter, which says so by signal when the value changed.
class SettingsModel : public QObject {
  Q_OBJECT

 public:
  // store may be null: nothing is read or written (a window on its own, tests).
  explicit SettingsModel(IniFile* store = nullptr, QObject* parent = nullptr);

  // The settings load; returns the texts of what went wrong, in order (the load goes on after each).
  std::vector<std::string> load();
  // The exit save: aboutToSave lets the windows put their state in first. Throws IniWriteError,
  // and then the file is unchanged.
  void save();

  IniFile* store() const { return store_; }

  Settings values;

  void setReplyOptions(bool modernServers, int textCodePage);
  void setFavAutoScan(bool on);
  void setUpdInterval(int seconds);
  void setTrans(bool on);
  void setTransLevel(int level);
  // Appends a favourite that is not listed yet; false when it is.
  bool addFavourite(const Favourite& favourite);

 signals:
  void replyOptionsChanged();
  void favAutoScanChanged(bool on);
  void updIntervalChanged(int seconds);
  void transChanged(bool on);
  void transLevelChanged(int level);
  // A favourite was added to the list (the list views show it again).
  void favouritesChanged();
  void aboutToSave();

 private:
  IniFile* store_;
};

}  // namespace gavrix
