// The main window: controls, models, endpoint and dispatcher, and the reply
// events the decoders report.
#include "app/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "app/shortcuts.h"
#include "serverlist/filter_bar_qt.h"
#include "serverlist/server_filter_qt.h"
#include "settings/settings.h"
#include "widgets/translucency_qt.h"
#include "util/code_page.h"
#include "util/message_box_qt.h"
#include "util/text.h"

namespace gavrix {

// The initializers follow the class's declaration order, so join is built before scan, and scan
// can take join.autoConnect while it is built; session exists before ui, whose views observe its
// models.
TForm1::TForm1(quint16 udpPort, QWidget* parent)
    : QMainWindow(parent), countries(OpenSystemCountryDatabase()), session(udpPort), join(this), scan(session, join.autoConnect) {
  ui.setupUi(this);
  // The models go on the form's views here, before wireFind puts the filter proxy between LWModel
  // and LW, so attachModels must come right after setupUi.
  ui.attachModels(session.servers, session.players, session.rules);
  wireFind();
  wireJoin();
  wireScan();
  // wireServerList runs after wireFind because setting the proxy as LW's model gives LW a new
  // selection model; connecting to the old one would never report a selection.
  connect(ui.TimerAuto, &QTimer::timeout, this, [this] { Guarded(this, [this] { TimerAutoTimer(); }); });

  connect(ui.SBPlay, &QToolButton::clicked, this, [this] { Guarded(this, [this] { SBPlayClick(); }); });
  connect(ui.SBAuto, &QToolButton::clicked, this, [this] { Guarded(this, [this] { SBAutoClick(); }); });
  connect(ui.PMSAdd, &QAction::triggered, this, [this] { Guarded(this, [this] { PMSAddClick(); }); });
  // The popup's Play and Auto items reach the same handlers as the bottom bar's buttons.
  connect(ui.Play, &QAction::triggered, this, [this] { Guarded(this, [this] { SBPlayClick(); }); });
  connect(ui.Auto, &QAction::triggered, this, [this] { Guarded(this, [this] { SBAutoClick(); }); });
  // Until settingsDialog is set, Options does nothing.
  connect(ui.Options1, &QAction::triggered, this, [this] { showSettingsDialog(); });
  connect(ui.Hide1, &QAction::triggered, this, [this] { hide(); });
  connect(ui.Exit1, &QAction::triggered, this, [this] { close(); });
  wireServerList();
  wireShell();
  AddShortcuts(*this);
}

TForm1::~TForm1() { session.endpoint.close(); }

void TForm1::attachSettings(SettingsModel* m) {
  // Only this window's connections to the previous model are dropped, so a model attached twice
  // does not fire each handler twice; a model already deleted leaves the QPointer null and nothing
  // to drop.
  if (model) disconnect(model, nullptr, this, nullptr);
  model = m;
  settings = m ? &m->values : nullptr;
  session.setSettings(settings);
  join.setSettings(settings);
  serverList.setSettings(settings);
  scan.attachSettings(settings, m ? m->store() : nullptr);
  // With no model, settings is null: reply options fall back to modern servers with
  // OfferedCodePage(0), and applyFindSettings returns at once.
  applyReplyOptions();
  applyFindSettings();
  // followSettings dereferences settings, so it runs only with a model.
  if (m) followSettings();
}

void TForm1::followSettings() {
  const Settings& s = *settings;
  // The load already wrote GameType back where the choice differs from the game port.
  ui.RG->setItemIndex(s.GameType);
  resize(s.Width, s.Height);  // the window's minimum size applies
  SetTranslucencyLevel(this, s.TransLevel);
  ApplyTranslucencyOnShow(this, s.Trans, s.TransLevel, ShowRule::SwitchOnOnly);
  if (s.FavAutoScan) {
    scan.setFavAutoScan(true);
    // The first auto-scan runs right after start; its run sets the interval back.
    ui.TimerFav->setInterval(200);
  }
  connect(model, &SettingsModel::replyOptionsChanged, this, [this] { applyReplyOptions(); });
  connect(model, &SettingsModel::favAutoScanChanged, this, [this](bool on) { scan.setFavAutoScan(on); });
  connect(model, &SettingsModel::updIntervalChanged, this, [this](int seconds) { scan.setUpdInterval(seconds); });
  connect(model, &SettingsModel::transChanged, this, [this](bool on) { SetTranslucent(this, on); });
  connect(model, &SettingsModel::transLevelChanged, this, [this](int level) { SetTranslucencyLevel(this, level); });
  // Before every save, the window writes its size, game choice and place into the values, so they
  // reach the store.
  connect(model, &SettingsModel::aboutToSave, this, [this] { storeState(); });
}

void TForm1::storeState() {
  Settings& s = *settings;
  s.Width = width();
  s.Height = height();
  s.GameType = ui.RG->itemIndex();
  if (windowHandle()) {  // shown at least once: its place is kept for the next start
    s.WindowLeft = x();
    s.WindowTop = y();
    s.PanesWidth = ui.panesWidth();
  }
}

void TForm1::showSettingsDialog() {
  if (!settingsDialog) return;
  settingsDialog->show();
  settingsDialog->raise();
  settingsDialog->activateWindow();
}

// The launcher and auto-connect on the window's controls, and their signals.
void TForm1::wireJoin() {
  // The join controller drives the scan buttons and both timers that the scan controller also
  // uses.
  join.setControls(JoinControls{this, ui.SBScanAll, ui.SBRefresh, ui.SBAuto, ui.SBPlay, ui.TimerFav, ui.TimerAuto,
                                &session.servers, this, &session.engine});
  connect(&join, &JoinController::status, this, [this](int panel, const QString& text) { ui.SBar->setPanelText(panel, text); });
  connect(&join, &JoinController::networkError, this, [this] { NetworkError(); });
}

// The scan's buttons and timers, the session's events and the controller's signals.
void TForm1::wireScan() {
  scan.setControls(ScanControls{this, ui.SBScanAll, ui.SBStop, ui.SBRefresh, ui.SBPlay, ui.SBAuto, ui.RG, ui.Timer,
                                ui.TimerFav, ui.Gauge, this});
  connect(&scan, &ScanController::status, this, [this](int panel, const QString& text) { ui.SBar->setPanelText(panel, text); });
  connect(&scan, &ScanController::settingsWanted, this, [this] { showSettingsDialog(); });
  connect(&session, &ScanSession::rowCompleted, this,
          [this](int row, const std::string& address, uint16_t, const std::string& playersText) {
            // The port the session reports is not passed on; JoinCheck gets only the row, address
            // and players text.
            JoinCheck(row, address, playersText);
          });
  connect(&session, &ScanSession::networkError, this, [this] { NetworkError(); });
  connect(&session, &ScanSession::replyFailed, this, [this](const std::exception& e) { ShowError(this, e); });
  connect(ui.SBScanAll, &QToolButton::clicked, this, [this] { Guarded(this, [this] { SBScanAllClick(); }); });
  connect(ui.SBStop, &QToolButton::clicked, this, [this] { Guarded(this, [this] { SBStopClick(); }); });
  connect(ui.SBRefresh, &QToolButton::clicked, this, [this] { Guarded(this, [this] { SBRefreshClick(); }); });
  connect(ui.RG, &RadioGroup::itemClicked, this, [this] { Guarded(this, [this] { RGClick(); }); });
  connect(ui.Timer, &QTimer::timeout, this, [this] { Guarded(this, [this] { TimerTimer(); }); });
  connect(ui.TimerFav, &QTimer::timeout, this, [this] { Guarded(this, [this] { TimerFavTimer(); }); });
}

void TForm1::applyReplyOptions() {
  // With no settings, the options default to modern servers.
  const bool modern = !settings || settings->ModernServers;
  session.dispatcher.setOptions({.modernServers = modern});
  // With ModernServers off, Latin1 is used whatever TextCodePage says.
  SetShownCodePage(modern ? OfferedCodePage(settings ? settings->TextCodePage : 0) : CodePage::Latin1);
  // The code page is set globally, so the three lists repaint to draw already shown texts with the
  // new one.
  ui.LW->viewport()->update();
  ui.LWPlayers->viewport()->update();
  ui.LWRules->viewport()->update();
}

int TForm1::selectedRow() const {
  const QModelIndexList rows = ui.LW->selectionModel()->selectedRows();
  // The view's first selected row is mapped through the filter to a row of the list, so callers
  // never see view rows.
  return rows.isEmpty() ? -1 : filter->listRow(rows.first().row());
}

void TForm1::selectRow(int row) {
  auto* sel = ui.LW->selectionModel();
  // An index outside the list, such as -1, just clears the selection.
  if (row < 0 || row >= session.servers.size()) {
    sel->clearSelection();
    return;
  }
  // A row the filter hides (auto-connect joins it) shows again with every other row.
  if (filter->viewRow(row) < 0) filterBar->clearAndClose();
  // The view row is looked up again after the bar is cleared; if the filter still hides the row,
  // nothing stays selected.
  const int shown = filter->viewRow(row);
  if (shown < 0) {
    sel->clearSelection();
    return;
  }
  QModelIndex index = ui.LW->model()->index(shown, 0);
  // ClearAndSelect with Rows makes it the single, current, whole-row selection.
  sel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TForm1::wireServerList() {
  serverList.setParts(ServerListParts{&session.servers, &session.players, &session.rules, ui.SBPlay, ui.SBAuto, this,
                                      &session.engine, &join.autoConnect});
  connect(&serverList, &ServerListController::gamePictureChanged, this, [this](int picture) { ui.setGamePicture(picture); });
  connect(&serverList, &ServerListController::networkError, this, [this] { NetworkError(); });
  connect(&serverList, &ServerListController::joinRequested, this, [this] { SBPlayClick(); });
  connect(ui.LW->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { Guarded(this, [this] { LWSelectItem(); }); });
  // No sort indicator shows until the first header click orders the list.
  ui.LW->header()->setSortIndicatorShown(false);
  connect(ui.LW->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    Guarded(this, [this, column] {
      LWColumnClick(column);
      // The header shows the column and direction the list is ordered by.
      ui.LW->header()->setSortIndicator(column, session.servers.sortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
      ui.LW->header()->setSortIndicatorShown(true);
    });
  });
  connect(ui.LWPlayers->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Guarded(this, [this, column] { LWPlayersColumnClick(column); }); });
  ui.LW->header()->setSectionsClickable(true);
  ui.LWPlayers->header()->setSectionsClickable(true);
  connect(ui.LW, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right press is handled by the list before its context menu request.
    if (mouseDownPending_) LWMouseDown();
    if (serverList.popupArmed) ui.PMServers->popup(ui.LW->viewport()->mapToGlobal(at));
  });
  // Mouse events reach the list's viewport, not the view itself, so the filter watches the
  // viewport.
  ui.LW->viewport()->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ui.LW->viewport()) return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      // A left press on no row leaves no row selected, as in a report list.
      if (e->button() == Qt::LeftButton && !ui.LW->indexAt(e->position().toPoint()).isValid())
        ui.LW->selectionModel()->clearSelection();
      // The mouse-down rule looks at the selection the press leaves.
      mouseDownPending_ = true;
      // Queued behind the view's own handling of the press, so the selection has already changed;
      // mouseDownPending_ keeps it from running a second time when the context menu request ran it
      // first.
      QTimer::singleShot(0, this, [this] {
        if (mouseDownPending_) LWMouseDown();
      });
      break;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        QTimer::singleShot(0, this, [this] { Guarded(this, [this] { LWClick(); }); });
      break;
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
      QTimer::singleShot(0, this, [this] { Guarded(this, [this] { LWDblClick(); }); });
      break;
    default:
      break;
  }
  // Every event is passed on, so the view still selects, scrolls and opens its menu normally.
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Spontaneous shows, which come from the window system rather than from show() in the program,
  // change nothing.
  if (!settings || event->spontaneous()) return;
  if (settings->FavAutoScan) ui.TimerFav->start();
  ApplyTranslucencyOnShow(this, settings->Trans, settings->TransLevel, ShowRule::SwitchOnOnly);
}

void TForm1::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  // Only hiding done by the program stops the favourites auto-scan; a spontaneous hide from the
  // window system leaves it running.
  if (!event->spontaneous()) ui.TimerFav->stop();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // While a scan runs, a close only stops it; the window stays, and a second close ends the
  // program.
  if (scan.scanningFlag) {
    event->ignore();
    SBStopClick();
    return;
  }
  event->accept();
  session.endpoint.close();
  // Quitting ends the message loop that RunApplication's exec runs, whatever other windows remain.
  QCoreApplication::quit();
}

void TForm1::LWMouseDown() {
  mouseDownPending_ = false;
  // The popup opens only when the press left a row selected.
  serverList.popupArmed = selectedRow() >= 0;
}

void TForm1::PMSAddClick() {
  // model may be null when no settings were attached.
  serverList.PMSAddClick(this, model);
}

}  // namespace gavrix
