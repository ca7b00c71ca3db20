// Asks one master for one series over UDP, from one local socket, paced by
// MasterQuery: batches of addresses are handed out as they arrive.
#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <memory>
#include <optional>
#include <vector>

#include "master/master_query.h"

namespace gavrix {

class MasterClient : public QObject {
  Q_OBJECT
 public:
  explicit MasterClient(QObject* parent = nullptr);

  // The waits of an unanswered request (tests shorten them).
  void setTiming(const MasterTiming& timing) { timing_ = timing; }

  // Asks master:port for the series' list. A master on loopback may list
  // loopback servers. False when no local socket could be bound (nothing is
  // sent then, and finished is not emitted).
  bool start(const QHostAddress& master, quint16 port, uint8_t region, const std::string& filter);
  // Ends the series without finished; nothing more is sent or handed out.
  void stop();
  bool running() const { return query_ && !query_->done(); }
  MasterCounts counts() const { return query_ ? query_->counts() : MasterCounts{}; }

 signals:
  // New targets of the series, in the master's order.
  void listed(const std::vector<gavrix::MasterAddress>& addresses);
  // The list ended: complete at the end marker, incomplete when the master gave up.
  void finished(bool complete, const gavrix::MasterCounts& counts);

 private:
  void readPending();
  void tick();
  // Sends, hands out and finishes as step says; false once finished was emitted.
  bool apply(const MasterQuery::Step& step);
  void arm();
  void releaseSocket();

  MasterTiming timing_;
  std::unique_ptr<QUdpSocket> socket_;
  std::optional<MasterQuery> query_;
  QHostAddress master_;
  quint16 port_ = 0;
  int otherSenders_ = 0;  // datagrams from anyone but the master asked
  uint64_t generation_ = 0;  // counts starts and stops
  QTimer timer_;
  QElapsedTimer clock_;
};

}  // namespace gavrix
