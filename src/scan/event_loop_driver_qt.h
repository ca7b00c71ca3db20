// The scan engine's driver on a Qt event loop: sends through the UDP endpoint,
// sleeps by blocking the thread and pumps by handling pending events. The
// window and gavrix-scan build theirs on it.
#pragma once

#include <QElapsedTimer>

#include "query/query_log.h"
#include "query/udp_endpoint_qt.h"
#include "scan/scan_engine.h"

namespace gavrix {

class EventLoopDriver : public ScanDriver {
 public:
  explicit EventLoopDriver(UdpEndpoint& endpoint) : endpoint_(endpoint) {}

  // Sets the endpoint's remote host and port, then sends there; records every
  // query in the query log.
  bool send(const std::string& host, uint16_t port, Bytes datagram, bool broadcast) override;
  void aim(const std::string& host) override;
  bool lastSendUnresolved() override { return unresolved_; }
  void sleep(unsigned ms) override;
  // Handles what is pending, but not more often than every kPumpSpacingMs: a
  // repaint of a window per target would make painting the pace of a scan.
  void pump() override;
  std::string localAddress() override;
  // The address the last send went to (a name resolved); null when it failed. Its host text
  // is the endpoint's remote host.
  const QHostAddress& lastSentAddress() const { return lastSentAddress_; }

  static constexpr int kPumpSpacingMs = 8;

  // Where every sent query is recorded (the dispatcher's log), once there is one.
  QueryLog* queryLog = nullptr;

 protected:
  // Every datagram that went out, with the address it went to (a name resolved).
  virtual void sent(const QHostAddress& to, uint16_t port, Bytes datagram, bool broadcast) {
    (void)to, (void)port, (void)datagram, (void)broadcast;
  }

  UdpEndpoint& endpoint_;

 private:
  QElapsedTimer pumpClock_;
  bool unresolved_ = false;
  QHostAddress lastSentAddress_;
};

}  // namespace gavrix
