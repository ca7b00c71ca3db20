// The web API's server list over QNetworkAccessManager.
#include "master/web_api_client_qt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace gavrix {

namespace {

QString Words(QNetworkReply::NetworkError e) {
  switch (e) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("connection closed");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("host not found");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("secure connection failed");
    case QNetworkReply::ProtocolUnknownError: return QStringLiteral("unknown protocol");
    // Errors with no phrase of their own show the enum's number.
    default: return QStringLiteral("network error %1").arg(static_cast<int>(e));
  }
}

}  // namespace

WebApiClient::WebApiClient(QObject* parent) : QObject(parent) {
  // The timer fires at most once per start; done and stop stop it.
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &WebApiClient::timedOut);
}

QUrl WebApiClient::RequestUrl(const QString& base, const std::string& key, const std::string& filter, int limit) {
  QString path = base;
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  QUrl url(path + QStringLiteral("/IGameServersService/GetServerList/v1/"));
  QUrlQuery query;
  auto encoded = [](const std::string& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(text)));
  };
  query.addQueryItem(QStringLiteral("key"), encoded(key));
  query.addQueryItem(QStringLiteral("filter"), encoded(filter));
  query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
  url.setQuery(query);
  return url;
}

std::optional<std::vector<MasterAddress>> WebApiClient::ParseServerList(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  // A parse error or a top-level value that is not an object gives nullopt, which callers can tell
  // apart from an empty list.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonValue response = doc.object().value(QLatin1String("response"));
  if (!response.isObject()) return std::nullopt;
  std::vector<MasterAddress> out;
  // An answer without servers lists none.
  const QJsonArray servers = response.toObject().value(QLatin1String("servers")).toArray();
  for (const QJsonValue& server : servers) {
    const QString addr = server.toObject().value(QLatin1String("addr")).toString();
    // An entry with no addr string gives an empty text; entries whose addr ParseAddress rejects
    // are left out.
    if (auto a = ParseAddress(addr.toStdString())) out.push_back(*a);
  }
  return out;
}

void WebApiClient::start(const QString& base, const std::string& key, const std::string& filter, int limit) {
  // Stopping first detaches the previous reply, so it cannot emit finished on behalf of this
  // request.
  stop();
  const QUrl url = RequestUrl(base, key, filter, limit);
  // A loopback base (a local relay, the tests' server) never goes through a proxy.
  const QHostAddress host(url.host());
  manager_.setProxy(host.isLoopback() ? QNetworkProxy(QNetworkProxy::NoProxy) : QNetworkProxy(QNetworkProxy::DefaultProxy));
  QNetworkRequest request(url);
  // Redirects are not followed, so a 3xx answer fails done's status-200 test.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // Clears the mark left by an earlier over-long answer.
  tooLong_ = false;
  reply_ = manager_.get(request);
  connect(reply_.data(), &QNetworkReply::finished, this, &WebApiClient::done);
  // Once more than kMaxAnswer bytes (64 MiB) have arrived, the reply is aborted; the abort ends in
  // done, and failure reports the length because tooLong_ is set.
  connect(reply_.data(), &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
    if (received > kMaxAnswer && reply_) {
      tooLong_ = true;
      reply_->abort();
    }
  });
  timer_.start(timeoutMs_);
}

void WebApiClient::stop() {
  timer_.stop();
  // reply_ is cleared and the reply disconnected from this before the abort, so the abort's
  // finished never reaches done and running() is already false; deleteLater is used because stop
  // may run inside one of the reply's own signals.
  if (QNetworkReply* reply = reply_.data()) {
    reply_.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
}

void WebApiClient::timedOut() {
  stop();
  // Rounds up to whole seconds: 10000 ms gives 10 s, and 1500 ms gives 2 s.
  emit finished(false, {}, QStringLiteral("The web API did not answer within %1 s").arg((timeoutMs_ + 999) / 1000));
}

QString WebApiClient::failure(QNetworkReply& reply) const {
  // Never errorString(): it names the address, and with it the key.
  if (tooLong_) return QStringLiteral("The web API's answer is too long");
  // The status is 0 when no HTTP answer arrived (refused connection, abort), so those cases fall
  // through to the network error words.
  const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status == 403) return QStringLiteral("The web API refused the key");
  if (status != 0 && status != 200) return QStringLiteral("The web API answered HTTP status %1").arg(status);
  return QStringLiteral("The web API could not be reached (%1)").arg(Words(reply.error()));
}

void WebApiClient::done() {
  QNetworkReply* reply = reply_.data();
  // Returns when no request is current.
  if (!reply) return;
  timer_.stop();
  // reply_ is cleared before finished is emitted, so a slot may call start again; the reply is
  // still readable here because deleteLater only frees it later, from the event loop.
  reply_.clear();
  reply->deleteLater();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Both a transport error and any status other than 200 (a redirect included) count as failure.
  if (reply->error() != QNetworkReply::NoError || status != 200) {
    emit finished(false, {}, failure(*reply));
    return;
  }
  auto list = ParseServerList(reply->readAll());
  if (!list) {
    emit finished(false, {}, QStringLiteral("The web API sent bad JSON"));
    return;
  }
  emit finished(true, *list, {});
}

}  // namespace gavrix
