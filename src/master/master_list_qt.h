// The list of a run's internet servers: every series asked of the web API
// when a key is set, else of the UDP masters in turn; a series whose source
// fails is completed from the cached list. Addresses are handed out as they
// arrive, each once, so a scan can query them while later batches come.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "master/master_client_qt.h"
#include "master/master_series.h"
#include "master/web_api_client_qt.h"

namespace gavrix {

struct MasterListConfig {
  std::vector<MasterHost> masters;  // asked in this order
  uint8_t region = kRegionAll;
  std::vector<MasterSeries> series;
  std::string steamKey;  // set: the web API is asked instead of the masters
  std::string webApiBase = std::string(kWebApiBase);
  int webApiLimit = kWebApiLimit;
  int webApiTimeoutMs = 10000;
  std::string cacheFolder;  // empty: no cache is read or written
  MasterTiming timing;
};

struct MasterListResult {
  int listed = 0;        // addresses handed out
  int fromCache = 0;     // of them, from cached lists
  int seriesComplete = 0, seriesCached = 0, seriesFailed = 0;
  bool stopped = false;  // stop() ended it (finished is not emitted then)
  MasterCounts counts;   // summed over the masters' series
  // Once for the user: what failed and whether a cached list stood in; empty
  // when nothing failed.
  QString message;
  bool complete() const { return seriesCached == 0 && seriesFailed == 0; }
};

class MasterList : public QObject {
  Q_OBJECT
 public:
  // A master's host name to an IPv4 address; nullopt when it does not resolve.
  using Resolver = std::function<std::optional<QHostAddress>(const QString& name)>;

  explicit MasterList(QObject* parent = nullptr);

  // The resolver every new list starts with (nullptr: dotted addresses as
  // they are, names through the endpoint's lookup). Test programs set one
  // that never asks a name server.
  static void SetDefaultResolver(Resolver r);
  void setResolver(Resolver r) { resolver_ = std::move(r); }

  void start(const MasterListConfig& config);
  void stop();
  bool running() const { return running_; }
  const MasterListResult& result() const { return result_; }

  // " Master list... N": the status bar's text while the list arrives.
  static QString StatusText(int listed);

 signals:
  void listed(const std::vector<gavrix::MasterAddress>& addresses);
  void status(const QString& text);
  void finished(const gavrix::MasterListResult& result);

 private:
  void nextSeries();
  void askMaster();
  void onMasterListed(const std::vector<MasterAddress>& addresses);
  void onMasterFinished(bool complete, const MasterCounts& counts);
  void onWebFinished(bool ok, const std::vector<MasterAddress>& addresses, const QString& error);
  void seriesDone(bool complete, const QString& failure);
  void hand(const std::vector<MasterAddress>& addresses, bool cached);
  void note(const QString& text);
  void failed(const QString& text);
  std::string key() const;

  MasterListConfig config_;
  Resolver resolver_;
  MasterClient master_;
  WebApiClient web_;
  bool running_ = false;
  size_t series_ = 0;  // the series asked
  size_t masterAt_ = 0;  // the master asked for it
  std::set<size_t> gaveUp_;  // masters not asked again in this run
  std::vector<MasterAddress> seriesList_;  // what the series brought, for the cache
  std::unordered_set<uint64_t> handed_;
  QStringList failures_;  // masters that failed in this run
  QStringList notes_;
  MasterListResult result_;
};

}  // namespace gavrix
