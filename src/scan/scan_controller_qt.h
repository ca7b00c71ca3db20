// The window's scan: the run and its stop, the wait countdown after it, the
// network error, the scan port choice, the refresh of the listed servers and
// the favourites' timed auto-scan. It owns the run's state and is the scan
// session's front end in the window.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <map>
#include <set>
#include <vector>

#include "launch/auto_connect.h"
#include "master/master_feed_qt.h"
#include "scan/scan_session_qt.h"

class QTimer;
class QToolButton;
class QWidget;

namespace gavrix {

class Gauge;
class RowSelection;
class IniFile;
struct Settings;

// The window's controls the scan works on.
struct ScanControls {
  QWidget* window = nullptr;  // parent of the boxes
  QToolButton* scanAll = nullptr;
  QToolButton* stop = nullptr;
  QToolButton* refresh = nullptr;
  QToolButton* play = nullptr;
  QToolButton* autoConnect = nullptr;
  QWidget* portChoice = nullptr;  // the scan port choice, disabled during a run
  QTimer* wait = nullptr;         // the Scan button's wait countdown
  QTimer* favourites = nullptr;   // the favourites auto-scan
  Gauge* gauge = nullptr;
  RowSelection* selection = nullptr;  // a favourite's row replaced by a tick keeps it
};

class ScanController : public QObject, public ScanFrontEnd {
  Q_OBJECT

 public:
  // The auto-connect state is read, never changed, here.
  ScanController(ScanSession& session, const AutoConnect& autoConnect, QObject* parent = nullptr);
  ~ScanController() override { session_.beforeReply = nullptr; }

  void setControls(const ScanControls& controls) { c_ = controls; }
  // The settings and their store; until given there is nothing to scan.
  void attachSettings(Settings* settings, IniFile* ini);

  // The handlers. scanPortChoice is the window's choice of scan port.
  void SBScanAllClick(int scanPortChoice);
  void SBStopClick();
  void TimerTimer();
  void NetworkError();
  void RGClick(int scanPortChoice);
  void SBRefreshClick();
  void TimerFavTimer();
  // The favourites auto-scan switched on or off, and its interval in seconds.
  void setFavAutoScan(bool on);
  void setUpdInterval(int seconds);

  // The refresh list becomes the rows listed now, in display order.
  void rememberListed();

  // Scan run state.
  bool scanningFlag = false;  // true while a run is in progress
  bool stopFlag = false;      // set by the stop operation
  int waitCountdown = 0;      // the Scan button's wait after a run
  std::vector<HostPort> refreshList;  // servers remembered at the end of a run
  // The internet list of a run with Internet on.
  MasterFeed masters;
  // After a run, how long a favourites tick waits for a favourite's reply
  // before its old row goes.
  int favouriteWaitMs = 2000;

  // ScanFrontEnd: the stop flag, the gauge and the status panels.
  bool scanning() override { return scanningFlag; }
  bool stopRequested() override { return stopFlag; }
  void networkError() override { NetworkError(); }
  // The name goes to the third status panel, once per run or tick; the run goes on.
  void cannotResolve(const std::string& host) override;
  void progressMax(int64_t count) override;
  void progressStep() override;
  void stepDone(ScanStep step, const std::string& target, int sent) override;

 signals:
  // A run started (true) or ended or stopped (false).
  void runningChanged(bool running);
  // A text for a panel of the status bar.
  void status(int panel, const QString& text);
  // The settings need the user: nothing to scan, or no scan port.
  void settingsWanted();
  // A favourite ("address:port") that gave no reply in a favourites tick answered again.
  void favouriteBack(const QString& address);

 private:
  void setRunning(bool running);
  void startMasters(ScanPlan& plan);
  // After a run a tick keeps the list: the favourites' rows listed before it
  // are replaced by their fresh replies, or removed when none came in time.
  void markFavouriteRows();
  void replaceOlderRow(const std::string& address, uint16_t port);
  // A fresh row that replaced an older one takes its place (unless the list is ordered by a
  // column) and its selection.
  void takeOlderPlace(int row, const std::string& key);
  void dropUnansweredRows();
  void endTickWait();

  ScanSession& session_;
  const AutoConnect& autoConnect_;
  ScanControls c_;
  QStringList unresolved_;
  bool ranOnce_ = false;                // a run was started since the program started
  std::set<const void*> beforeTick_;    // rows listed when the tick began
  std::set<const void*> unanswered_;    // favourites' rows still waiting for a reply
  QTimer tickWait_;
  std::set<std::string> asked_, answered_;  // the favourites ("address:port") of this tick, and those that replied
  struct OlderRow {
    int index;
    bool selected;
  };
  std::map<std::string, OlderRow> replaced_;  // by "address:port", in this tick
  // Favourites given by name: the address each was last sent to. A tick finds their rows by it.
  std::map<std::string, std::string> addressOf_;
  const std::string& addressOf(const std::string& host) const;
  std::set<std::string> silent_;            // favourites whose last tick got no reply  // the names that could not be resolved in this run or tick
  Settings* settings_ = nullptr;
  IniFile* ini_ = nullptr;
};

}  // namespace gavrix
