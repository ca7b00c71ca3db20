// One series against a scripted master on a clock: batches asked on from the
// last address, resends of an unanswered request, giving up, and what is ignored.
#include "master/master_query.h"

#include <gtest/gtest.h>

#include "support/master_replies.h"

using namespace gavrix;
using gavrix::test::Ip;
using gavrix::test::ListedServers;
using gavrix::test::MasterReply;

namespace {

// Every request in these timelines must carry this filter.
const std::string kFilter = "\\appid\\10";

// One event of a timeline and what the query must do.
struct Event {
  // The clock value in milliseconds, passed to tick or to received.
  int64_t at;
  std::vector<uint8_t> reply;  // empty: the clock ticks
  // The seed of the request sent (nullopt: nothing is sent).
  std::optional<MasterAddress> sends;
  // The number of servers the step must list once the sieve has run.
  size_t listed = 0;
  MasterQuery::State state = MasterQuery::State::Asking;
};

// Feeds each event to the query in order: an empty reply is a clock tick and anything else a
// received datagram; each step's request, listed count and the query's state are checked.
void Play(const char* name, const std::vector<Event>& events, MasterQuery& q) {
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    MasterQuery::Step step = e.reply.empty() ? q.tick(e.at) : q.received(e.at, e.reply.data(), e.reply.size());
    // Region 3 matches the query built in the test below; when no seed is given, the step must
    // send nothing at all.
    const std::vector<uint8_t> expected = e.sends ? BuildMasterRequest(3, *e.sends, kFilter) : std::vector<uint8_t>();
    EXPECT_EQ(step.send, expected) << name << ", event " << i;
    EXPECT_EQ(step.listed.size(), e.listed) << name << ", event " << i;
    EXPECT_EQ(q.state(), e.state) << name << ", event " << i;
  }
}

}  // namespace

// The waits after a request are 2, 3, 4, 5 and 6 s. With no answer the request goes again at 2000,
// 5000, 9000 and 14000 ms, and the query gives up 6 s after the fourth resend, at 20000. A batch
// that arrives starts the waits again from its new request, so a batch at 1900 is followed by a
// resend at 3900.
TEST(MasterQuery, Timelines) {
  using S = MasterQuery::State;
  // first holds three addresses and second two; the last address of a batch seeds the next
  // request.
  const auto first = ListedServers(3), second = ListedServers(2, false, 3);
  // The seed of a resent first request, since nothing has arrived yet.
  const MasterAddress zero{};
  struct Case {
    const char* name;
    std::vector<Event> events;
    int resends;
  } cases[] = {
      {"two batches and the end",
       {{10, MasterReply(first), first.back(), 3},
        {20, MasterReply(second, true), std::nullopt, 2, S::Complete},
        {30000, {}, std::nullopt, 0, S::Complete}},
       0},
      {"silent master: resends after 2, 3, 4 and 5 s, gives up at 20 s",
       {{1999, {}, std::nullopt},
        {2000, {}, zero},
        {4999, {}, std::nullopt},
        {5000, {}, zero},
        {9000, {}, zero},
        {14000, {}, zero},
        {19999, {}, std::nullopt},
        {20000, {}, std::nullopt, 0, S::GaveUp}},
       4},
      {"an answer restarts the waits from the new request",
       {{1500, {}, std::nullopt},
        {1900, MasterReply(first), first.back(), 3},
        {3899, {}, std::nullopt},
        {3900, {}, first.back()},
        {4000, MasterReply(second, true), std::nullopt, 2, S::Complete}},
       1},
      {"silent after a batch: the list ends with what arrived",
       {{100, MasterReply(first), first.back(), 3},
        {2100, {}, first.back()},
        {5100, {}, first.back()},
        {9100, {}, first.back()},
        {14100, {}, first.back()},
        {20099, {}, std::nullopt},
        {20100, {}, std::nullopt, 0, S::GaveUp},
        {20200, MasterReply(second, true), std::nullopt, 0, S::GaveUp}},
       4},
      {"replies of another shape are ignored",
       {{10, {0xFF, 0xFF, 0xFF, 0xFF, 0x66}, std::nullopt},
        {20, {0xFF, 0xFF, 0xFF, 0xFF, 0x49, 0x0A}, std::nullopt},
        {30, MasterReply({}), std::nullopt},
        {2000, {}, zero}},
       1},
      {"a late copy of the last batch asks nothing more",
       {{2100, MasterReply(first), first.back(), 3}, {2200, MasterReply(first), std::nullopt, 0}},
       0},
      {"an empty list",
       {{50, MasterReply({}, true), std::nullopt, 0, S::Complete}},
       0},
  };
  // Each case gets a fresh query, so the sieve and the resend count never carry over between
  // timelines.
  for (const Case& c : cases) {
    // With false, loopback entries are dropped, as the next test counts.
    MasterQuery q(3, kFilter, false);
    // No deadline exists before start, and -1 is expected again once the query is done.
    EXPECT_EQ(q.deadline(), -1);
    EXPECT_EQ(q.start(0).send, BuildMasterRequest(3, {}, kFilter)) << c.name;
    Play(c.name, c.events, q);
    // Only timer resends count: the "answer restarts" case counts 1, for 3900, and not the request
    // seeded by the batch at 1900.
    EXPECT_EQ(q.resends(), c.resends) << c.name;
    if (q.done()) {
      EXPECT_EQ(q.deadline(), -1) << c.name;
    }
  }
}

TEST(MasterQuery, ListsEachServerOnceAndCountsTheRest) {
  // Region 255 and an empty filter are used; only the listing and the drop counts matter here.
  MasterQuery q(255, "", false);
  q.start(0);
  const MasterAddress a{Ip(10, 0, 0, 1), 27015}, b{Ip(10, 0, 0, 2), 27015};
  // First batch: a, a loopback address, a port-zero entry and a repeat of a, so only a is listed.
  const std::vector<MasterAddress> batch1 = {a, {Ip(127, 0, 0, 1), 27015}, {Ip(10, 0, 0, 3), 0}, a};
  // Second batch: a link-local address, b, a zero-network address and a multicast address; with
  // the end marker it completes the list.
  const std::vector<MasterAddress> batch2 = {{Ip(169, 254, 0, 9), 27015}, b, {Ip(0, 0, 0, 7), 27015},
                                             {Ip(239, 1, 1, 1), 27015}};
  auto r1 = MasterReply(batch1), r2 = MasterReply(batch2, true);
  EXPECT_EQ(q.received(1, r1.data(), r1.size()).listed, std::vector<MasterAddress>{a});
  EXPECT_EQ(q.received(2, r2.data(), r2.size()).listed, std::vector<MasterAddress>{b});
  // Across the two batches, one entry is dropped of each kind.
  EXPECT_EQ(q.sieve().dropped(), (DropCounts{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(q.batches(), 2);
}

TEST(MasterQuery, ScaledTimingKeepsTheShape) {
  // Scaled(n) gives n times 2, 3, 4, 5 and 6, the same shape as the default in milliseconds, so
  // Scaled(10) runs a timeline 100 times faster.
  EXPECT_EQ(MasterTiming::Scaled(10).waitsMs, (std::array<int64_t, 5>{20, 30, 40, 50, 60}));
  EXPECT_EQ(MasterTiming{}.waitsMs, (std::array<int64_t, 5>{2000, 3000, 4000, 5000, 6000}));
}
