// How the user works with the server list: ordering by a column, selecting a
// row (which asks that server for its players and rules), clicks, double
// clicks, the players pane's order, adding a row to the favourites and
// copying its address. The main window hands it the models and controls it
// works on and follows its signals.
#pragma once

#include <QObject>
#include <QString>

class QToolButton;
class QWidget;

namespace gavrix {

class AutoConnect;
class PaneModel;
class RowSelection;
class ScanEngine;
class ServerListModel;
struct Settings;
class SettingsModel;

struct ServerListParts {
  ServerListModel* servers = nullptr;
  PaneModel* players = nullptr;
  PaneModel* rules = nullptr;
  QToolButton* play = nullptr;
  QToolButton* autoButton = nullptr;
  RowSelection* selection = nullptr;
  ScanEngine* engine = nullptr;               // asks a selected server for its players and rules
  const AutoConnect* autoConnect = nullptr;  // read, never changed
};

class ServerListController : public QObject {
  Q_OBJECT

 public:
  void setParts(const ServerListParts& parts) { parts_ = parts; }
  // The settings it reads (DoubleClick); until given a double click does nothing.
  void setSettings(const Settings* settings) { settings_ = settings; }

  int sortColumn = 0;
  bool popupArmed = false;  // the server list's popup may open

  void LWColumnClick(int column);
  void LWSelectItem();
  void LWClick();
  void LWDblClick();
  void LWPlayersColumnClick(int column);
  // "Add to favourites": the selected row's address and port join the
  // favourites; false when nothing was added (a box says why).
  bool PMSAddClick(QWidget* parent, SettingsModel* settings);
  // "Copy address": the selected row's address:port; empty when no row is selected.
  QString selectedAddress() const;
  // Puts the selected row's address:port on the clipboard.
  void PMSCopyClick() const;

 private:
  ServerListParts parts_;
  const Settings* settings_ = nullptr;

 signals:
  // The game picture of the selected row, -1 for none.
  void gamePictureChanged(int picture);
  // Asking the selected server failed.
  void networkError();
  // A double click on a row asks to join it.
  void joinRequested();
};

}  // namespace gavrix
