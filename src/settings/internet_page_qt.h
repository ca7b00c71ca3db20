// The settings dialog's "Internet" page: the internet list as a source of a
// scan run. Its controls edit the settings in place, as the other pages do.
#pragma once

#include <QWidget>

#include "settings/settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace gavrix {

class InternetPage : public QWidget {
  Q_OBJECT

 public:
  InternetPage(Settings& settings, QWidget* parent = nullptr);

  // The controls from the settings (after a load).
  void load();

  QCheckBox* CBInternet = nullptr;   // Internet
  QLineEdit* EditMasters = nullptr;  // MasterServers
  QComboBox* CBRegion = nullptr;     // MasterRegion
  QLineEdit* EditFilter = nullptr;   // MasterFilter
  QLineEdit* EditKey = nullptr;      // SteamApiKey, masked

 private:
  void build();
  void wire();

  Settings& settings_;
};

// The region drop-down's entries in order: 0 to 7, then 255 for all regions.
int RegionOfIndex(int index);
int IndexOfRegion(int region);

}  // namespace gavrix
