// The UDP master client and the list front against fake masters on loopback:
// batches as they arrive from one socket, a silent master, other senders, the
// cache standing in, and masters that gave up.
#include "master/master_client_qt.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "master/master_cache.h"
#include "master/master_list_qt.h"
#include "settings/temp_folder.h"
#include "support/fake_server.h"
#include "support/master_replies.h"

using namespace gavrix;
using gavrix::test::FakeServers;
using gavrix::test::ListedServers;
using gavrix::test::MasterReply;
using gavrix::test::Received;
using gavrix::test::ServeBatch;

namespace {

// The filter sent in every request of these tests.
const std::string kFilter = "\\appid\\240";
const MasterTiming kFast = MasterTiming::Scaled(10);  // gives up after 200 ms

// A fake master serving list in batches; silentAfter: requests answered before it stays silent.
FakeServers::Responder Serving(std::vector<MasterAddress> list, size_t batch = 231, int silentAfter = 1 << 30) {
  // The lambda is copied by value, so the count lives behind a shared pointer and every copy sees
  // the same number of requests.
  auto answered = std::make_shared<int>(0);
  return [=](const Received& r) -> std::vector<gavrix::test::Datagram> {
    // Post-increment: with silentAfter 2, the first two requests are answered and every later one
    // gets nothing.
    if ((*answered)++ >= silentAfter) return {};
    // ServeBatch picks the batch from the request's bytes. An empty reply means there is nothing
    // to serve, so no datagram is sent.
    auto reply = ServeBatch(list, batch, r.bytes);
    if (reply.empty()) return {};
    return {reply};
  };
}

struct ClientRun {
  // Sizes of each listed batch in arrival order. `complete` stays empty until finished is emitted.
  std::vector<size_t> batches;
  std::vector<MasterAddress> listed;
  std::optional<bool> complete;
  MasterCounts counts;
};

// Runs a series against fakes' master m and waits for its end.
ClientRun Ask(FakeServers& fakes, int m, int waitMs = 3000) {
  MasterClient client;
  client.setTiming(kFast);
  ClientRun run;
  // Destroyed before `client`, which ends the connections whose lambdas write into `run` on this
  // stack.
  QObject context;
  QObject::connect(&client, &MasterClient::listed, &context, [&](const std::vector<MasterAddress>& a) {
    run.batches.push_back(a.size());
    run.listed.insert(run.listed.end(), a.begin(), a.end());
  });
  QObject::connect(&client, &MasterClient::finished, &context, [&](bool complete, const MasterCounts& c) {
    run.complete = complete;
    run.counts = c;
  });
  EXPECT_TRUE(client.start(QHostAddress(QString::fromStdString(fakes.address(m))), fakes.port(m), 255, kFilter));
  // EXPECT rather than ASSERT, so a timeout still returns what arrived.
  EXPECT_TRUE(QTest::qWaitFor([&] { return run.complete.has_value(); }, waitMs));
  return run;
}

}  // namespace

TEST(MasterClient, ListsEveryBatchAsItArrivesFromOneSocket) {
  // 700 servers in batches of 231 give 231, 231, 231 and 7. Each follow-up request carries the
  // last address of the previous batch: list[230], list[461], then list[692]. All four come from
  // one source port.
  const auto list = ListedServers(700, true);
  FakeServers fakes;
  const int m = fakes.add("127.0.0.5", 0, Serving(list));
  fakes.start();
  const ClientRun run = Ask(fakes, m);
  EXPECT_EQ(run.complete, true);
  EXPECT_EQ(run.batches, (std::vector<size_t>{231, 231, 231, 7}));
  EXPECT_EQ(run.listed, list);
  EXPECT_EQ(run.counts.batches, 4);
  EXPECT_EQ(run.counts.resends, 0);
  const auto got = fakes.receivedBy(m);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].bytes, BuildMasterRequest(255, {}, kFilter));
  EXPECT_EQ(got[1].bytes, BuildMasterRequest(255, list[230], kFilter));
  EXPECT_EQ(got[3].bytes, BuildMasterRequest(255, list[692], kFilter));
  for (const Received& r : got) EXPECT_EQ(r.fromPort, got[0].fromPort);
}

TEST(MasterClient, SilentMasterIsAskedAgainThenTheListEndsIncomplete) {
  const auto list = ListedServers(700, true);
  FakeServers fakes;
  // Two requests answered give 462 servers. The third request is repeated four times, each time
  // carrying list[461], for seven requests in all.
  const int m = fakes.add("127.0.0.5", 0, Serving(list, 231, 2));
  fakes.start();
  const ClientRun run = Ask(fakes, m);
  EXPECT_EQ(run.complete, false);
  EXPECT_EQ(run.listed.size(), 462u);  // what arrived is kept
  EXPECT_EQ(run.counts.resends, 4);
  const auto got = fakes.receivedBy(m);
  ASSERT_EQ(got.size(), 7u);
  for (size_t i = 2; i < got.size(); ++i) EXPECT_EQ(got[i].bytes, BuildMasterRequest(255, list[461], kFilter));
}

TEST(MasterClient, RepliesFromAnyoneButTheMasterAreIgnored) {
  const auto list = ListedServers(5, true);
  FakeServers fakes;
  const int m = fakes.add("127.0.0.5", 0);
  const int third = fakes.add("127.0.0.9", 0);
  const int samehostOtherPort = fakes.add("127.0.0.5", 0);
  fakes.start();
  MasterClient client;
  std::vector<MasterAddress> listed;
  std::optional<bool> complete;
  QObject context;
  QObject::connect(&client, &MasterClient::listed, &context,
                   [&](const std::vector<MasterAddress>& a) { listed.insert(listed.end(), a.begin(), a.end()); });
  QObject::connect(&client, &MasterClient::finished, &context, [&](bool c, const MasterCounts&) { complete = c; });
  ASSERT_TRUE(client.start(QHostAddress(QStringLiteral("127.0.0.5")), fakes.port(m), 255, kFilter));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fakes.receivedBy(m).size() == 1; }, 2000));
  const Received request = fakes.receivedBy(m)[0];
  // Replies from another host and from the master's host on another port would add servers not in
  // `list`. After them the client is still running, and only the master's reply completes it with
  // exactly `list`.
  const auto bogus = MasterReply(ListedServers(3, true, 100), true);
  fakes.sendFrom(third, request.fromAddress, request.fromPort, bogus);
  fakes.sendFrom(samehostOtherPort, request.fromAddress, request.fromPort, bogus);
  QTest::qWait(50);
  EXPECT_TRUE(client.running());
  fakes.sendFrom(m, request.fromAddress, request.fromPort, MasterReply(list, true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return complete.has_value(); }, 2000));
  EXPECT_EQ(complete, true);
  EXPECT_EQ(listed, list);
}

TEST(MasterList, CachedListStandsInForASilentMaster) {
  gavrix::test::TempFolder dir;
  const auto list = ListedServers(300, true);
  FakeServers fakes;
  const int m = fakes.add("127.0.0.5", 0, Serving(list, 100));
  fakes.start();
  MasterListConfig config;
  config.masters = {{"127.0.0.5", fakes.port(m)}};
  config.series = {{240, kFilter}};
  config.cacheFolder = dir.file("gavrix");
  config.timing = kFast;

  // The first run, with the master answering, fills the cache. The second, with the responder
  // removed, gets all 300 from the cache, is incomplete and says so.
  for (bool silent : {false, true}) {
    if (silent) fakes.setResponder(m, nullptr);
    MasterList masters;
    QSignalSpy done(&masters, &MasterList::finished);
    int listed = 0;
    QObject context;
    QObject::connect(&masters, &MasterList::listed, &context,
                     [&](const std::vector<MasterAddress>& a) { listed += static_cast<int>(a.size()); });
    masters.start(config);
    ASSERT_TRUE(done.wait(3000)) << silent;
    const MasterListResult& r = masters.result();
    EXPECT_EQ(listed, 300) << silent;
    EXPECT_EQ(r.listed, 300) << silent;
    EXPECT_EQ(r.fromCache, silent ? 300 : 0);
    EXPECT_EQ(r.complete(), !silent);
    EXPECT_EQ(r.message, silent ? QStringLiteral("The master 127.0.0.5:%1 did not answer: the cached list is queried instead")
                                      .arg(fakes.port(m))
                                : QString());
  }
  EXPECT_EQ(ReadMasterCache(config.cacheFolder, MasterListKey(255, kFilter)), list);
}

TEST(MasterList, MasterThatGaveUpIsNotAskedForTheOtherSeries) {
  const auto list = ListedServers(50, true);
  FakeServers fakes;
  const int silent = fakes.add("127.0.0.5", 0);
  const int serving = fakes.add("127.0.0.6", 0, Serving(list));
  fakes.start();
  MasterListConfig config;
  config.masters = {{"127.0.0.5", fakes.port(silent)}, {"127.0.0.6", fakes.port(serving)}};
  config.series = {{10, "\\appid\\10"}, {240, "\\appid\\240"}};
  config.timing = kFast;
  MasterList masters;
  QSignalSpy done(&masters, &MasterList::finished);
  QSignalSpy listed(&masters, &MasterList::listed);
  masters.start(config);
  ASSERT_TRUE(done.wait(3000));
  // The serving master needs one request per series, since 50 servers fit in one batch of 231.
  EXPECT_EQ(fakes.receivedBy(silent).size(), 5u);  // the first series only: a request and four resends
  EXPECT_EQ(fakes.receivedBy(serving).size(), 2u);  // one batch for each series
  const MasterListResult& r = masters.result();
  EXPECT_EQ(r.seriesComplete, 2);
  EXPECT_EQ(r.listed, 50);  // the second series lists the same servers: each is handed out once
  EXPECT_EQ(listed.size(), 1);
  EXPECT_EQ(r.message, QStringLiteral("The master 127.0.0.5:%1 did not answer").arg(fakes.port(silent)));
}

TEST(MasterList, FailuresWithoutACache) {
  FakeServers fakes;
  const int silent = fakes.add("127.0.0.5", 0);
  fakes.start();
  struct Case {
    const char* name;
    std::vector<MasterHost> masters;
    QString message;
  } cases[] = {
      {"silent master", {{"127.0.0.5", fakes.port(silent)}},
       QStringLiteral("The master 127.0.0.5:%1 did not answer: the list is incomplete")
           .arg(fakes.port(silent))},
      {"no master", {}, QStringLiteral("No master server is set: the list is incomplete")},
      {"name not found", {{"master.invalid", 27011}},
       QStringLiteral("The master master.invalid:27011 was not found: the list is incomplete")},
  };
  for (const Case& c : cases) {
    MasterListConfig config;
    config.masters = c.masters;
    config.series = {{10, "\\appid\\10"}, {20, "\\appid\\20"}};
    config.timing = kFast;
    MasterList masters;
    QSignalSpy done(&masters, &MasterList::finished);
    masters.start(config);
    // `finished` may already have been emitted inside start, as with no master set, so the count
    // is checked before waiting.
    ASSERT_TRUE(done.count() == 1 || done.wait(3000)) << c.name;
    EXPECT_EQ(masters.result().seriesFailed, 2) << c.name;
    EXPECT_EQ(masters.result().message, c.message) << c.name;
  }
  // Five requests in total across all cases and both series: only the first series of the silent
  // case reaches the master.
  EXPECT_EQ(fakes.receivedBy(silent).size(), 5u);
}

TEST(MasterList, StopEndsTheListQuietly) {
  FakeServers fakes;
  // Answers the first request only, so the list stops at 231 while the client waits on the second.
  const int m = fakes.add("127.0.0.5", 0, Serving(ListedServers(700, true), 231, 1));
  fakes.start();
  MasterListConfig config;
  config.masters = {{"127.0.0.5", fakes.port(m)}};
  config.series = {{10, "\\appid\\10"}};
  config.timing = kFast;
  MasterList masters;
  QSignalSpy done(&masters, &MasterList::finished);
  QSignalSpy status(&masters, &MasterList::status);
  masters.start(config);
  ASSERT_TRUE(QTest::qWaitFor([&] { return masters.result().listed == 231; }, 2000));
  masters.stop();
  EXPECT_FALSE(masters.running());
  // 300 ms is longer than the 200 ms give-up time, yet no finished signal comes and nothing is
  // resent. The status keeps the count reached before the stop.
  QTest::qWait(300);
  EXPECT_EQ(done.count(), 0);
  EXPECT_EQ(fakes.receivedBy(m).size(), 2u);  // nothing sent again after the stop
  ASSERT_GE(status.count(), 2);
  EXPECT_EQ(status.last().at(0).toString(), QStringLiteral(" Master list... 231"));
}
