// UDP endpoint over a socket of its own: sendto, and recvmmsg with the
// kernel's arrival stamps, watched by a socket notifier on the event loop.
#include "query/udp_endpoint_qt.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <QEventLoop>
#include <QHostInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace gavrix {

namespace {

constexpr unsigned kBatch = 32;

UdpEndpoint::Resolver& DefaultResolver() {
  static UdpEndpoint::Resolver r;
  return r;
}

// The kernel's stamp of a received datagram, when it carries one.
std::optional<timespec> Stamp(msghdr& h) {
  for (cmsghdr* c = CMSG_FIRSTHDR(&h); c; c = CMSG_NXTHDR(&h, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
    timespec t{};
    std::memcpy(&t, CMSG_DATA(c), sizeof t);
    return t;
  }
  return std::nullopt;
}

int64_t Nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

}  // namespace

void UdpEndpoint::SetDefaultResolver(Resolver r) { DefaultResolver() = std::move(r); }

UdpEndpoint::UdpEndpoint(quint16 localPort, QObject* parent)
    : QObject(parent), resolver_(DefaultResolver() ? DefaultResolver() : Resolver(&LookUpHost)) {
  open(localPort);
}

UdpEndpoint::~UdpEndpoint() { close(); }

void UdpEndpoint::open(quint16 localPort) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(localPort);
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  // Whether the bind succeeds is not acted on: replies then come to the port the first send picks.
  bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
  socklen_t length = sizeof local;
  if (bound_ && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) == 0) localPort_ = ntohs(local.sin_port);
  // Room for the replies of a whole LAN, and for junk around them, while the window is busy.
  // The system caps the size at what it allows.
  for (int size = kReceiveBuffer; size >= (64 << 10); size /= 2)
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) == 0) break;
  const int on = 1;
  // Each datagram's arrival time, for the Ping column.
  ::setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
  // The scan's broadcast step sends to the networks' broadcast addresses.
  ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  readBuffer_.resize(kBatch * static_cast<size_t>(kMaxDatagram));
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &UdpEndpoint::readPending);
}

int UdpEndpoint::receiveBufferBytes() const {
  int size = 0;
  socklen_t length = sizeof size;
  if (fd_ < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, &length) != 0) return 0;
  return size;
}

void UdpEndpoint::close() {
  closed_ = true;
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::optional<QHostAddress> UdpEndpoint::LookUpHost(const QString& name) {
  QEventLoop loop;
  std::optional<QHostAddress> found;
  QHostInfo::lookupHost(name, &loop, [&](const QHostInfo& info) {
    for (const QHostAddress& a : info.addresses()) {
      if (a.protocol() == QAbstractSocket::IPv4Protocol) {
        found = a;
        break;
      }
    }
    loop.quit();
  });
  loop.exec();
  return found;
}

bool UdpEndpoint::sendTo(const QString& host, quint16 port, const uint8_t* data, size_t size, QHostAddress* sentTo) {
  QHostAddress address;
  QHostAddress literal;
  resolveFailed_ = false;
  if (literal.setAddress(host) && literal.protocol() == QAbstractSocket::IPv4Protocol && host.count(u'.') == 3) {
    address = literal;
  } else {
    std::optional<QHostAddress> found;
    for (int attempt = 0; attempt < 2 && !found && !host.isEmpty(); ++attempt) found = resolver_(host);
    if (!found) {
      resolveFailed_ = true;
      return false;
    }
    address = *found;
  }
  if (address == QHostAddress(QHostAddress::AnyIPv4)) return false;
  if (sentTo) *sentTo = address;
  if (closed_ || fd_ < 0) return true;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(address.toIPv4Address());
  lastSent_ = Clock::now();
  ::sendto(fd_, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  return true;
}

void UdpEndpoint::readPending() {
  // The socket is read dry at each readiness, so a burst never waits in the
  // socket's buffer (where it could overflow it) for the handlers to catch up.
  // A flood faster than the reads is left to the next readiness.
  for (size_t read = 0; read < 4 * kInboxCap;) {
    const int n = readBatch();
    if (n <= 0) break;
    read += static_cast<size_t>(n);
  }
  queueDelivery();
}

int UdpEndpoint::readBatch() {
  if (fd_ < 0) return 0;
  std::array<mmsghdr, kBatch> messages{};
  std::array<iovec, kBatch> parts{};
  std::array<sockaddr_in, kBatch> from{};
  alignas(cmsghdr) std::array<std::array<char, CMSG_SPACE(sizeof(timespec)) + 64>, kBatch> control{};
  for (unsigned i = 0; i < kBatch; ++i) {
    parts[i] = {readBuffer_.data() + i * static_cast<size_t>(kMaxDatagram), static_cast<size_t>(kMaxDatagram)};
    msghdr& h = messages[i].msg_hdr;
    h.msg_name = &from[i];
    h.msg_namelen = sizeof from[i];
    h.msg_iov = &parts[i];
    h.msg_iovlen = 1;
    h.msg_control = control[i].data();
    h.msg_controllen = control[i].size();
  }
  int n = -1;
  do n = ::recvmmsg(fd_, messages.data(), kBatch, MSG_DONTWAIT, nullptr);
  while (n < 0 && errno == EINTR);
  if (n <= 0) return 0;
  // The stamps are wall-clock times: their age now, taken from the steady clock's now.
  timespec wall{};
  ::clock_gettime(CLOCK_REALTIME, &wall);
  const Clock::time_point now = Clock::now();
  for (int i = 0; i < n; ++i) {
    // A flood that outruns the handlers is dropped, as a full socket buffer would.
    if (inbox_.size() >= kInboxCap) continue;
    msghdr& h = messages[static_cast<size_t>(i)].msg_hdr;
    const auto length = std::min<size_t>(messages[static_cast<size_t>(i)].msg_len, static_cast<size_t>(kMaxDatagram));
    Clock::time_point arrived = now;
    if (auto stamp = Stamp(h)) arrived = now - std::chrono::nanoseconds(std::max<int64_t>(0, Nanoseconds(wall) - Nanoseconds(*stamp)));
    const sockaddr_in& source = from[static_cast<size_t>(i)];
    inbox_.push_back({QByteArray(static_cast<const char*>(parts[static_cast<size_t>(i)].iov_base), static_cast<qsizetype>(length)),
                      QHostAddress(ntohl(source.sin_addr.s_addr)).toString(), ntohs(source.sin_port), arrived});
  }
  return n;
}

void UdpEndpoint::queueDelivery() {
  // Handlers run from the event loop, not inside the socket's notice: a box
  // opened by a handler would otherwise hold back every later datagram until it closes.
  if (deliveryQueued_ || inbox_.empty()) return;
  deliveryQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    deliveryQueued_ = false;
    deliver();
  });
}

void UdpEndpoint::deliver() {
  // A handler may run a nested loop that delivers later datagrams meanwhile:
  // each one leaves the inbox before its handler runs.
  for (int n = 0; n < kSlice && !inbox_.empty(); ++n) {
    Inbound d = std::move(inbox_.front());
    inbox_.pop_front();
    if (closed_) continue;
    const std::optional<Clock::time_point> outer = arrival_;
    arrival_ = d.arrived;
    emit datagramReceived(d.bytes, d.address, d.port);
    arrival_ = outer;
  }
  queueDelivery();
}

}  // namespace gavrix
