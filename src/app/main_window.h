// The main window TForm1: the server list, the panes, the button bar and the
// status bar over the scan session. Each subsystem's handlers live in its own
// folder (scan/, serverlist/, ...); this class holds the controls, wires them
// and forwards to the handlers under their names.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_ui.h"
#include "geo/country_db.h"
#include "launch/join_qt.h"
#include "scan/scan_controller_qt.h"
#include "scan/scan_session_qt.h"
#include "serverlist/list_models_qt.h"
#include "serverlist/row_selection.h"
#include "serverlist/server_list_view_qt.h"
#include "settings/settings_model_qt.h"

namespace gavrix {

struct Settings;
class FilterBar;
class PlayerSearch;
class IniFile;
class ServerFilterProxy;
class WebAddress;

class TForm1 : public QMainWindow, public RowSelection {
  Q_OBJECT

 public:
  // udpPort is the endpoint's local port (0 in tests picks a free one).
  explicit TForm1(quint16 udpPort = 27005, QWidget* parent = nullptr);
  ~TForm1() override;

  // The settings model: the window takes its size, scan port choice, translucency and
  // favourites auto-scan from it, follows its changes, and puts its own state in before
  // it is saved. Until one is given every game is shown; nullptr takes it back.
  void attachSettings(SettingsModel* model);

  // The system's country database, empty when none is installed; rows look their country up
  // in it once, when their address arrives.
  CountryDatabase countries;

  // The scan session (endpoint, models, dispatcher, engine) comes first: the
  // views in ui observe its models until ui goes.
  ScanSession session;
  MainWindowUi ui;

  QPointer<SettingsModel> model;
  Settings* settings = nullptr;  // the model's values
  QWidget* settingsDialog = nullptr;  // shown by Options and when a scan needs the settings

  // The server list's handlers and their state.
  ServerListController serverList;

  // Shortest time between two runs of the message pump, in milliseconds.
  static constexpr int kPumpSpacingMs = EventLoopDriver::kPumpSpacingMs;

  // Scan run (the scan controller's handlers).
  void SBScanAllClick() { scan.SBScanAllClick(ui.RG->itemIndex()); }
  void SBStopClick() { scan.SBStopClick(); }
  void TimerTimer() { scan.TimerTimer(); }
  void NetworkError() { scan.NetworkError(); }
  void RGClick() { scan.RGClick(ui.RG->itemIndex()); }
  void SBRefreshClick() { scan.SBRefreshClick(); }
  void PMSAddClick();
  void TimerFavTimer() { scan.TimerFavTimer(); }

  // Server list view.
  void LWColumnClick(int column) { serverList.LWColumnClick(column); }
  void LWSelectItem() { serverList.LWSelectItem(); }
  void LWClick() { serverList.LWClick(); }
  void LWMouseDown();
  void LWDblClick() { serverList.LWDblClick(); }
  void LWPlayersColumnClick(int column) { serverList.LWPlayersColumnClick(column); }
  // Rows of the list (not of the view, which may hide some); -1: none.
  int selectedRow() const override;
  void selectRow(int row) override;

  // Quick filter (main_window_find.cpp): the proxy between the list's model and the view,
  // the bar above the list and "Find..." (Ctrl+F) that opens it.
  ServerFilterProxy* filter = nullptr;
  FilterBar* filterBar = nullptr;
  QAction* Find1 = nullptr;

  // "Find player..." in the server list's popup (main_window_player_search.cpp).
  PlayerSearch* playerSearch = nullptr;
  QAction* FindPlayer1 = nullptr;
  void wirePlayerSearch();
  void FindPlayer1Click();

  // Joining: the launcher, auto-connect and its join check.
  JoinController join;
  void SBPlayClick() { join.SBPlayClick(); }
  void SBAutoClick() { join.SBAutoClick(); }
  void TimerAutoTimer() { join.TimerAutoTimer(); }
  void JoinCheck(int row, const std::string& address, const std::string& playersText) {
    join.JoinCheck(row, address, playersText);
  }
  // The auto-connect flag.
  bool autoConnect() const { return join.autoConnect.active(); }

  // The scan's run state, its handlers and the window's side of the session.
  ScanController scan;

  // Sends the Source info query, then the old one when ScanOld is on; false when a send failed.
  bool sendInfoQueries(const std::string& host, uint16_t port) { return session.engine.sendInfo(host, port); }
  // The dispatcher and the list texts follow ModernServers and TextCodePage.
  void applyReplyOptions();
  // Shows the settings dialog without blocking this window.
  void showSettingsDialog();

  // Shell (main_window_shell.cpp): menus, tray, hotkey 1, showing and hiding.
  QWidget* aboutBox = nullptr;
  WebAddress* web = nullptr;
  void Hide1Click();
  void Exit1Click();
  void Options1Click();
  void About2Click();
  void Homepage1Click();
  void TrayIconDblClick();
  void TrayShowClick();
  void TrayExitClick();
  void WMHotKey(int id);
  // Shows the window, restored, in front (hotkey, tray double click, a later copy's request).
  void showInFront();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Every showing applies the transparency settings and restarts the
  // favourites auto-scan when it is on; hiding stops the auto-scan.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Refused while a scan runs, which is stopped instead; otherwise ends the program.
  void closeEvent(QCloseEvent* event) override;
  // Minimising hides the window instead.
  void changeEvent(QEvent* event) override;

 private:
  void wireScan();
  void wireJoin();
  void wireServerList();
  void wireShell();
  void wireFind();
  void followSettings();
  void storeState();
  // The filter's choices from the settings.
  void applyFindSettings();
  void showFilterCounts();
  bool mouseDownPending_ = false;
  bool countsShown_ = false;  // the first panel shows the filter's counts
};

}  // namespace gavrix
