// Builds the main window's controls: menus, server list, panes, button bar, status bar, timers.
#include "app/main_window_ui.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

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

QToolButton* SpeedButton(QWidget* parent, const char* name, const char* caption, const char* hint, bool enabled) {
  auto* button = new QToolButton(parent);
  button->setObjectName(Text(name));
  button->setText(Text(caption));
  button->setToolTip(Text(hint));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setFocusPolicy(Qt::TabFocus);  // reached with Tab, not taken by a click
  button->setFixedSize(48, 34);
  button->setEnabled(enabled);
  return button;
}

QTimer* MakeTimer(QObject* parent, const char* name, int interval) {
  auto* timer = new QTimer(parent);
  timer->setObjectName(Text(name));
  timer->setInterval(interval);
  return timer;
}

void SetUpList(QTreeView* view, const char* name) {
  view->setObjectName(Text(name));
  view->setRootIsDecorated(false);
  view->setItemsExpandable(false);
  view->setUniformRowHeights(true);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setAllColumnsShowFocus(true);
  view->setSortingEnabled(false);
  view->setIconSize(QSize(16, 16));
  view->header()->setSectionsMovable(false);
  view->header()->setHighlightSections(false);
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
  w->setObjectName(Text("Form1"));
  w->setWindowTitle(Text("Gavrix_v1.99 beta"));
  w->setWindowIcon(AppIcon());
  // The window's pixel layout (column widths, the 47-pixel bar, the 168-pixel panes) is made for a
  // compact 11-pixel font, the size of a classic 8-point desktop font.
  QFont compact = w->font();
  compact.setPixelSize(11);
  w->setFont(compact);
  w->setMinimumSize(680, 175);
  w->resize(680, 351);

  buildMenus(w);

  auto* central = new QWidget(w);
  central->setObjectName(Text("Central"));
  w->setCentralWidget(central);
  auto* columns = new QHBoxLayout(central);
  columns->setContentsMargins(3, 3, 3, 0);
  Splitter = new QSplitter(Qt::Horizontal, central);
  Splitter->setObjectName(Text("Splitter"));
  Splitter->setHandleWidth(3);
  Splitter->setChildrenCollapsible(false);
  columns->addWidget(Splitter);

  // Left: the server list over the button bar.
  auto* left = new QWidget(Splitter);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  LW = new ListView(left);
  SetUpList(LW, "LW");
  LW->setItemDelegate(new ListCellDelegate(true, LW));
  LW->setContextMenuPolicy(Qt::CustomContextMenu);
  LW->header()->setSectionsClickable(true);
  LWColumns = new ColumnFitter(LW, ServerColumns());
  leftLayout->addWidget(LW, 1);

  buildBottomBar(left);
  leftLayout->addWidget(BottomBar);
  Splitter->addWidget(left);

  buildPanes();
  Splitter->addWidget(PageControl);
  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 0);
  setPanesWidth(168);

  SBar = new StatusPanels(w);
  SBar->setObjectName(Text("SBar"));
  w->setStatusBar(SBar);

  Timer = MakeTimer(w, "Timer", 1000);
  TimerFav = MakeTimer(w, "TimerFav", 10000);
  TimerAuto = MakeTimer(w, "TimerAuto", 5000);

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

// Menu bar: File, Options (acts on click), Info.
void MainWindowUi::buildMenus(QMainWindow* w) {
  MainMenu = w->menuBar();
  MainMenu->setObjectName(Text("MainMenu"));
  // Each caption marks its Alt key with '&'.
  File1 = MainMenu->addMenu(Text("&File"));
  File1->setObjectName(Text("File1"));
  Hide1 = AddAction(File1, "Hide1", "&Hide  (Shift+Alt+S)");
  Exit1 = AddAction(File1, "Exit1", "E&xit");
  Options1 = new QAction(Text("&Options"), w);
  Options1->setObjectName(Text("Options1"));
  MainMenu->addAction(Options1);
  Info1 = MainMenu->addMenu(Text("&Info"));
  Info1->setObjectName(Text("Info1"));
  About2 = AddAction(Info1, "About2", "&About");
  Homepage1 = AddAction(Info1, "Homepage1", "&Home page...");
}

// The bar under the server list: scan port choice, gauge, buttons and the game picture.
void MainWindowUi::buildBottomBar(QWidget* left) {
  BottomBar = new QWidget(left);
  BottomBar->setObjectName(Text("BottomBar"));
  BottomBar->setFixedHeight(47);
  auto* bar = new QHBoxLayout(BottomBar);
  bar->setContentsMargins(0, 2, 2, 2);
  bar->setSpacing(4);
  RG = new RadioGroup(Text("Scan port:"), {Text("G a m e"), Text("HLTV")}, BottomBar);
  RG->setObjectName(Text("RG"));
  RG->setFixedSize(140, 43);
  RG->setItemIndex(0);
  bar->addWidget(RG);
  Gauge = new gavrix::Gauge(BottomBar);
  Gauge->setObjectName(Text("Gauge"));
  Gauge->setFixedSize(34, 41);
  bar->addWidget(Gauge);
  bar->addSpacing(2);
  SBScanAll = SpeedButton(BottomBar, "SBScanAll", "Scan", "Scan all IP ranges", true);
  SBStop = SpeedButton(BottomBar, "SBStop", "Stop", "Stop scanning", false);
  SBRefresh = SpeedButton(BottomBar, "SBRefresh", "RF", "Refresh current servers", false);
  SBAuto = SpeedButton(BottomBar, "SBAuto", "Auto", "ON/OFF Autoconnect", false);
  SBPlay = SpeedButton(BottomBar, "SBPlay", "Play", "Join to server", false);
  for (QToolButton* b : {SBScanAll, SBStop, SBRefresh, SBAuto, SBPlay}) bar->addWidget(b);
  bar->addStretch(1);
  Image = new QLabel(BottomBar);
  Image->setObjectName(Text("Image"));
  Image->setFixedSize(32, 32);
  Image->setAlignment(Qt::AlignCenter);
  bar->addWidget(Image);
}

// The players and rules panes beside the list.
void MainWindowUi::buildPanes() {
  PageControl = new QTabWidget(Splitter);
  PageControl->setObjectName(Text("PageControl"));
  PageControl->setMinimumWidth(120);
  LWPlayers = new ListView(PageControl);
  SetUpList(LWPlayers, "LWPlayers");
  LWPlayers->header()->setSectionsClickable(true);
  LWRules = new ListView(PageControl);
  SetUpList(LWRules, "LWRules");
  LWRules->header()->setSectionsClickable(false);
  for (QTreeView* pane : {LWPlayers, LWRules}) pane->setItemDelegate(new ListCellDelegate(false, pane));
  new ColumnFitter(LWPlayers, {{60, 60, kNoMax, true}, {44, 30, 80, false}, {56, 44, 90, false}});  // NickName, Frags, Time
  new ColumnFitter(LWRules, {{90, 40, 130, false}, {40, 40, kNoMax, true}});    // Rule, Value
  PageControl->addTab(LWPlayers, Text("Players"));
  PageControl->addTab(LWRules, Text("Rules"));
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
