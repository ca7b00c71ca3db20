// gavrix-scan run as a program against fake servers on loopback: ranges,
// favourites by name, --ini, --details, both formats, usage errors, and
// nothing sent beyond the targets.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>

#include "master/master_protocol.h"
#include "settings/temp_folder.h"
#include "support/fake_server.h"
#include "support/master_replies.h"
#include "support/replies.h"

using namespace gavrix::test;

namespace {

// code stays -1 when the tool did not finish within the wait or did not exit normally.
struct Result {
  int code = -1;
  QString out, err;
};

// Runs gavrix-scan with every name from hosts only and the network kept on loopback.
Result RunScan(const QStringList& args, const QString& hosts = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("GAVRIX_TEST_HOSTS"), hosts);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(GAVRIX_SCAN_PATH), args);
  // When the tool has not ended after 20 seconds, the default Result is returned, with code -1 and
  // no output.
  if (!p.waitForFinished(20000)) return {};
  // The output is read as UTF-8 only after the process has ended.
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

// Only name and game change; the rest keeps SourceInfo's defaults, protocol 17, map de_dust2, 5 of
// 16 players and os 'l', which the expected rows show as 17, de_dust2, 5/16 and LIN.
SourceInfo Named(const std::string& name, const std::string& game = "Counter-Strike: Source") {
  SourceInfo s;
  s.name = name;
  s.game = game;
  return s;
}

// Answers the info query, and the players and rules queries at once.
FakeServers::Responder Full(const std::string& name) {
  // The fifth byte picks the query: 'T' info, 'U' players, 'V' rules. Players and rules are
  // answered at once, with no challenge first, and anything shorter than five bytes gets no
  // answer.
  return [name](const Received& r) -> std::vector<Datagram> {
    if (r.bytes.size() < 5) return {};
    if (r.bytes[4] == 'T') return {Build(Named(name))};
    if (r.bytes[4] == 'U') return {PlayersReply({{"alpha", 3}, {"beta\t\"b\"", 7}})};
    if (r.bytes[4] == 'V') return {RulesReply(1, {{"sv_gravity", "800"}})};
    return {};
  };
}

// SkipEmptyParts drops the piece after the final newline, so the list holds only rows.
QStringList Lines(const QString& out) { return out.split(u'\n', Qt::SkipEmptyParts); }

// A server line without its Ping, which must be a number of milliseconds, and its Country,
// which is empty on loopback.
QString WithoutPing(const QString& whole) {
  // Country is empty on loopback, so the line must end in a tab, and the Ping before it must be a
  // whole number from 0 to 1999.
  EXPECT_TRUE(whole.endsWith(u'\t')) << whole.toStdString();
  const QString line = whole.chopped(1);
  const qsizetype tab = line.lastIndexOf(u'\t');
  bool number = false;
  const int ping = line.mid(tab + 1).toInt(&number);
  EXPECT_TRUE(number && ping >= 0 && ping < 2000) << line.toStdString();
  // Keeps everything up to and including the tab before Ping: "CSS\t...\topen\t12\t" becomes
  // "CSS\t...\topen\t".
  return line.left(tab + 1);
}

// Eleven tab-separated columns, the same number as in every server row.
const QString kHeader = QStringLiteral("Game\tName\tAddress\tPort\tPT\tMap\tPlayers\tOS\tA\tPing\tCountry");

TEST(ScanTool, RangesAndFavouritesByNameAsTsvAndNothingBeyondTheTargets) {
  FakeServers fakes;
  // Port 0 lets the first fake take a free port; the next fakes reuse it, so one --port covers the
  // whole range.
  const int first = fakes.add("127.6.1.1", 0, AnswerInfo(Build(Named("one"))));
  const uint16_t port = fakes.port(first);
  fakes.add("127.6.1.2", port, AnswerInfo(Build(Named("two"))));
  // Listens on the scan port but lies outside the range, so it must receive nothing.
  const int outside = fakes.add("127.6.1.3", port, AnswerInfo(Build(Named("outside"))));
  const int fav = fakes.add("127.6.2.1", 0, AnswerInfo(Build(Named("fav\tname"))));
  // Has no responder; it only shows whether anything was sent to the /16's broadcast address.
  const int bcast = fakes.add("127.0.255.255", port);
  fakes.start();
  const QString p = QString::number(port);
  // The favourite is given as a host name with its port, and the hosts table maps fav.test to its
  // fake.
  Result r = RunScan({QStringLiteral("--port"), p, QStringLiteral("127.6.1.1-127.6.1.2"),
                      QStringLiteral("fav.test:") + QString::number(fakes.port(fav))},
                     QStringLiteral("fav.test=127.6.2.1"));
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QStringList lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
  EXPECT_EQ(lines[0], kHeader);
  lines.removeFirst();
  // Answers arrive in any order, so the rows are sorted once the header is taken off.
  lines.sort();
  // The tab inside the name is written as \t, so the row keeps its eleven fields.
  EXPECT_EQ(WithoutPing(lines[0]), QStringLiteral("CSS\tfav\\tname\t127.6.2.1\t") + QString::number(fakes.port(fav)) +
                                       QStringLiteral("\t17\tde_dust2\t5/16\tLIN\topen\t"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("CSS\tone\t127.6.1.1\t") + p));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("CSS\ttwo\t127.6.1.2\t") + p));
  // Only the Source info query (no --old), and nothing to the others.
  EXPECT_EQ(fakes.receivedBy(first).size(), 1u);
  EXPECT_EQ(fakes.receivedBy(fav).size(), 1u);
  EXPECT_TRUE(fakes.receivedBy(outside).empty());
  EXPECT_TRUE(fakes.receivedBy(bcast).empty());

  // --country keeps only servers of that country: loopback servers answer yet have none.
  fakes.clearReceived();
  r = RunScan({QStringLiteral("--country"), QStringLiteral("de"), QStringLiteral("--format"), QStringLiteral("json"),
               QStringLiteral("--port"), p, QStringLiteral("127.6.1.1-127.6.1.2")});
  // Exit 1 and an empty array: no server passes the country filter, yet the first fake was still
  // asked once.
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("[]\n"));
  EXPECT_EQ(fakes.receivedBy(first).size(), 1u);

  // --broadcast: the loopback host's fallback address on the scan port, with --old.
  fakes.clearReceived();
  r = RunScan({QStringLiteral("--broadcast"), QStringLiteral("--old"), QStringLiteral("--wait"), QStringLiteral("300"),
               QStringLiteral("--port"), p});
  EXPECT_EQ(r.code, 1);  // the broadcast's fake does not answer
  EXPECT_EQ(Lines(r.out), QStringList{kHeader});
  // The broadcast fake gets two datagrams, one for the Source query and one for --old.
  EXPECT_EQ(fakes.receivedBy(bcast).size(), 2u);
  EXPECT_EQ(fakes.count(), 2u);
}

TEST(ScanTool, IniFileGivesTargetsPortsOldQueryAndGameFilter) {
  FakeServers fakes;
  const int css = fakes.add("127.6.3.1", 0, AnswerInfo(Build(Named("css"))));
  const uint16_t port = fakes.port(css);
  const int tf2 = fakes.add("127.6.3.2", port, AnswerInfo(Build(Named("tf2", "Team Fortress"))));
  const int fav = fakes.add("127.6.4.1", 0, AnswerInfo(Build(Named("fav"))));
  fakes.start();
  TempFolder dir;
  const std::string ini = dir.file("gavrix.ini");
  // The file supplies the port, ScanOld, a filter that drops TF2, two ranges and one favourite.
  WriteFile(ini, "[Settings]\nCSPort=" + std::to_string(port) +
                     "\nScanOld=1\nBroadcast=0\nGameType=0\n[Games]\nTF2=0\n[Ranges]\nRanges=2\n"
                     "RangeFrom0=127.6.3.1\nRangeTo0=127.6.3.2\nRangeFrom1=127.6.3.9\nRangeTo1=127.6.3.9\nChecked=10\n"
                     "[Favorites]\n127.6.4.1 0=" + std::to_string(fakes.port(fav)) + "\n");
  const std::string before = ReadFile(ini);
  Result r = RunScan({QStringLiteral("--ini"), QString::fromStdString(ini), QStringLiteral("--format"),
                      QStringLiteral("json")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
  QStringList names;
  for (const QJsonValue& v : doc.array()) names << v.toObject().value(QStringLiteral("name")).toString();
  names.sort();
  // tf2 answered both its queries, but the game filter keeps its row out of the output.
  EXPECT_EQ(names, (QStringList{QStringLiteral("css"), QStringLiteral("fav")}));  // TF2 hidden by the filter
  EXPECT_EQ(fakes.receivedBy(css).size(), 2u);  // ScanOld from the file
  EXPECT_EQ(fakes.receivedBy(tf2).size(), 2u);
  EXPECT_EQ(fakes.receivedBy(fav).size(), 2u);
  // Six is two queries each for the three fakes.
  EXPECT_EQ(fakes.count(), 6u);  // the unchecked row is not scanned
  EXPECT_EQ(ReadFile(ini), before);  // the file is only read

  // A target on the command line replaces the file's lists.
  fakes.clearReceived();
  r = RunScan({QStringLiteral("--ini"), QString::fromStdString(ini), QStringLiteral("127.6.3.1-127.6.3.1")});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(fakes.count(), 2u);
}

TEST(ScanTool, DetailsInJsonAndTsv) {
  FakeServers fakes;
  const int a = fakes.add("127.6.5.1", 0, Full("a"));
  // Both fakes share one port, so the expected port below is the same for both.
  fakes.add("127.6.5.2", fakes.port(a), Full("b"));
  fakes.start();
  const QString p = QString::number(fakes.port(a));
  Result r = RunScan({QStringLiteral("--details"), QStringLiteral("--format"), QStringLiteral("json"),
                      QStringLiteral("--port"), p, QStringLiteral("127.6.5.1-127.6.5.2")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonArray servers = QJsonDocument::fromJson(r.out.toUtf8()).array();
  ASSERT_EQ(servers.size(), 2) << r.out.toStdString();
  for (const QJsonValue& v : servers) {
    const QJsonObject s = v.toObject();
    // Every field with its type: numbers as numbers, texts and the access word as strings.
    const struct {
      const char* key;
      QJsonValue value;  // Undefined: any number; an empty string: any string
    } fields[] = {
        {"game", QStringLiteral("CSS")},     {"address", QString()},
        {"port", fakes.port(a)},             {"protocol", 17},
        {"map", QStringLiteral("de_dust2")}, {"players", 5},
        {"max_players", 16},                 {"bots", 0},
        {"os", QStringLiteral("LIN")},       {"access", QStringLiteral("open")},
        {"ping", QJsonValue(QJsonValue::Undefined)},
    };
    // Each field is checked for type as well as value: an Undefined entry accepts any number, an
    // empty string any string, and the rest must match exactly.
    for (const auto& f : fields) {
      const QJsonValue got = s.value(QString::fromUtf8(f.key));
      if (f.value.isUndefined()) EXPECT_TRUE(got.isDouble()) << f.key;
      else if (f.value.isString() && f.value.toString().isEmpty()) EXPECT_TRUE(got.isString()) << f.key;
      else EXPECT_EQ(got, f.value) << f.key;
    }
    const QJsonArray players = s.value(QStringLiteral("player_list")).toArray();
    ASSERT_EQ(players.size(), 2);
    // Frags descending, as the pane orders them.
    EXPECT_EQ(players[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("beta\t\"b\""));
    EXPECT_EQ(players[0].toObject().value(QStringLiteral("frags")), QJsonValue(7));
    const QJsonArray rules = s.value(QStringLiteral("rules")).toArray();
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules[0].toObject().value(QStringLiteral("value")).toString(), QStringLiteral("800"));
  }

  r = RunScan({QStringLiteral("--details"), QStringLiteral("--port"), p, QStringLiteral("127.6.5.1-127.6.5.1")});
  ASSERT_EQ(r.code, 0);
  // Split without SkipEmptyParts, so the blank lines between sections and the empty piece after
  // the last newline are compared as well.
  QStringList lines = r.out.split(u'\n');
  ASSERT_GE(lines.size(), 2);
  // The server row is cut before Ping so that the whole output can be compared exactly.
  lines[1] = WithoutPing(lines[1]);
  // In TSV the tab in the player name is written as \t while the quotes stay; each section ends
  // with a blank line.
  EXPECT_EQ(lines,
            (QStringList{kHeader, QStringLiteral("CSS\ta\t127.6.5.1\t") + p + QStringLiteral("\t17\tde_dust2\t5/16\tLIN\topen\t"),
                         QString(), QStringLiteral("Address\tPort\tNickName\tFrags"),
                         QStringLiteral("127.6.5.1\t") + p + QStringLiteral("\tbeta\\t\"b\"\t7"),
                         QStringLiteral("127.6.5.1\t") + p + QStringLiteral("\talpha\t3"), QString(),
                         QStringLiteral("Address\tPort\tRule\tValue"),
                         QStringLiteral("127.6.5.1\t") + p + QStringLiteral("\tsv_gravity\t800"), QString()}));
}

TEST(ScanTool, UsageErrorsNameTheBadArgument) {
  TempFolder dir;
  struct Case {
    QStringList args;
    const char* named;
  } cases[] = {
      {{QStringLiteral("--bogus")}, "--bogus"},
      {{QStringLiteral("--port")}, "--port"},
      {{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("127.6.6.1")}, "--port: 0"},
      {{QStringLiteral("--port"), QStringLiteral("65536"), QStringLiteral("127.6.6.1")}, "65536"},
      {{QStringLiteral("--delay"), QStringLiteral("31"), QStringLiteral("127.6.6.1")}, "--delay: 31"},
      {{QStringLiteral("--wait"), QStringLiteral("-1"), QStringLiteral("127.6.6.1")}, "--wait: -1"},
      {{QStringLiteral("--format"), QStringLiteral("xml"), QStringLiteral("127.6.6.1")}, "--format: xml"},
      {{QStringLiteral("--country"), QStringLiteral("DEU"), QStringLiteral("127.6.6.1")}, "--country: DEU"},
      {{QStringLiteral("--country"), QStringLiteral("d1"), QStringLiteral("127.6.6.1")}, "--country: d1"},
      {{QStringLiteral("--country")}, "--country"},
      {{QStringLiteral("127.6.6.1:99999")}, "127.6.6.1:99999"},
      {{QStringLiteral("127.6.6.1:")}, "127.6.6.1:"},
      {{QStringLiteral("127.6.6.9-127.6.6.1")}, "127.6.6.9-127.6.6.1"},
      {{QStringLiteral("127.6.6.1-127.7.6.1")}, "127.6.6.1-127.7.6.1"},
      {{QStringLiteral("--ini"), QString::fromStdString(dir.file("missing.ini"))}, "missing.ini"},
      {{}, "nothing to scan"},
      {{QStringLiteral("--master"), QStringLiteral("127.6.6.1:0")}, "--master: 127.6.6.1:0"},
      {{QStringLiteral("--master")}, "--master needs a value"},
      {{QStringLiteral("--region"), QStringLiteral("8"), QStringLiteral("127.6.6.1")}, "--region: 8"},
      {{QStringLiteral("--game"), QStringLiteral("QUAKE"), QStringLiteral("127.6.6.1")}, "--game: QUAKE"},
      {{QStringLiteral("--steam-api"), QStringLiteral("ftp://127.6.6.1")}, "--steam-api: ftp://127.6.6.1"},
  };
  // Every case must exit 2, name the refused argument on standard error and print nothing on
  // standard output.
  for (const Case& c : cases) {
    Result r = RunScan(c.args);
    EXPECT_EQ(r.code, 2) << c.named;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.named))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << c.named;
  }
  Result help = RunScan({QStringLiteral("--help")});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: gavrix-scan")));
}

// A fake master on loopback listing fake servers in batches of two.
TEST(ScanTool, MasterListsServersThatAreQueriedAsTheyArrive) {
  FakeServers fakes;
  std::vector<gavrix::MasterAddress> list;
  uint16_t port = 0;
  for (uint32_t i = 1; i <= 5; ++i) {
    const std::string addr = "127.6.3." + std::to_string(i);
    port = fakes.port(fakes.add(addr, port, AnswerInfo(Build(Named("listed " + addr)))));
    list.push_back({Ip(127, 6, 3, i), port});
  }
  const int master = fakes.add("127.6.0.9", 0, [list](const Received& r) -> std::vector<Datagram> {
    // ServeBatch gives nothing for a request it does not recognise or a seed missing from the
    // list, and the master then stays silent.
    auto reply = ServeBatch(list, 2, r.bytes);
    if (reply.empty()) return {};
    return {reply};
  });
  fakes.start();
  Result r = RunScan({QStringLiteral("--master"), QStringLiteral("master.test:%1").arg(fakes.port(master)),
                      QStringLiteral("--game"), QStringLiteral("css"), QStringLiteral("--filter"),
                      QStringLiteral("\\empty\\1"), QStringLiteral("--region"), QStringLiteral("3"),
                      QStringLiteral("--no-cache")},
                     QStringLiteral("master.test=127.6.0.9"));
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList lines = Lines(r.out);
  // The header plus one row for each of the five servers.
  ASSERT_EQ(lines.size(), 6) << r.out.toStdString();
  for (uint32_t i = 1; i <= 5; ++i) EXPECT_TRUE(r.out.contains(QStringLiteral("listed 127.6.3.%1").arg(i)));
  EXPECT_TRUE(r.err.contains(QStringLiteral("master list: 5 listed"))) << r.err.toStdString();
  const auto asked = fakes.receivedBy(master);
  // Batches of two for five servers take three requests, for 2, 2 and 1 servers, the last batch
  // carrying the end marker.
  ASSERT_EQ(asked.size(), 3u);  // three batches
  // The first request must equal BuildMasterRequest for region 3 and a filter in which --game css
  // has become \appid\240, placed before the --filter text.
  EXPECT_EQ(asked[0].bytes, gavrix::BuildMasterRequest(3, {}, "\\appid\\240\\empty\\1"));
}

// The web API asked with a key, failing: named on stderr, exit 1, the key in no output.
TEST(ScanTool, TheKeyIsInNoOutput) {
  // Listening and then closing leaves a loopback port with no listener, so the API request to it
  // fails.
  QTcpServer closed;  // a loopback port where nothing listens
  ASSERT_TRUE(closed.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
  const QString api = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
  closed.close();
  const QString key = QStringLiteral("K3Y-S3CRET");
  for (bool fromEnvironment : {false, true}) {
    QStringList args = {QStringLiteral("--steam-api"), api, QStringLiteral("--no-cache"), QStringLiteral("--format"),
                        QStringLiteral("json")};
    // In the first pass the key comes from --steam-key, in the second only from GAVRIX_STEAM_KEY.
    if (!fromEnvironment) args << QStringLiteral("--steam-key") << key;
    // RunScan copies this process's environment, so the value set here reaches the tool; in the
    // first pass the variable is set empty, so no key from the caller's environment can be picked
    // up.
    qputenv("GAVRIX_STEAM_KEY", fromEnvironment ? key.toUtf8() : QByteArray());
    Result r = RunScan(args);
    // Removed after each run so that later tests see no key.
    qunsetenv("GAVRIX_STEAM_KEY");
    EXPECT_EQ(r.code, 1) << fromEnvironment << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("master list: 0 listed"))) << r.err.toStdString();
    // The key must appear in neither stream, whether it came as an argument or from the
    // environment.
    EXPECT_FALSE(r.out.contains(key) || r.err.contains(key)) << r.err.toStdString();
  }
}

TEST(ScanTool, MalformedTargetsAreUsageErrorsOfOneLine) {
  const struct {
    const char* target;
    const char* reason;
  } cases[] = {
      {"300.1.1.1-300.1.1.2", "octet above 255"},
      {"1.2.3", "an address has four octets"},
      {"127.0.0.1-", "a range needs an address on each side of the -"},
      {"127.6.6.1:70000", "port above 65535"},
      {"127.6.6.9-127.6.6.1", "range runs backwards"},
      {"127.6.6.1-127.7.6.1", "a range stays within one /16"},
      {"a-b", "not an address, a range or a host name that resolves"},
  };
  for (const auto& c : cases) {
    // The name table knows nothing: a target taken for a name would show up as not resolved.
    Result r = RunScan({QStringLiteral("--wait"), QStringLiteral("0"), QString::fromUtf8(c.target)});
    EXPECT_EQ(r.code, 2) << c.target;
    // The whole of standard error is one line: the program name, the target as given, the reason,
    // and a pointer to --help.
    EXPECT_EQ(r.err, QStringLiteral("gavrix-scan: %1: %2; see gavrix-scan --help\n")
                         .arg(QString::fromUtf8(c.target), QString::fromUtf8(c.reason)));
    EXPECT_TRUE(r.out.isEmpty());
  }
  Result v = RunScan({QStringLiteral("--version")});
  EXPECT_EQ(v.code, 0);
  EXPECT_TRUE(v.out.startsWith(QStringLiteral("gavrix-scan "))) << v.out.toStdString();
}

TEST(ScanTool, AnUnresolvableNameIsNamedAndTheRestIsScanned) {
  FakeServers fakes;
  const int silent = fakes.add("127.6.7.1", 0);
  const int answering = fakes.add("127.6.7.2", 0, AnswerInfo(Build(Named("here"))));
  fakes.start();
  const QString silentTarget = QStringLiteral("127.6.7.1:") + QString::number(fakes.port(silent));
  Result r = RunScan({QStringLiteral("--wait"), QStringLiteral("100"), QStringLiteral("nowhere.test"), silentTarget});
  EXPECT_EQ(r.code, 1);  // nothing answered
  // The unresolvable name is reported and skipped; the silent fake was still queried once.
  EXPECT_EQ(r.err, QStringLiteral("gavrix-scan: cannot resolve nowhere.test\n"));
  EXPECT_EQ(fakes.receivedBy(silent).size(), 1u);

  r = RunScan({QStringLiteral("--wait"), QStringLiteral("2000"), QStringLiteral("nowhere.test"),
               QStringLiteral("there.test:") + QString::number(fakes.port(answering)), QStringLiteral("also\x1b.test")},
              QStringLiteral("there.test=127.6.7.2"));
  // Exit 0 because one server answered, even though two names could not be resolved.
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  // The ESC byte inside the second name appears as \x1B in the message.
  EXPECT_EQ(r.err, QStringLiteral("gavrix-scan: cannot resolve nowhere.test\ngavrix-scan: cannot resolve also\\x1B.test\n"));
  // The header plus the one server that answered.
  EXPECT_EQ(Lines(r.out).size(), 2) << r.out.toStdString();
  EXPECT_EQ(fakes.receivedBy(answering).size(), 1u);

  // A name with a dash that resolves is a host like any other.
  fakes.clearReceived();
  r = RunScan({QStringLiteral("--wait"), QStringLiteral("2000"),
               QStringLiteral("cs-box:") + QString::number(fakes.port(answering))},
              QStringLiteral("cs-box=127.6.7.2"));
  // The dash does not make the name a range: with its hosts entry it resolves, and its server is
  // queried once.
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(fakes.receivedBy(answering).size(), 1u);

  // Only names that cannot be resolved: nothing to wait for.
  r = RunScan({QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("nowhere.test")});
  // With nothing left to query, the tool exits 1 and prints an empty JSON array.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, QStringLiteral("[]\n"));
}

// What a server sends: ESC sequences, a right-to-left override, tabs and newlines.
TEST(ScanTool, HostileTextsAreEscapedInTsvAndIntactInJson) {
  // The responder below captures these by reference; they are declared before fakes, so they
  // outlive it.
  const std::string name = "red\x1B[31m\xE2\x80\xAE" "evil\tname\n", map = "m\x1B]0;t\x07";
  FakeServers fakes;
  const int s = fakes.add("127.6.8.1", 0, [&](const Received& r) -> std::vector<Datagram> {
    if (r.bytes.size() < 5) return {};
    SourceInfo info = Named(name);
    info.map = map;
    // password 1 must show as "password" in both formats.
    info.password = 1;
    if (r.bytes[4] == 'T') return {Build(info)};
    if (r.bytes[4] == 'U') return {PlayersReply({{"\xE2\x81\xA6p\r", 1}})};
    if (r.bytes[4] == 'V') return {RulesReply(1, {{"r\x1B", "v\xC2\x9B\n"}})};
    return {};
  });
  fakes.start();
  const QStringList target = {QStringLiteral("--details"), QStringLiteral("127.6.8.1:") + QString::number(fakes.port(s))};
  Result r = RunScan(target);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(u'\n');
  // Nine pieces: header, server row, blank, player header, player row, blank, rules header, rule
  // row, and the empty piece after the last newline.
  ASSERT_EQ(lines.size(), 9) << r.out.toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("CSS\tred\\x1B[31m\\u202Eevil\\tname\\n\t127.6.8.1\t")))
      << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains(QStringLiteral("\tm\\x1B]0;t\\x07\t5/16\tLIN\tpassword\t"))) << lines[1].toStdString();
  EXPECT_EQ(lines[1].count(u'\t'), 10);  // eleven fields, Ping and Country last
  // The player's printable 'p' stays, while the character before it and the CR are escaped.
  EXPECT_TRUE(lines[4].endsWith(QStringLiteral("\t\\u2066p\\r\t1"))) << lines[4].toStdString();
  EXPECT_TRUE(lines[7].endsWith(QStringLiteral("\tr\\x1B\tv\\u009B\\n"))) << lines[7].toStdString();
  // Every character of the TSV output must be a newline, a tab, or at least a space and neither
  // DEL nor U+202E, so no raw control text reaches a terminal.
  for (QChar c : r.out)
    EXPECT_TRUE(c == u'\n' || c == u'\t' || (c >= u' ' && c != QChar(0x7F) && c != QChar(0x202E))) << int{c.unicode()};

  // In JSON the same texts must come back unchanged, with escaping left to the JSON encoding.
  r = RunScan(QStringList{QStringLiteral("--format"), QStringLiteral("json")} + target);
  ASSERT_EQ(r.code, 0);
  const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).array().at(0).toObject();
  EXPECT_EQ(o.value(QStringLiteral("name")).toString(), QString::fromStdString(name));
  EXPECT_EQ(o.value(QStringLiteral("map")).toString(), QString::fromStdString(map));
  EXPECT_EQ(o.value(QStringLiteral("access")).toString(), QStringLiteral("password"));
  EXPECT_EQ(o.value(QStringLiteral("player_list")).toArray().at(0).toObject().value(QStringLiteral("name")).toString(),
            QString::fromUtf8("\xE2\x81\xA6p\r"));
  EXPECT_EQ(o.value(QStringLiteral("rules")).toArray().at(0).toObject().value(QStringLiteral("value")).toString(),
            QString::fromUtf8("v\xC2\x9B\n"));
}

TEST(ScanTool, EveryOptionOfTheHelpIsInTheManualPage) {
  const Result help = RunScan({QStringLiteral("--help")});
  ASSERT_EQ(help.code, 0);
  QString page = QString::fromStdString(ReadFile(GAVRIX_MAN_DIR "/gavrix-scan.1"));
  ASSERT_FALSE(page.isEmpty());
  // groff writes a minus as \-, so "\-\-port" becomes "--port" before the search.
  page.replace(QStringLiteral("\\-"), QStringLiteral("-"));
  QStringList options;
  // An option starts a line or follows white space or a comma, so the hyphen inside "gavrix-scan"
  // is not taken; the capture runs over lower-case letters and dashes.
  const QRegularExpression option(QStringLiteral("(?:^|[\\s,])(--?[a-z][a-z-]*)"));
  for (const QString& line : help.out.split(u'\n'))
    for (const QRegularExpressionMatch& m : option.globalMatch(line)) options << m.captured(1);
  options.removeDuplicates();
  // At least twelve distinct options must be found, so a help text the pattern no longer matches
  // fails instead of checking nothing.
  EXPECT_GE(options.size(), 12) << help.out.toStdString();
  // The lookahead requires that no letter or dash follows, so "--no-cache" in the page does not
  // count as a mention of an option "--no".
  for (const QString& o : options)
    EXPECT_TRUE(page.contains(QRegularExpression(QRegularExpression::escape(o) + QStringLiteral("(?![a-z-])"))))
        << o.toStdString() << " is not in man/gavrix-scan.1";
}

// --version and --help of the window's program answer without a display.
TEST(ScanTool, VersionsComeFromTheProjectAndTheProgramAnswersWithoutADisplay) {
  const struct {
    const char* program;
    const char* option;
    QString starts;
  } cases[] = {
      {GAVRIX_SCAN_PATH, "--version", QStringLiteral("gavrix-scan " GAVRIX_VERSION_TEXT "\n")},
      {GAVRIX_EXE, "--version", QStringLiteral("gavrix " GAVRIX_VERSION_TEXT "\n")},
      {GAVRIX_EXE, "--help", QStringLiteral("usage: gavrix ")},
  };
  for (const auto& c : cases) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these variables removed, no display or platform is named, so each call must answer
    // without opening a window.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromUtf8(name));
    p.setProcessEnvironment(env);
    p.start(QString::fromUtf8(c.program), {QString::fromUtf8(c.option)});
    ASSERT_TRUE(p.waitForFinished(20000)) << c.program;
    EXPECT_EQ(p.exitCode(), 0) << c.program << ' ' << c.option;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The expected text is built from the build's GAVRIX_VERSION_TEXT, so both programs must print
    // exactly that version line.
    EXPECT_TRUE(out.startsWith(c.starts)) << out.toStdString();
  }
}

}  // namespace
