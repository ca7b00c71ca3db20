// The program's one UDP endpoint: bound to a local port on all IPv4
// addresses, sends to a dotted address or a host name, and delivers every
// datagram it receives on the UI thread, with the time the kernel took it in.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;

namespace gavrix {

class UdpEndpoint : public QObject {
  Q_OBJECT
 public:
  using Clock = std::chrono::steady_clock;
  // Looks a host name up to an IPv4 address; nullopt when it cannot be resolved.
  using Resolver = std::function<std::optional<QHostAddress>(const QString& name)>;

  explicit UdpEndpoint(quint16 localPort = 27005, QObject* parent = nullptr);
  ~UdpEndpoint() override;

  bool bound() const { return bound_; }
  quint16 localPort() const { return localPort_; }
  // The receive buffer the system gave the socket, in bytes as it reports them.
  int receiveBufferBytes() const;

  // Remote host text and port that the last sender set (default port 27015).
  void setRemoteHost(const QString& host) { remoteHost_ = host; }
  void setRemotePort(quint16 port) { remotePort_ = port; }
  QString remoteHost() const { return remoteHost_; }
  quint16 remotePort() const { return remotePort_; }

  // Sends to host:port. A dotted IPv4 address is used as it is; any other text
  // is looked up (twice at most) while the event loop keeps running. Fails only
  // for a name that cannot be resolved or the address 0.0.0.0; whether the
  // system then delivers the datagram is not examined.
  // On success *sentTo (when given) is the address the datagram went to.
  bool sendTo(const QString& host, quint16 port, const uint8_t* data, size_t size, QHostAddress* sentTo = nullptr);
  // True when the last sendTo failed because its name could not be resolved.
  bool lastResolveFailed() const { return resolveFailed_; }
  // Sends to the remote host and port set last.
  bool send(const uint8_t* data, size_t size) { return sendTo(remoteHost_, remotePort_, data, size); }

  // The moment the last datagram was handed to the system (taken right before its sendto).
  Clock::time_point lastSent() const { return lastSent_; }
  // While datagramReceived runs: when the kernel received that datagram. nullopt otherwise.
  std::optional<Clock::time_point> arrival() const { return arrival_; }

  void setResolver(Resolver r) { resolver_ = std::move(r); }
  // The resolver every new endpoint starts with (nullptr restores LookUpHost).
  // Test programs set one that never asks a name server.
  static void SetDefaultResolver(Resolver r);
  // The production lookup: asynchronous, with a nested event loop while it waits.
  static std::optional<QHostAddress> LookUpHost(const QString& name);

  // Most datagrams handled in one go before the event loop runs again.
  static constexpr int kSlice = 256;
  // Datagrams longer than this are cut when read.
  static constexpr qint64 kMaxDatagram = 2048;
  // The receive buffer asked for; the system may grant less.
  static constexpr int kReceiveBuffer = 4 << 20;

  // Releases the socket; later sends fail quietly and nothing more arrives.
  void close();

 signals:
  void datagramReceived(const QByteArray& bytes, const QString& address, quint16 port);

 private:
  void open(quint16 localPort);
  void readPending();
  // Reads one batch; the number read, 0 when the socket is dry.
  int readBatch();
  void deliver();
  void queueDelivery();

  struct Inbound {
    QByteArray bytes;
    QString address;
    quint16 port;
    Clock::time_point arrived;
  };
  // Read but not yet handled; at most kInboxCap, later ones are dropped.
  static constexpr size_t kInboxCap = 16 * kSlice;
  std::deque<Inbound> inbox_;
  bool deliveryQueued_ = false;

  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::vector<char> readBuffer_;
  bool bound_ = false;
  bool closed_ = false;
  quint16 localPort_ = 0;
  Clock::time_point lastSent_{};
  std::optional<Clock::time_point> arrival_;
  QString remoteHost_;
  bool resolveFailed_ = false;
  quint16 remotePort_ = 27015;
  Resolver resolver_;
};

}  // namespace gavrix
