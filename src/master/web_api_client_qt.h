// Asks the web API's server list (IGameServersService/GetServerList) with the
// user's key; the answer's addr fields become targets. The key never appears
// in an error text or a log line.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <string>
#include <vector>

#include "master/master_protocol.h"

class QNetworkReply;

namespace gavrix {

inline constexpr std::string_view kWebApiBase = "https://api.steampowered.com";
inline constexpr int kWebApiLimit = 10000;

class WebApiClient : public QObject {
  Q_OBJECT
 public:
  explicit WebApiClient(QObject* parent = nullptr);

  // How long the answer may take (10 s; tests shorten it).
  void setTimeoutMs(int ms) { timeoutMs_ = ms; }

  // {base}/IGameServersService/GetServerList/v1/?key=K&filter=F&limit=N
  static QUrl RequestUrl(const QString& base, const std::string& key, const std::string& filter, int limit);
  // The addr fields ("a.b.c.d:port") of an answer, those that are addresses;
  // nullopt when the text is not the answer's JSON.
  static std::optional<std::vector<MasterAddress>> ParseServerList(const QByteArray& json);

  // Sends the request; finished follows once (not after stop).
  void start(const QString& base, const std::string& key, const std::string& filter, int limit = kWebApiLimit);
  void stop();
  bool running() const { return !reply_.isNull(); }

  // Longest answer read; a longer one fails.
  static constexpr qint64 kMaxAnswer = 64ll << 20;

 signals:
  // ok: the listed addresses; otherwise error says what happened in words.
  void finished(bool ok, const std::vector<gavrix::MasterAddress>& addresses, const QString& error);

 private:
  void done();
  void timedOut();
  QString failure(QNetworkReply& reply) const;

  QNetworkAccessManager manager_;
  QPointer<QNetworkReply> reply_;
  QTimer timer_;
  int timeoutMs_ = 10000;
  bool tooLong_ = false;
};

}  // namespace gavrix
