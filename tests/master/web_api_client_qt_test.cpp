// The web API list against a small HTTP server on loopback: the request, the
// answer's addresses, each failure in words, and the key in no output.
#include "master/web_api_client_qt.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include "master/master_cache.h"
#include "master/master_list_qt.h"
#include "settings/temp_folder.h"

using namespace gavrix;

namespace {

// The & must be escaped in the URL, and S3CRET is searched for in the log afterwards.
const std::string kKey = "S3CRET&KEY";

// Answers every GET with one scripted answer (empty: never answers).
class FakeHttp : public QObject {
 public:
  // Port 0 lets the system pick a free port, which base() reads back.
  explicit FakeHttp(QByteArray answer) : answer_(std::move(answer)) {
    server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
          // The bytes of every connection collect in head; the answer goes out only once the blank
          // line that ends the headers has arrived.
          head += s->readAll();
          // An empty answer never replies, which lets the client's own timeout fire.
          if (!head.contains("\r\n\r\n") || answer_.isEmpty()) return;
          s->write(answer_);
          s->disconnectFromHost();
        });
      }
    });
  }
  // The base URL of the fake server, with the port it was given.
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  QByteArray head;

 private:
  QTcpServer server_;
  QByteArray answer_;
};

// Builds a full HTTP response whose Content-Length matches the body; the status text is never
// checked.
QByteArray Http(int status, const QByteArray& body) {
  return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The second entry has no gameport, so its port, 27016, comes from addr alone.
const QByteArray kTwoServers =
    R"({"response":{"servers":[{"addr":"192.0.2.10:27015","gameport":27015,"name":"x"},)"
    R"({"addr":"192.0.2.11:27016"}]}})";

// Every message Qt logs while a test runs.
QStringList* gLog = nullptr;
// Collects every Qt message so the test can check that the key never appears; it collects only
// while gLog is set.
void Collect(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (gLog) gLog->append(text);
}

}  // namespace

TEST(WebApi, RequestAddress) {
  // RequestUrl appends the service path to the base without doubling its slash, and
  // percent-encodes key and filter: & as %26, = as %3D, a space as %20 and a backslash as %5C.
  const QUrl url = WebApiClient::RequestUrl(QStringLiteral("http://127.0.0.1:81/"), "a&b=c d", "\\appid\\240", 500);
  EXPECT_EQ(url.toString(QUrl::FullyEncoded),
            QStringLiteral("http://127.0.0.1:81/IGameServersService/GetServerList/v1/"
                           "?key=a%26b%3Dc%20d&filter=%5Cappid%5C240&limit=500"));
}

TEST(WebApi, AnswerAddresses) {
  struct Case {
    const char* name;
    QByteArray json;
    std::optional<std::vector<MasterAddress>> list;
  } cases[] = {
      {"two servers", kTwoServers, std::vector<MasterAddress>{{0xC000020A, 27015}, {0xC000020B, 27016}}},
      {"no servers", R"({"response":{}})", std::vector<MasterAddress>{}},
      {"entries without a usable addr", R"({"response":{"servers":[{"addr":"x:1"},{"gameport":1},5,{"addr":7}]}})",
       std::vector<MasterAddress>{}},
      {"no response", R"({"servers":[]})", std::nullopt},
      {"an array", "[]", std::nullopt},
      {"cut short", kTwoServers.left(40), std::nullopt},
      {"empty", "", std::nullopt},
  };
  // Entries without a string addr holding a dotted address and port are skipped, and the list is
  // still valid; only a missing response, a top-level array, cut-short JSON or empty text give
  // nullopt.
  for (const Case& c : cases) EXPECT_EQ(WebApiClient::ParseServerList(c.json), c.list) << c.name;
}

TEST(WebApi, AnswersAndFailures) {
  struct Case {
    const char* name;
    QByteArray answer;
    bool ok;
    QString error;
  } cases[] = {
      {"listed", Http(200, kTwoServers), true, {}},
      {"refused key", Http(403, "<html>Forbidden</html>"), false, QStringLiteral("The web API refused the key")},
      {"server error", Http(500, ""), false, QStringLiteral("The web API answered HTTP status 500")},
      {"bad JSON", Http(200, "{\"response\":"), false, QStringLiteral("The web API sent bad JSON")},
      {"no answer", {}, false, QStringLiteral("The web API did not answer within 1 s")},
  };
  QStringList log;
  gLog = &log;
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  for (const Case& c : cases) {
    FakeHttp http(c.answer);
    WebApiClient client;
    client.setTimeoutMs(300);
    // In finished, argument 0 is the success flag and argument 2 the error text, as checked below.
    QSignalSpy done(&client, &WebApiClient::finished);
    client.start(http.base(), kKey, "\\appid\\240");
    // Three seconds leaves room for the client's timeout in the silent case.
    ASSERT_TRUE(done.wait(3000)) << c.name;
    EXPECT_EQ(done.first().at(0).toBool(), c.ok) << c.name;
    EXPECT_EQ(done.first().at(2).toString(), c.error) << c.name;
    // Whatever the answer, the request line must carry the escaped key, the filter and a limit of
    // 10000.
    EXPECT_TRUE(http.head.startsWith("GET /IGameServersService/GetServerList/v1/?key=S3CRET%26KEY&filter=%5Cappid%5C240"
                                     "&limit=10000 HTTP/1.1\r\n"))
        << c.name << ": " << http.head.left(120).toStdString();
  }
  // The previous handler is restored before the checks so that failures print normally, and gLog
  // is cleared so that Collect stops appending.
  qInstallMessageHandler(previous);
  gLog = nullptr;
  // No message logged during any case may contain the key.
  for (const QString& line : log) EXPECT_FALSE(line.contains(QStringLiteral("S3CRET"))) << line.toStdString();
}

TEST(WebApi, NothingListening) {
  quint16 port;
  {
    // Listening and then closing inside this scope leaves a port where nothing listens, so the
    // connection is refused.
    QTcpServer closed;
    closed.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    port = closed.serverPort();
  }
  WebApiClient client;
  QSignalSpy done(&client, &WebApiClient::finished);
  client.start(QStringLiteral("http://127.0.0.1:%1").arg(port), kKey, "");
  ASSERT_TRUE(done.wait(3000));
  EXPECT_EQ(done.first().at(2).toString(), QStringLiteral("The web API could not be reached (connection refused)"));
}

TEST(WebApi, ListFrontAsksTheWebApiWhenAKeyIsSetAndFallsBackToTheCache) {
  gavrix::test::TempFolder dir;
  MasterListConfig config;
  config.masters = {{"127.0.0.5", 9}};  // not asked while a key is set
  config.series = {{240, "\\appid\\240"}};
  config.steamKey = kKey;
  config.cacheFolder = dir.file("gavrix");
  // The first pass answers and leaves the list in the cache folder; the second pass is refused and
  // must read those two servers back, so the order false, true matters.
  for (bool refused : {false, true}) {
    FakeHttp http(refused ? Http(403, "") : Http(200, kTwoServers));
    config.webApiBase = http.base().toStdString();
    MasterList masters;
    QSignalSpy done(&masters, &MasterList::finished);
    masters.start(config);
    ASSERT_TRUE(done.wait(3000));
    const MasterListResult& r = masters.result();
    // Two servers are listed either way: fromCache tells where they came from, and the message
    // names the fallback only when the key was refused.
    EXPECT_EQ(r.listed, 2) << refused;
    EXPECT_EQ(r.fromCache, refused ? 2 : 0);
    EXPECT_EQ(r.message, refused ? QStringLiteral("The web API refused the key: the cached list is queried instead")
                                 : QString());
  }
}
