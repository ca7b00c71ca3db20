// The scan run and its stop, wait countdown and network-error operation; the
// refresh of listed servers; the favourites' timed auto-scan.
#include "scan/scan_controller_qt.h"

#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "master/master_cache.h"
#include "scan/scan_plan.h"
#include "serverlist/row_selection.h"
#include "settings/settings.h"
#include "util/message_box_qt.h"
#include "widgets/gauge_qt.h"

namespace gavrix {

namespace {

const QString kNothingToScan =
    QStringLiteral("IP ranges, Favorites list is empty and Broadcast is disabled. Please set it in Options.");
const QString kNoGamePort = QStringLiteral("Game port is empty. Please set it in Options.");
const QString kNoHltvPort = QStringLiteral("HLTV port is empty. Please set it in Options.");

// What keeps a run from starting, or nullptr.
const QString* ScanWarning(const Settings& s, int choice) {
  if (s.ranges.empty() && s.favourites.empty() && !s.Broadcast && !s.Internet) return &kNothingToScan;
  // The internet list brings its own ports: a run that has only the list and the
  // favourites needs no scan port.
  const bool scanPortUnused = s.Internet && s.ranges.empty() && !s.Broadcast;
  if (scanPortUnused) return nullptr;
  if (choice == kScanGamePort && s.CSPort.empty()) return &kNoGamePort;
  if (choice == kScanHltvPort && s.HLTVPort.empty()) return &kNoHltvPort;
  return nullptr;
}

}  // namespace

ScanController::ScanController(ScanSession& session, const AutoConnect& autoConnect, QObject* parent)
    : QObject(parent), session_(session), autoConnect_(autoConnect) {
  session_.setFrontEnd(this);
  // The list's progress in the first panel; what failed, once, in the third.
  connect(&masters, &MasterFeed::status, this, [this](const QString& text) { emit status(0, text); });
  connect(&masters, &MasterFeed::finished, this, [this](const MasterListResult& result) {
    if (!result.message.isEmpty()) emit status(2, u' ' + result.message);
  });
  // A completed row outside a run makes the refresh available.
  connect(&session_, &ScanSession::rowCompleted, this,
          [this](int row, const std::string& address, uint16_t port, const std::string&) {
            if (!scanningFlag && c_.refresh) c_.refresh->setEnabled(true);
            if (!tickWait_.isActive()) return;
            const std::string key = address + ':' + std::to_string(port);
            if (asked_.count(key)) answered_.insert(key);
            takeOlderPlace(row, key);
            if (silent_.erase(key)) emit favouriteBack(QString::fromStdString(key));
          });
  // A listed server's info reply is dropped by the decoders: the old row of a
  // favourite goes just before its fresh reply is read.
  session_.beforeReply = [this](ReplyMarks marks, const std::string& address, uint16_t port) {
    if (tickWait_.isActive() && marks.info) replaceOlderRow(address, port);
  };
  tickWait_.setSingleShot(true);
  connect(&tickWait_, &QTimer::timeout, this, [this] { dropUnansweredRows(); });
}

void ScanController::attachSettings(Settings* settings, IniFile* ini) {
  settings_ = settings;
  ini_ = ini;
}

void ScanController::setRunning(bool running) {
  scanningFlag = running;
  emit runningChanged(running);
}

void ScanController::SBScanAllClick(int choice) {
  c_.gauge->setProgress(0);
  if (!settings_) return;
  const Settings& s = *settings_;
  if (const QString* warning = ScanWarning(s, choice)) {
    Boxes().message(c_.window, QStringLiteral("Warning"), *warning, BoxIcon::Warning);
    emit settingsWanted();
    return;
  }

  // Start. A wait countdown left over from an earlier network error ends here.
  setRunning(true);
  ranOnce_ = true;
  endTickWait();
  if (c_.wait->isActive()) {
    c_.wait->stop();
    c_.scanAll->setText(QStringLiteral("Scan"));
  }
  if (!autoConnect_.active()) c_.autoConnect->setEnabled(false);
  c_.portChoice->setEnabled(false);
  c_.play->setEnabled(false);
  c_.scanAll->setEnabled(false);
  c_.refresh->setEnabled(false);
  c_.stop->setEnabled(true);
  session_.servers.clear();
  session_.players.clear();
  unresolved_.clear();
  stopFlag = false;
  emit status(1, QStringLiteral("0"));

  // The run works on the lists as they were when it started: edits made in the
  // dialog meanwhile apply to the next run.
  ScanPlan plan = PlanFrom(s, choice);
  startMasters(plan);
  if (session_.engine.run(plan) == ScanEngine::End::Stopped) {
    emit status(0, QStringLiteral(" Scan stoped."));
    return;
  }

  // End: remember the listed servers for the refresh.
  rememberListed();
  emit status(0, QStringLiteral(" Scan complete"));
  c_.portChoice->setEnabled(true);
  waitCountdown = 3;
  c_.wait->start();
  c_.stop->setEnabled(false);
  setRunning(false);
  if (!session_.servers.empty()) c_.refresh->setEnabled(true);
}

void ScanController::startMasters(ScanPlan& plan) {
  if (!settings_ || !settings_->Internet) return;
  plan.listed = &masters.targets();
  masters.start(MasterConfigFrom(*settings_, MasterCacheFolder()));
}

void ScanController::SBStopClick() {
  stopFlag = true;
  masters.stop();
  setRunning(false);
  waitCountdown = 3;
  c_.wait->start();
  c_.stop->setEnabled(false);
  c_.portChoice->setEnabled(true);
  if (!session_.servers.empty()) c_.refresh->setEnabled(true);
}

void ScanController::TimerTimer() {
  c_.scanAll->setText(QStringLiteral("Wait ") + QString::number(waitCountdown));
  if (waitCountdown == 0) {
    c_.wait->stop();
    c_.scanAll->setText(QStringLiteral("Scan"));
    if (!autoConnect_.active()) c_.scanAll->setEnabled(true);
  }
  --waitCountdown;
}

void ScanController::NetworkError() {
  c_.stop->setEnabled(true);
  SBStopClick();
  c_.stop->setEnabled(false);
  emit status(2, QStringLiteral(" Network error..."));
}

void ScanController::cannotResolve(const std::string& host) {
  const QString name = QString::fromStdString(host);
  if (unresolved_.contains(name)) return;
  unresolved_ << name;
  emit status(2, QStringLiteral(" Cannot resolve ") + unresolved_.join(QStringLiteral(", ")));
}

void ScanController::RGClick(int choice) {
  if (settings_) settings_->GameType = choice;
  if (ini_) WriteGameType(*ini_, choice);
}

void ScanController::setFavAutoScan(bool on) {
  if (on) {
    if (!c_.favourites->isActive()) c_.favourites->start();
    emit status(2, QStringLiteral(" Autoscan enabled"));
  } else {
    c_.favourites->stop();
    emit status(0, QString());
    emit status(2, QStringLiteral(" Autoscan disabled"));
  }
}

void ScanController::setUpdInterval(int seconds) {
  // A new interval on the running timer starts its wait again.
  if (seconds >= 5) c_.favourites->setInterval(seconds * 1000);
}

void ScanController::SBRefreshClick() {
  if (!autoConnect_.active()) c_.autoConnect->setEnabled(false);
  c_.refresh->setEnabled(false);
  c_.play->setEnabled(false);
  if (static_cast<size_t>(session_.servers.size()) > refreshList.size()) rememberListed();
  session_.sleep(300);
  endTickWait();
  session_.servers.clear();
  session_.players.clear();
  session_.engine.refresh(refreshList);
  c_.refresh->setEnabled(true);
  emit status(0, QStringLiteral(" Refresh complete"));
}

void ScanController::TimerFavTimer() {
  // A tick during a scan run, or during the wait that follows it, would wipe
  // the servers the run found: it is skipped, and the timer keeps its interval.
  if (scanningFlag || (c_.wait->isActive() && !c_.scanAll->isEnabled())) return;
  // Before any run the tick shows the favourites alone; after one it keeps the
  // run's rows, and the selection and Play with them.
  if (!ranOnce_) {
    session_.servers.clear();
    c_.autoConnect->setEnabled(false);
    c_.play->setEnabled(false);
  }
  if (!settings_ || settings_->favourites.empty() || !c_.scanAll->isEnabled()) return;
  markFavouriteRows();  // before any run the list is empty: nothing is replaced
  unresolved_.clear();
  session_.engine.favouritesTick(std::vector<Favourite>(settings_->favourites));
  emit status(0, QStringLiteral(" Autoscan..."));
  if (c_.favourites->interval() < 5000) c_.favourites->setInterval(settings_->UpdInterval * 1000);
}

void ScanController::markFavouriteRows() {
  dropUnansweredRows();  // what the last tick still waited for
  const ServerListModel& servers = session_.servers;
  for (int i = 0; i < servers.size(); ++i) {
    const ServerRow& r = servers.row(i);
    beforeTick_.insert(&r);
    for (const Favourite& f : settings_->favourites) {
      const auto port = PortNumber(f.port);
      if (port && addressOf(f.host) == r.address() && port == PortNumber(r.port())) unanswered_.insert(&r);
    }
  }
  for (const Favourite& f : settings_->favourites)
    if (const auto port = PortNumber(f.port)) asked_.insert(addressOf(f.host) + ':' + std::to_string(*port));
  tickWait_.start(favouriteWaitMs);
}

const std::string& ScanController::addressOf(const std::string& host) const {
  const auto known = addressOf_.find(host);
  return known == addressOf_.end() ? host : known->second;
}

void ScanController::replaceOlderRow(const std::string& address, uint16_t port) {
  ServerListModel& servers = session_.servers;
  for (int i = 0; i < servers.size(); ++i) {
    const ServerRow& r = servers.row(i);
    if (!beforeTick_.count(&r) || r.address() != address || PortNumber(r.port()) != port) continue;
    beforeTick_.erase(&r);
    unanswered_.erase(&r);
    const bool selected = c_.selection && c_.selection->selectedRow() == i;
    replaced_[address + ':' + std::to_string(port)] = {i, selected};
    servers.remove(i);
    return;
  }
}

void ScanController::takeOlderPlace(int row, const std::string& key) {
  const auto older = replaced_.find(key);
  if (older == replaced_.end()) return;
  const OlderRow was = older->second;
  replaced_.erase(older);
  if (session_.servers.sortColumn() < 0) row = session_.servers.move(row, was.index);
  if (was.selected) c_.selection->selectRow(row);
}

void ScanController::dropUnansweredRows() {
  ServerListModel& servers = session_.servers;
  for (int i = servers.size() - 1; i >= 0; --i)
    if (unanswered_.count(&servers.row(i))) servers.remove(i);
  for (const std::string& key : asked_)
    if (!answered_.count(key)) silent_.insert(key);
  endTickWait();
}

void ScanController::endTickWait() {
  tickWait_.stop();
  beforeTick_.clear();
  unanswered_.clear();
  asked_.clear();
  answered_.clear();
  replaced_.clear();
}

void ScanController::rememberListed() {
  const ServerListModel& servers = session_.servers;
  refreshList.clear();
  refreshList.reserve(static_cast<size_t>(servers.size()));
  for (int i = 0; i < servers.size(); ++i) refreshList.push_back({servers.row(i).address(), servers.row(i).port()});
}

void ScanController::progressMax(int64_t count) {
  c_.gauge->setMaxValue(static_cast<int>(std::min<int64_t>(count, INT32_MAX)));
}

void ScanController::progressStep() { c_.gauge->addProgress(1); }

void ScanController::stepDone(ScanStep step, const std::string& target, int sent) {
  // A favourite shows the endpoint's remote host: another sender may have set it during the pump.
  if (step == ScanStep::RunFavourite || step == ScanStep::TickFavourite) {
    emit status(0, u' ' + session_.endpoint.remoteHost());
    // A name's address is learnt when the last send was this favourite's own.
    const QHostAddress& to = session_.driver().lastSentAddress();
    if (!to.isNull() && session_.endpoint.remoteHost().toStdString() == target) {
      std::string address = to.toString().toStdString();
      if (address != target) addressOf_[target] = std::move(address);
    }
  }
  else if (step == ScanStep::RunRange)
    emit status(0, u' ' + QString::fromStdString(target));
  else if (step == ScanStep::RunListed)
    emit status(0, masters.running() ? MasterList::StatusText(static_cast<int>(masters.targets().total()))
                                     : u' ' + QString::fromStdString(target));
  if (step != ScanStep::TickFavourite) emit status(1, QString::number(sent));
}

}  // namespace gavrix
