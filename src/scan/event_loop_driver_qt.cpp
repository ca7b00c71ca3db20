/*
 * Runs the scan engine's sends, sleeps and pumps on the Qt thread: each send aims the shared
 * endpoint, then records where the datagram went and the endpoint's send time.
 */
#include "scan/event_loop_driver_qt.h"

#include <QCoreApplication>
#include <QThread>

#include "util/local_address.h"

namespace gavrix {

bool EventLoopDriver::send(const std::string& host, uint16_t port, Bytes datagram, bool broadcast) {
  const QString remote = QString::fromStdString(host);
  endpoint_.setRemoteHost(remote);
  endpoint_.setRemotePort(port);
  QHostAddress to;
  // Cleared first, so a failed send leaves no address from an earlier one.
  unresolved_ = false;
  lastSentAddress_.clear();
  if (!endpoint_.sendTo(remote, port, datagram.data(), datagram.size(), &to)) {
    unresolved_ = endpoint_.lastResolveFailed();
    return false;
  }
  // The send time is the endpoint's, taken right at the send: a ping must not
  // count what this side did after it.
  lastSentAddress_ = to;
  if (queryLog) queryLog->noteSent(to.toString().toStdString(), port, datagram, broadcast, endpoint_.lastSent());
  sent(to, port, datagram, broadcast);
  return true;
}

void EventLoopDriver::aim(const std::string& host) {
  unresolved_ = false;
  endpoint_.setRemoteHost(QString::fromStdString(host));
}

void EventLoopDriver::sleep(unsigned ms) {
  // Zero skips the call; the thread blocks and handles no events meanwhile.
  if (ms) QThread::msleep(ms);
}

void EventLoopDriver::pump() {
  // The first pump always runs, as the timer is not yet started; one 5 ms after the last returns
  // at once.
  if (pumpClock_.isValid() && pumpClock_.elapsed() < kPumpSpacingMs) return;
  QCoreApplication::processEvents();
  pumpClock_.start();
}

std::string EventLoopDriver::localAddress() { return GetLocalIP(); }

}  // namespace gavrix
