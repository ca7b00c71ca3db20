// The main window's controls and their look; the window class wires the behaviour to them.
#pragma once

#include <QPointer>
#include <QTreeView>

#include <memory>
#include <vector>

#include "widgets/gauge_qt.h"
#include "widgets/list_view_qt.h"
#include "widgets/radio_group_qt.h"
#include "widgets/status_panels_qt.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace Ui {
class MainWindow;
}

namespace gavrix {

class PaneModel;
class PaneQtModel;
class ServerListModel;
class ServerListQtModel;

class MainWindowUi {
 public:
  MainWindowUi();
  ~MainWindowUi();
  MainWindowUi(const MainWindowUi&) = delete;
  MainWindowUi& operator=(const MainWindowUi&) = delete;

  // Creates every control of the main window on w (caption, sizes, menus, lists, buttons, timers):
  // the form main_window.ui, then what it cannot hold.
  void setupUi(QMainWindow* w);
  // Shows the core models in the three lists and sizes their columns. The core models must
  // outlive this object: the Qt models created here observe them until this object goes.
  void attachModels(ServerListModel& servers, PaneModel& players, PaneModel& rules);
  // Shows game picture `picture` (0 to 11) in Image; any other value clears it.
  void setGamePicture(int picture);
  // The width of the players and rules panes; the server list takes the rest of the splitter.
  int panesWidth() const;
  void setPanesWidth(int width);

  // Menu bar.
  QMenuBar* MainMenu = nullptr;
  QMenu* File1 = nullptr;
  QAction* Hide1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* Options1 = nullptr;  // top-level item that acts on click
  QMenu* Info1 = nullptr;
  QAction* About2 = nullptr;
  QAction* Homepage1 = nullptr;

  // The server list's side of the splitter: the list over the bottom bar, in ListAreaLayout.
  QWidget* ListArea = nullptr;
  QVBoxLayout* ListAreaLayout = nullptr;

  // Server list and its popup menu (custom context menu policy: the window decides when it opens).
  ListView* LW = nullptr;
  ColumnFitter* LWColumns = nullptr;
  QMenu* PMServers = nullptr;
  QAction* Play = nullptr;
  QAction* Auto = nullptr;
  QAction* PMSAdd = nullptr;
  QAction* PMSCopy = nullptr;  // "Copy address", also Ctrl+C on the list

  // Between the list with its bar and the panes; the panes keep their width when the window resizes.
  QSplitter* Splitter = nullptr;

  // Right side: players and rules panes.
  QTabWidget* PageControl = nullptr;
  ListView* LWPlayers = nullptr;
  ListView* LWRules = nullptr;

  // Bottom bar under the server list.
  QWidget* BottomBar = nullptr;
  RadioGroup* RG = nullptr;
  gavrix::Gauge* Gauge = nullptr;
  QToolButton* SBScanAll = nullptr;
  QToolButton* SBStop = nullptr;
  QToolButton* SBRefresh = nullptr;
  QToolButton* SBAuto = nullptr;
  QToolButton* SBPlay = nullptr;
  QLabel* Image = nullptr;

  StatusPanels* SBar = nullptr;

  QTimer* Timer = nullptr;      // 1000 ms
  QTimer* TimerFav = nullptr;   // 10000 ms
  QTimer* TimerAuto = nullptr;  // 5000 ms

  // Tray popup menu.
  QMenu* PMTray = nullptr;
  QAction* TrayShow = nullptr;
  QAction* TrayExit = nullptr;

  // Qt models of the lists, set by attachModels.
  ServerListQtModel* LWModel = nullptr;
  PaneQtModel* LWPlayersModel = nullptr;
  PaneQtModel* LWRulesModel = nullptr;

 private:
  void takeControls(const Ui::MainWindow& form);
  void buildPopupMenus(QMainWindow* w);

  // The views that show the models below, if they still exist when this object goes.
  QPointer<QTreeView> views_[3];
  std::unique_ptr<ServerListQtModel> servers_;
  std::unique_ptr<PaneQtModel> players_;
  std::unique_ptr<PaneQtModel> rules_;
};

}  // namespace gavrix
