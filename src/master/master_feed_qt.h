// The internet list as a scan run's growing target queue: starts a MasterList,
// adds every address it hands out to the queue the engine reads, and ends the
// queue when the list is finished or stopped.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "master/master_list_qt.h"
#include "scan/listed_targets.h"
#include "settings/settings.h"

namespace gavrix {

// The list's configuration from the settings: the masters, the region, one
// series per shown game with the extra filter, the key, and the cache folder
// (empty: none).
MasterListConfig MasterConfigFrom(const Settings& s, const std::string& cacheFolder);

class MasterFeed : public QObject {
  Q_OBJECT
 public:
  explicit MasterFeed(QObject* parent = nullptr);

  // Empties the queue and starts the list.
  void start(const MasterListConfig& config);
  // Stops the list; the queue ends.
  void stop();

  bool running() const { return list.running(); }
  ListedTargets& targets() { return targets_; }

  MasterList list;
  // Replaces the configuration's waits (tests scale them down).
  std::optional<MasterTiming> timing;

 signals:
  // The list's status text (" Master list... N").
  void status(const QString& text);
  // The list ended; message names what failed (empty when nothing did), once.
  void finished(const gavrix::MasterListResult& result);

 private:
  ListedTargets targets_;
};

}  // namespace gavrix
