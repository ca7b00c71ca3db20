// One master series over a QUdpSocket: requests, resends on a timer, batches.
#include "master/master_client_qt.h"

#include <QNetworkDatagram>

namespace gavrix {

MasterClient::MasterClient(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &MasterClient::tick);
}

bool MasterClient::start(const QHostAddress& master, quint16 port, uint8_t region, const std::string& filter) {
  stop();
  // One socket for the whole series: the master pages its list per client address and port.
  auto socket = std::make_unique<QUdpSocket>();
  if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) return false;
  socket_ = std::move(socket);
  connect(socket_.get(), &QUdpSocket::readyRead, this, &MasterClient::readPending);
  master_ = master;
  port_ = port;
  otherSenders_ = 0;
  query_.emplace(region, filter, master.isLoopback(), timing_);
  ++generation_;
  clock_.start();
  return apply(query_->start(0));
}

void MasterClient::stop() {
  ++generation_;
  timer_.stop();
  releaseSocket();
  query_.reset();
}

void MasterClient::releaseSocket() {
  if (socket_) {
    socket_->disconnect(this);
    socket_->close();
    // Deleted from the event loop: stop may run inside the socket's own signal.
    socket_.release()->deleteLater();
  }
}

void MasterClient::readPending() {
  // The socket may go away inside apply (a receiver of finished stops or restarts).
  QUdpSocket* socket = socket_.get();
  while (socket && socket == socket_.get() && socket->hasPendingDatagrams()) {
    const QNetworkDatagram d = socket->receiveDatagram(2048);
    const bool fromMaster = d.senderPort() == port_ && d.senderAddress().toIPv4Address() == master_.toIPv4Address() &&
                            d.senderAddress().protocol() == QAbstractSocket::IPv4Protocol;
    if (!fromMaster) {
      ++otherSenders_;
      continue;
    }
    const QByteArray bytes = d.data();
    if (!running() || !apply(query_->received(clock_.elapsed(), reinterpret_cast<const uint8_t*>(bytes.constData()),
                                            static_cast<size_t>(bytes.size()))))
      return;
  }
}

void MasterClient::tick() {
  if (running()) apply(query_->tick(clock_.elapsed()));
}

bool MasterClient::apply(const MasterQuery::Step& step) {
  if (!step.send.empty())
    socket_->writeDatagram(reinterpret_cast<const char*>(step.send.data()), static_cast<qint64>(step.send.size()),
                           master_, port_);
  if (!step.listed.empty()) {
    const uint64_t generation = generation_;
    emit listed(step.listed);
    if (generation != generation_) return false;  // stopped or restarted by a receiver
  }
  if (query_->done()) {
    timer_.stop();
    const bool complete = query_->state() == MasterQuery::State::Complete;
    MasterCounts counts = query_->counts();
    counts.ignored += otherSenders_;
    releaseSocket();
    emit finished(complete, counts);
    return false;
  }
  arm();
  return true;
}

void MasterClient::arm() {
  const int64_t wait = query_->deadline() - clock_.elapsed();
  timer_.start(static_cast<int>(std::max<int64_t>(wait, 0)));
}

}  // namespace gavrix
