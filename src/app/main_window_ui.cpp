// The main window's controls: the layout is the form main_window.ui; here the parts a form cannot
// hold (font, icon, cell painting, column widths, splitter sizes, timers, popup menus).
#include "app/main_window_ui.h"

#include "ui_main_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <climits>

#include "widgets/icons_qt.h"
#include "serverlist/list_models_qt.h"

namespace gavrix {

namespace {

QString Text(const char* latin1) { return QString::fromLatin1(latin1); }

QAction* AddAction(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(Text(caption));
  action->setObjectName(Text(name));
  return action;
}

QTimer* MakeTimer(QObject* parent, const char* name, int interval) {
  auto* timer = new QTimer(parent);
  timer->setObjectName(Text(name));
  timer->setInterval(interval);
  return timer;
}

constexpr int kNoMax = INT_MAX / 4;

// Widths of the server list's columns: Game, Name, Address, Port, PT, Map, players, OS, A.
std::vector<ColumnFitter::Limit> ServerColumns() {
  return {
      {55, 45, 60, false},     {70, 70, kNoMax, true}, {90, 90, 110, true},
      {45, 45, 50, false},     {26, 10, 26, false},    {60, 60, 100, true},
      {40, 40, 50, false},     {55, 16, 55, false},    {16, 16, 16, false},
      {30, 30, 30, false},  // Ping: fits "999"
  };
}

}  // namespace

MainWindowUi::MainWindowUi() = default;
MainWindowUi::~MainWindowUi() {
  // Views that outlive this object go back to no model before their models go.
  for (QPointer<QTreeView>& view : views_)
    if (view) view->setModel(nullptr);
}

void MainWindowUi::setupUi(QMainWindow* w) {
  w->setWindowIcon(AppIcon());
  // The window's pixel layout (column widths, the 47-pixel bar, the 168-pixel panes) is made for a
  // compact 11-pixel font, the size of a classic 8-point desktop font.
  QFont compact = w->font();
  compact.setPixelSize(11);
  w->setFont(compact);
  Ui::MainWindow form;
  form.setupUi(w);
  takeControls(form);
  RG->setItemIndex(0);

  // The lists' headers: sections stay in place; the server list and the players sort by a click.
  for (QTreeView* view : {static_cast<QTreeView*>(LW), static_cast<QTreeView*>(LWPlayers), static_cast<QTreeView*>(LWRules)})
    view->header()->setSectionsMovable(false);
  LW->header()->setSectionsClickable(true);
  LWPlayers->header()->setSectionsClickable(true);
  LWRules->header()->setSectionsClickable(false);
  LW->setItemDelegate(new ListCellDelegate(true, LW));
  for (QTreeView* pane : {LWPlayers, LWRules}) pane->setItemDelegate(new ListCellDelegate(false, pane));
  LWColumns = new ColumnFitter(LW, ServerColumns());
  new ColumnFitter(LWPlayers, {{60, 60, kNoMax, true}, {44, 30, 80, false}, {56, 44, 90, false}});  // NickName, Frags, Time
  new ColumnFitter(LWRules, {{90, 40, 130, false}, {40, 40, kNoMax, true}});    // Rule, Value

  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 0);
  setPanesWidth(168);

  Timer = MakeTimer(w, "Timer", 1000);
  TimerFav = MakeTimer(w, "TimerFav", 10000);
  TimerAuto = MakeTimer(w, "TimerAuto", 5000);
  buildPopupMenus(w);
}

void MainWindowUi::takeControls(const Ui::MainWindow& form) {
  MainMenu = form.MainMenu;
  File1 = form.File1;
  Hide1 = form.Hide1;
  Exit1 = form.Exit1;
  Options1 = form.Options1;
  Info1 = form.Info1;
  About2 = form.About2;
  Homepage1 = form.Homepage1;
  ListArea = form.ListArea;
  ListAreaLayout = form.ListAreaLayout;
  LW = form.LW;
  Splitter = form.Splitter;
  PageControl = form.PageControl;
  LWPlayers = form.LWPlayers;
  LWRules = form.LWRules;
  BottomBar = form.BottomBar;
  RG = form.RG;
  Gauge = form.Gauge;
  SBScanAll = form.SBScanAll;
  SBStop = form.SBStop;
  SBRefresh = form.SBRefresh;
  SBAuto = form.SBAuto;
  SBPlay = form.SBPlay;
  Image = form.Image;
  SBar = form.SBar;
}

// The popup menus of the server list and of the tray icon.
void MainWindowUi::buildPopupMenus(QMainWindow* w) {
  PMServers = new QMenu(w);
  PMServers->setObjectName(Text("PMServers"));
  Play = AddAction(PMServers, "Play", "Play");
  Auto = AddAction(PMServers, "Auto", "Auto connect");
  PMSAdd = AddAction(PMServers, "PMSAdd", "Add To Favorites");
  PMSCopy = AddAction(PMServers, "PMSCopy", "Copy address");

  PMTray = new QMenu(w);
  PMTray->setObjectName(Text("PMTray"));
  TrayShow = AddAction(PMTray, "TrayShow", "Show  (Shift+Alt+S)");
  TrayExit = AddAction(PMTray, "TrayExit", "Exit");
}

void MainWindowUi::attachModels(ServerListModel& servers, PaneModel& players, PaneModel& rules) {
  servers_ = std::make_unique<ServerListQtModel>(servers);
  players_ = std::make_unique<PaneQtModel>(players, QStringList{Text("NickName"), Text("Frags"), Text("Time")});
  rules_ = std::make_unique<PaneQtModel>(rules, QStringList{Text("Rule"), Text("Value")});
  LWModel = servers_.get();
  LWPlayersModel = players_.get();
  LWRulesModel = rules_.get();
  views_[0] = LW;
  views_[1] = LWPlayers;
  views_[2] = LWRules;
  LW->setModel(LWModel);
  LWPlayers->setModel(LWPlayersModel);
  LWRules->setModel(LWRulesModel);
}

int MainWindowUi::panesWidth() const { return Splitter->sizes().value(1); }

void MainWindowUi::setPanesWidth(int width) {
  // The splitter's width as the window's size gives it now, not as the last layout left it.
  for (QWidget* w = Splitter->parentWidget(); w; w = w->parentWidget())
    if (w->layout()) w->layout()->activate();
  const int whole = std::max(Splitter->width() - Splitter->handleWidth(), width + 1);
  Splitter->setSizes({whole - width, width});
}

void MainWindowUi::setGamePicture(int picture) {
  const QPixmap pixmap = GamePicture(picture);
  if (pixmap.isNull())
    Image->clear();
  else
    Image->setPixmap(pixmap);
}

}  // namespace gavrix
