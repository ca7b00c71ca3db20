// A scan session: the UDP endpoint, the server list and the two panes, the
// reply dispatcher with its query log, the event-loop driver and the scan
// engine, wired once for every front end (the window, gavrix-scan). The
// session is the decoders' event sink: a completed row gets its ping, then
// the front end hears of it by signal.
#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <set>
#include <string>

#include "query/dispatcher.h"
#include "query/pane.h"
#include "query/server_list.h"
#include "query/udp_endpoint_qt.h"
#include "scan/event_loop_driver_qt.h"
#include "scan/scan_engine.h"
#include "settings/settings.h"

namespace gavrix {

// What a session asks of its front end while the engine runs.
class ScanFrontEnd {
 public:
  virtual ~ScanFrontEnd() = default;
  // True while a scan run is in progress (the decoders ask).
  virtual bool scanning() = 0;
  // The stop test of a run, after each favourite and range target.
  virtual bool stopRequested() = 0;
  // A send of the engine failed.
  virtual void networkError() = 0;
  // A favourite's name could not be resolved and it was skipped.
  virtual void cannotResolve(const std::string& host) {
    (void)host;
    networkError();
  }
  virtual void progressMax(int64_t count) { (void)count; }
  virtual void progressStep() {}
  virtual void stepDone(ScanStep step, const std::string& target, int sent) { (void)step, (void)target, (void)sent; }
};

// What a datagram that arrived may be, by its first bytes: an info reply
// (listed or not), a players reply, a rules reply or the last fragment of a
// split reply.
struct ReplyMarks {
  bool info = false;
  bool players = false;
  bool rules = false;
};
ReplyMarks MarksOfReply(const QByteArray& datagram);

class ScanSession;

namespace session_detail {

// The decoders' events, handed to the session.
class Sink final : public ReplyEvents {
 public:
  explicit Sink(ScanSession& s) : s_(s) {}
  bool gameShown(GameFlag flag) override;
  bool scanning() override;
  void rowCompleted(int row, const std::string& address, uint16_t port, const std::string& playersText) override;
  bool send(const std::string& host, uint16_t port, Bytes datagram) override;
  void networkError() override;

 private:
  ScanSession& s_;
};

// The event loop's driver with the session's seams, settings and front end.
class Driver final : public EventLoopDriver {
 public:
  Driver(ScanSession& s, UdpEndpoint& endpoint) : EventLoopDriver(endpoint), s_(s) {}
  void sleep(unsigned ms) override;
  void pump() override;
  void networkError() override;
  void cannotResolve(const std::string& host) override;
  bool stopRequested() override;
  bool scanOld() override;
  int delay() override;
  void progressMax(int64_t count) override;
  void progressStep() override;
  void stepDone(ScanStep step, const std::string& target, int sent) override;

 protected:
  void sent(const QHostAddress& to, uint16_t port, Bytes datagram, bool broadcast) override;

 private:
  ScanSession& s_;
};

}  // namespace session_detail

class ScanSession : public QObject {
  Q_OBJECT

 public:
  // udpPort is the endpoint's local port (0 picks a free one).
  explicit ScanSession(quint16 udpPort, QObject* parent = nullptr);
  ~ScanSession() override;

  // The settings the session reads (game filter, ScanOld, Delay) and the
  // front end it asks; until given, every game is shown and nothing is old.
  void setSettings(const Settings* settings) { settings_ = settings; }
  const Settings* settings() const { return settings_; }
  void setFrontEnd(ScanFrontEnd* frontEnd) { frontEnd_ = frontEnd; }
  // The "Show only" flag of a game as the decoders read it.
  bool gameShown(GameFlag flag) const;

  // Keeps the addresses that were sent an info query (off by default: a wide
  // range would fill the set).
  void trackQueried(bool on) { trackQueried_ = on; }
  const std::set<std::string>& queried() const { return queried_; }

  // Sends a query datagram to host and port; false when the send failed. Every
  // query passes here or the engine and is recorded in the query log under the
  // address it really went to; broadcast marks the local network's broadcast.
  bool sendQuery(const std::string& host, uint16_t port, Bytes datagram, bool broadcast = false);
  // Handles one datagram as if it had arrived from address:port.
  void receive(const QByteArray& bytes, const QString& address, quint16 port);
  // The event loop's own sleep and pump, whatever the seams hold.
  void loopSleep(unsigned ms) { driver_.EventLoopDriver::sleep(ms); }
  void loopPump() { driver_.EventLoopDriver::pump(); }

  EventLoopDriver& driver() { return driver_; }

 signals:
  // After the row's ping is set: row of the server list completed for the
  // reply from address:port; playersText is the player count as the reply gave it.
  void rowCompleted(int row, const std::string& address, uint16_t port, const std::string& playersText);
  // A send of the decoders (a challenge's answer) failed.
  void networkError();
  // After the datagram went through the decoders: what it was and who sent it.
  void replied(ReplyMarks marks, const QString& address, quint16 port);
  // Handling a datagram failed: a conversion error, or what a handler of
  // rowCompleted threw.
  void replyFailed(const std::exception& error);

 private:
  friend class session_detail::Sink;
  friend class session_detail::Driver;

  const Settings* settings_ = nullptr;
  ScanFrontEnd* frontEnd_ = nullptr;
  bool trackQueried_ = false;
  std::set<std::string> queried_;
  session_detail::Sink sink_{*this};

 public:
  // The core models come first: the dispatcher and the views observe them.
  ServerListModel servers;
  PaneModel players;
  PaneModel rules;
  UdpEndpoint endpoint;
  ReplyDispatcher dispatcher;

  // Runs for each datagram before the decoders see it (none by default).
  std::function<void(ReplyMarks marks, const std::string& address, uint16_t port)> beforeReply;

  // Seams: sleeps are recorded by tests instead of timed; the message pump.
  std::function<void(unsigned ms)> sleep;
  std::function<void()> pump;

 private:
  session_detail::Driver driver_;

 public:
  // The engine on the session's driver: the run, the refresh, the favourites
  // tick and a row's details send through it.
  ScanEngine engine;
};

}  // namespace gavrix
