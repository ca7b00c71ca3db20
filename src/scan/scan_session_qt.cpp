// The scan session's wiring and its event sink.
#include "scan/scan_session_qt.h"

namespace gavrix {

ReplyMarks MarksOfReply(const QByteArray& datagram) {
  ReplyMarks marks;
  // Byte 4 is the type after a four-byte header; a datagram shorter than 5 bytes marks nothing.
  if (datagram.size() < 5) return marks;
  const char type = datagram[4];
  marks.info = type == 'I' || type == 'm' || type == 'i';
  marks.players = type == 'D';
  // The last fragment of a split reply is shorter than a full datagram.
  marks.rules = type == 'E' || (static_cast<uint8_t>(datagram[0]) == 0xFE && datagram.size() != 1400);
  return marks;
}

ScanSession::ScanSession(quint16 udpPort, QObject* parent)
    : QObject(parent),
      endpoint(udpPort, this),
      dispatcher(servers, players, rules, sink_),
      driver_(*this, endpoint),
      engine(driver_, dispatcher.queries()) {
  // The seams start as the event loop's sleep and message pump.
  sleep = [this](unsigned ms) { loopSleep(ms); };
  pump = [this] { loopPump(); };
  // The driver records its sends in the dispatcher's query log, which later gives a row its ping.
  driver_.queryLog = &dispatcher.queryLog();
  connect(&endpoint, &UdpEndpoint::datagramReceived, this, &ScanSession::receive);
}

ScanSession::~ScanSession() { endpoint.close(); }

bool ScanSession::gameShown(GameFlag flag) const {
  // Without settings every game counts as shown.
  return settings_ ? settings_->games[static_cast<size_t>(flag)] : true;
}

bool ScanSession::sendQuery(const std::string& host, uint16_t port, Bytes datagram, bool broadcast) {
  return driver_.send(host, port, datagram, broadcast);
}

void ScanSession::receive(const QByteArray& bytes, const QString& address, quint16 port) {
  // beforeReply sees the datagram before the decoders change any model.
  if (beforeReply) beforeReply(MarksOfReply(bytes), address.toStdString(), port);
  try {
    dispatcher.UDPDataReceived(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                               address.toStdString(), port);
  } catch (const std::exception& e) {
    // A throw from the decoders or from a rowCompleted handler becomes replyFailed, and replied is
    // still emitted afterwards.
    emit replyFailed(e);
  }
  emit replied(MarksOfReply(bytes), address, port);
}

namespace session_detail {

bool Sink::gameShown(GameFlag flag) { return s_.gameShown(flag); }

bool Sink::scanning() { return s_.frontEnd_ && s_.frontEnd_->scanning(); }

void Sink::rowCompleted(int row, const std::string& address, uint16_t port, const std::string& playersText) {
  // From the send to the kernel's arrival stamp: what else runs meanwhile does not count.
  if (auto ms = s_.dispatcher.queryLog().pingMs(address, port, s_.endpoint.arrival())) s_.servers.setPing(row, *ms);
  // place may move the row, so the signal carries the row's new index.
  row = s_.servers.place(row);  // a list ordered by a column keeps its order
  emit s_.rowCompleted(row, address, port, playersText);
}

// The decoders' sends never use broadcast.
bool Sink::send(const std::string& host, uint16_t port, Bytes datagram) { return s_.sendQuery(host, port, datagram); }

void Sink::networkError() { emit s_.networkError(); }

void Driver::sleep(unsigned ms) { s_.sleep(ms); }
void Driver::pump() { s_.pump(); }

void Driver::networkError() {
  // Without a front end, errors are dropped, stopRequested is false, ScanOld is off and Delay is
  // 0.
  if (s_.frontEnd_) s_.frontEnd_->networkError();
}

void Driver::cannotResolve(const std::string& host) {
  if (s_.frontEnd_) s_.frontEnd_->cannotResolve(host);
}

bool Driver::stopRequested() { return s_.frontEnd_ && s_.frontEnd_->stopRequested(); }
bool Driver::scanOld() { return s_.settings_ && s_.settings_->ScanOld; }
int Driver::delay() { return s_.settings_ ? s_.settings_->Delay : 0; }

void Driver::progressMax(int64_t count) {
  if (s_.frontEnd_) s_.frontEnd_->progressMax(count);
}

void Driver::progressStep() {
  if (s_.frontEnd_) s_.frontEnd_->progressStep();
}

void Driver::stepDone(ScanStep step, const std::string& target, int sent) {
  if (s_.frontEnd_) s_.frontEnd_->stepDone(step, target, sent);
}

void Driver::sent(const QHostAddress& to, uint16_t, Bytes datagram, bool) {
  // Only datagrams whose fifth byte is 'T' are recorded, and only while tracking is on, under the
  // address the datagram was sent to.
  if (s_.trackQueried_ && datagram.size() > 4 && datagram[4] == 'T') s_.queried_.insert(to.toString().toStdString());
}

}  // namespace session_detail

}  // namespace gavrix
