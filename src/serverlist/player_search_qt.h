// "Find player...": asks every listed server for its players, one after
// another at the scan's pace, and marks the servers where a player's name
// contains the text. The search runs on a timer and the session's replies, so
// the window stays usable; stop() ends it. While a text is set, the players
// pane of a marked server shows the matching players first.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "query/pane.h"
#include "scan/scan_session_qt.h"

namespace gavrix {

class RowSelection;

class PlayerSearch : public QObject {
  Q_OBJECT

 public:
  explicit PlayerSearch(ScanSession& session, QObject* parent = nullptr);

  // The server list's selection; none until given.
  RowSelection* selection = nullptr;

  // Starts a search for text (an empty text clears the marks).
  void start(const QString& text);
  void stop();
  bool running() const { return timer_.isActive() || waiting_; }
  bool marked(const std::string& address, uint16_t port) const;
  int foundCount() const { return static_cast<int>(found_.size()); }
  // What the status bar's first panel shows.
  QString statusText() const;

 signals:
  void marksChanged();
  void statusChanged(const QString& text);
  void finished();

 private:
  void step();
  void onReply(ReplyMarks marks, const QString& address, quint16 port);
  void showSelected();
  std::string selectedKey() const;
  void keepRules(const std::string& key);
  bool matches(const std::string& name) const;

  ScanSession& session_;
  QTimer timer_;
  QTimer grace_;  // the last replies' wait after the last query
  bool waiting_ = false;
  QString text_;
  std::vector<std::pair<std::string, uint16_t>> targets_;
  size_t next_ = 0;
  std::set<std::string> found_;                        // "address:port"
  std::map<std::string, std::vector<PaneRow>> lists_;  // players by "address:port" while searching
  std::string rulesKey_;                               // whose rules rules_ holds
  std::vector<PaneRow> rules_;                         // the selected server's rules
  bool filling_ = false;
};

}  // namespace gavrix
