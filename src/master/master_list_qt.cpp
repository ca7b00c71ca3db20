// A run's internet list: series by series from the web API or the masters,
// the cached list when the source fails.
#include "master/master_list_qt.h"

#include "master/master_cache.h"
#include "query/udp_endpoint_qt.h"

namespace gavrix {

namespace {

// A function-local static shared by every MasterList built later; it stays empty until
// SetDefaultResolver gives it a function.
MasterList::Resolver& DefaultResolver() {
  static MasterList::Resolver r;
  return r;
}

// Dotted IPv4 text is used as it is, with no lookup; names and any other text, IPv6 literals
// included, go through the endpoint's lookup.
std::optional<QHostAddress> ResolveHost(const QString& name) {
  QHostAddress dotted;
  if (dotted.setAddress(name) && dotted.protocol() == QAbstractSocket::IPv4Protocol) return dotted;
  return UdpEndpoint::LookUpHost(name);
}

// "host:port" for the user's messages, e.g. a host h with port 27010 gives "h:27010".
QString Named(const MasterHost& m) { return QString::fromStdString(m.host) + QLatin1Char(':') + QString::number(m.port); }

}  // namespace

void MasterList::SetDefaultResolver(Resolver r) { DefaultResolver() = std::move(r); }

// The resolver is chosen once here, so a later SetDefaultResolver does not change lists that
// already exist.
MasterList::MasterList(QObject* parent)
    : QObject(parent), resolver_(DefaultResolver() ? DefaultResolver() : Resolver(&ResolveHost)) {
  connect(&master_, &MasterClient::listed, this, &MasterList::onMasterListed);
  connect(&master_, &MasterClient::finished, this, &MasterList::onMasterFinished);
  connect(&web_, &WebApiClient::finished, this, &MasterList::onWebFinished);
}

QString MasterList::StatusText(int listed) {
  return listed > 0 ? QStringLiteral(" Master list... %1").arg(listed) : QStringLiteral(" Master list...");
}

// Everything kept per run is cleared, gaveUp_ included. The running_ check is needed because a
// receiver of status may call stop before the first series is asked.
void MasterList::start(const MasterListConfig& config) {
  stop();
  config_ = config;
  master_.setTiming(config_.timing);
  web_.setTimeoutMs(config_.webApiTimeoutMs);
  running_ = true;
  series_ = 0;
  gaveUp_.clear();
  handed_.clear();
  notes_.clear();
  failures_.clear();
  result_ = {};
  emit status(StatusText(0));
  if (running_) nextSeries();
}

// Does nothing when idle, so result_.stopped marks only a run that was cut short; finished is not
// emitted for it.
void MasterList::stop() {
  if (!running_) return;
  running_ = false;
  result_.stopped = true;
  master_.stop();
  web_.stop();
}

// Uses the current series_, so it is only valid while series_ is below the number of series.
std::string MasterList::key() const { return MasterListKey(config_.region, config_.series[series_].filter); }

// Past the last series the notes become the message and finished is emitted; with no series at all
// this happens on start, with an empty message.
void MasterList::nextSeries() {
  if (series_ >= config_.series.size()) {
    running_ = false;
    result_.message = notes_.join(QStringLiteral("; "));
    emit finished(result_);
    return;
  }
  seriesList_.clear();
  masterAt_ = 0;
  const MasterSeries& s = config_.series[series_];
  // With a key set only the web API is asked; when it fails, the series goes to the cache and the
  // masters are not tried.
  if (!config_.steamKey.empty())
    web_.start(QString::fromStdString(config_.webApiBase), config_.steamKey, s.filter, config_.webApiLimit);
  else
    askMaster();
}

// The walk resumes at masterAt_ and skips masters given up earlier in the run; one that cannot be
// resolved or bound is given up for the rest of the run. It returns once a client starts, and when
// none does, the series fails with every failure so far, or with "No master server is set" when
// the list is empty.
void MasterList::askMaster() {
  for (; masterAt_ < config_.masters.size(); ++masterAt_) {
    if (gaveUp_.count(masterAt_)) continue;
    const MasterHost& m = config_.masters[masterAt_];
    const auto address = resolver_(QString::fromStdString(m.host));
    if (!address) {
      failed(QStringLiteral("The master %1 was not found").arg(Named(m)));
      gaveUp_.insert(masterAt_);
      continue;
    }
    if (master_.start(*address, m.port, config_.region, config_.series[series_].filter)) return;
    failed(QStringLiteral("No local port for asking the master %1").arg(Named(m)));
    gaveUp_.insert(masterAt_);
  }
  seriesDone(false, config_.masters.empty() ? QStringLiteral("No master server is set")
                                            : failures_.join(QStringLiteral(", ")));
}

// seriesList_ keeps every batch for the cache, including addresses hand drops as already handed
// out in an earlier series.
void MasterList::onMasterListed(const std::vector<MasterAddress>& addresses) {
  seriesList_.insert(seriesList_.end(), addresses.begin(), addresses.end());
  hand(addresses, false);
}

// The counts are summed whether the series completed or not.
void MasterList::onMasterFinished(bool complete, const MasterCounts& counts) {
  MasterCounts& sum = result_.counts;
  sum.listed += counts.listed;
  sum.batches += counts.batches;
  sum.resends += counts.resends;
  sum.ignored += counts.ignored;
  DropCounts& d = sum.dropped;
  d.portZero += counts.dropped.portZero, d.zeroNet += counts.dropped.zeroNet, d.loopback += counts.dropped.loopback;
  d.linkLocal += counts.dropped.linkLocal, d.multicast += counts.dropped.multicast, d.repeats += counts.dropped.repeats;
  if (complete) {
    seriesDone(true, {});
    return;
  }
  // A master that gave up is not asked for this run's other series; the next one is asked for this.
  failed(QStringLiteral("The master %1 did not answer").arg(Named(config_.masters[masterAt_])));
  // masterAt_ moves past the failed master; seriesList_ is not cleared, so what it listed stays
  // and the next master's batches are added to it.
  gaveUp_.insert(masterAt_++);
  askMaster();
}

void MasterList::onWebFinished(bool ok, const std::vector<MasterAddress>& addresses, const QString& error) {
  if (!ok) {
    seriesDone(false, error);
    return;
  }
  const QUrl base(QString::fromStdString(config_.webApiBase));
  // Loopback entries are kept only when the base URL's host is a loopback address; a host name
  // does not parse as an address, so it allows none.
  AddressSieve sieve(QHostAddress(base.host()).isLoopback());
  for (const MasterAddress& a : addresses)
    if (sieve.take(a) == Drop::None) seriesList_.push_back(a);
  hand(seriesList_, false);
  // A receiver of listed may have stopped the list; the series is then not closed.
  if (running_) seriesDone(true, {});
}

// Three outcomes: a complete series overwrites its cache file, a failed one is filled from the
// cache when a file is there, and otherwise it is counted as failed.
void MasterList::seriesDone(bool complete, const QString& failure) {
  if (complete) {
    ++result_.seriesComplete;
    // Masters that failed before one answered are still noted, even though the series is complete.
    if (!failures_.isEmpty()) note(failures_.join(QStringLiteral(", ")));
    if (!config_.cacheFolder.empty()) WriteMasterCache(config_.cacheFolder, key(), seriesList_);
  } else if (auto cached = config_.cacheFolder.empty() ? std::nullopt : ReadMasterCache(config_.cacheFolder, key())) {
    ++result_.seriesCached;
    note(failure + QStringLiteral(": the cached list is queried instead"));
    // Loopback is allowed because cached entries were sieved when first listed; this sieve still
    // drops malformed lines' leftovers such as port 0 and repeats.
    AddressSieve sieve(true);  // what was listed once is listed again
    std::vector<MasterAddress> kept;
    for (const MasterAddress& a : *cached)
      if (sieve.take(a) == Drop::None) kept.push_back(a);
    hand(kept, true);
    // A receiver of listed may have stopped the list; then no next series is asked.
    if (!running_) return;
  } else {
    ++result_.seriesFailed;
    note(failure + QStringLiteral(": the list is incomplete"));
  }
  ++series_;
  nextSeries();
}

// handed_ spans the whole run, so an address listed by two series is handed out once and counted
// once in listed and fromCache.
void MasterList::hand(const std::vector<MasterAddress>& addresses, bool cached) {
  std::vector<MasterAddress> fresh;
  fresh.reserve(addresses.size());
  for (const MasterAddress& a : addresses)
    if (handed_.insert(a.key()).second) fresh.push_back(a);
  // Nothing new means no listed signal and no status update.
  if (fresh.empty()) return;
  result_.listed += static_cast<int>(fresh.size());
  if (cached) result_.fromCache += static_cast<int>(fresh.size());
  emit listed(fresh);
  if (running_) emit status(StatusText(result_.listed));
}

// Each failure text is kept once, so a master failing in several series is named once.
void MasterList::failed(const QString& text) {
  if (!failures_.contains(text)) failures_.append(text);
}

void MasterList::note(const QString& text) {
  if (!notes_.contains(text)) notes_.append(text);
}

}  // namespace gavrix
