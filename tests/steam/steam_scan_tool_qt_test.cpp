// gavrix-scan's --steam-favorites and --steam-history: the servers of Steam's
// lists, read from a fake Steam in the child's home, queried with the other
// targets on fake servers on loopback.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "steam/fake_steam.h"
#include "support/fake_server.h"
#include "support/replies.h"

using namespace gavrix::test;

namespace {

struct Result {
  int code = -1;
  QString out, err;
};

// gavrix-scan with HOME in the fake home, names from no table, the network on loopback.
Result RunScan(const FakeSteamHome& h, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("GAVRIX_TEST_HOSTS"), QString());
  env.insert(QStringLiteral("HOME"), QString::fromStdString(h.home()));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(GAVRIX_SCAN_PATH), args);
  if (!p.waitForFinished(20000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

std::string Entry(int n, const std::string& address) {
  return "\"" + std::to_string(n) + "\" { \"name\" \"s\" \"address\" \"" + address + "\" \"appid\" \"240\" }\n";
}

// The names of the servers that answered, sorted, each followed by a blank.
std::string Names(const QString& tsv) {
  QStringList names;
  QStringList lines = tsv.split(u'\n', Qt::SkipEmptyParts);
  for (qsizetype i = 1; i < lines.size(); ++i) names << lines[i].section(u'\t', 1, 1);
  names.sort();
  std::string out;
  for (const QString& n : names) out += n.toStdString() + " ";
  return out;
}

SourceInfo Named(const std::string& name) {
  SourceInfo s;
  s.name = name;
  return s;
}

}  // namespace

TEST(SteamScanTool, EachListIsQueriedWithTheOtherTargetsAndOnlyWhenAsked) {
  FakeServers fakes;
  const int fav = fakes.add("127.6.9.1", 0, AnswerInfo(Build(Named("fav"))));
  const int hist = fakes.add("127.6.9.2", 0, AnswerInfo(Build(Named("hist"))));
  const int given = fakes.add("127.6.9.3", 0, AnswerInfo(Build(Named("given"))));
  const int bad = fakes.add("127.6.9.4", 0, AnswerInfo(Build(Named("bad"))));
  fakes.start();
  auto at = [&](int server) { return fakes.address(server) + ":" + std::to_string(fakes.port(server)); };
  FakeSteamHome h;
  // Two accounts: the favourite is in both, a bad entry (port 0) and a broken file are left out.
  h.write("home/.steam/steam/userdata/1/7/remote/serverbrowser_hist.vdf",
          "\"Filters\" { \"favorites\" { " + Entry(0, at(fav)) + Entry(1, fakes.address(bad) + ":0") +
              " } \"history\" { " + Entry(0, at(hist)) + " } }");
  h.write("home/.steam/steam/userdata/2/7/remote/serverbrowser_hist.vdf",
          "\"Filters\" { \"favorites\" { " + Entry(0, at(fav)) + " } }");
  h.write("home/.steam/steam/userdata/3/7/remote/serverbrowser_hist.vdf", "\"Filters\" { \"favorites\" { \"0\" {");
  const QString wait = QStringLiteral("--wait"), ms = QStringLiteral("500");

  struct Case {
    QStringList args;
    std::string answered;
  };
  const Case cases[] = {
      {{QStringLiteral("--steam-favorites"), QString::fromStdString(at(given))}, "fav given "},
      {{QStringLiteral("--steam-history")}, "hist "},
      {{QStringLiteral("--steam-history"), QStringLiteral("--steam-favorites")}, "fav hist "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    fakes.clearReceived();
    const Result r = RunScan(h, QStringList{wait, ms} + c.args);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Names(r.out), c.answered) << r.out.toStdString();
    // Each address once, though listed by two accounts; nothing to the bad entry.
    EXPECT_EQ(fakes.receivedBy(fav).size(), c.answered.find("fav") != std::string::npos ? 1u : 0u);
    EXPECT_TRUE(fakes.receivedBy(bad).empty());
  }
  EXPECT_EQ(fakes.receivedBy(hist).size(), 1u);  // the last case
  EXPECT_TRUE(fakes.receivedBy(given).empty());
}

TEST(SteamScanTool, AnEmptyOrMissingListIsNamedAndAnswersNothing) {
  FakeSteamHome h;  // no Steam at all
  Result r = RunScan(h, {QStringLiteral("--steam-favorites"), QStringLiteral("--wait"), QStringLiteral("100")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, QStringLiteral("gavrix-scan: no server in Steam's favorites\n"));
  EXPECT_EQ(r.out.count(u'\n'), 1);  // the header only

  h.write("home/.local/share/Steam/userdata/1/7/remote/serverbrowser_hist.vdf",
          "\"Filters\" { \"favorites\" { } \"history\" { } }");
  r = RunScan(h, {QStringLiteral("--steam-history"), QStringLiteral("--wait"), QStringLiteral("100")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, QStringLiteral("gavrix-scan: no server in Steam's history\n"));
}
