// The internet list feeding a scan run.
#include "master/master_feed_qt.h"

#include "master/master_cache.h"

namespace gavrix {

MasterListConfig MasterConfigFrom(const Settings& s, const std::string& cacheFolder) {
  MasterListConfig c;
  c.masters = ParseMasterServers(s.MasterServers);
  c.region = static_cast<uint8_t>(s.MasterRegion);
  c.series = BuildMasterSeries(s.games, s.MasterFilter);
  c.steamKey = s.SteamApiKey;
  c.cacheFolder = cacheFolder;
  return c;
}

MasterFeed::MasterFeed(QObject* parent) : QObject(parent) {
  connect(&list, &MasterList::listed, this, [this](const std::vector<MasterAddress>& addresses) {
    for (const MasterAddress& a : addresses) {
      const std::string text = ToText(a);
      targets_.add(text.substr(0, text.rfind(':')), a.port);
    }
  });
  connect(&list, &MasterList::status, this, &MasterFeed::status);
  // The queue is ended before finished is emitted, so a receiver of finished already sees a closed
  // queue.
  connect(&list, &MasterList::finished, this, [this](const MasterListResult& result) {
    targets_.end();
    emit finished(result);
  });
}

void MasterFeed::start(const MasterListConfig& config) {
  list.stop();
  targets_.reset();
  MasterListConfig c = config;
  // The feed's own waits, when set, replace those in the caller's configuration.
  if (timing) c.timing = *timing;
  list.start(c);
}

void MasterFeed::stop() {
  // MasterList::stop emits no finished, so the queue has to be ended here instead of in the
  // finished handler.
  list.stop();
  targets_.end();
}

}  // namespace gavrix
