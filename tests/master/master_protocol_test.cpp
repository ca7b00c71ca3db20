// The master request's bytes, every batch shape, and the entries dropped.
#include "master/master_protocol.h"

#include <gtest/gtest.h>

#include "support/master_replies.h"

using namespace gavrix;
using gavrix::test::Ip;
using gavrix::test::MasterReply;

namespace {

// Builds the expected datagram from text; callers pass string_view literals so the embedded NUL
// bytes stay in the bytes compared.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(MasterRequest, FirstAndContinuedRequestBytes) {
  using namespace std::string_view_literals;
  EXPECT_EQ(BuildMasterRequest(255, {}, "\\appid\\240"), Bytes("\x31\xFF" "0.0.0.0:0\0\\appid\\240\0"sv));
  // A later request carries the last address received; an empty filter still leaves its
  // terminating NUL, so this request ends in two NULs.
  EXPECT_EQ(BuildMasterRequest(3, {Ip(203, 0, 113, 254), 65535}, ""), Bytes("\x31\x03" "203.0.113.254:65535\0\0"sv));
}

TEST(MasterRequest, AddressTextBothWays) {
  EXPECT_EQ(ToText({Ip(1, 2, 3, 4), 27015}), "1.2.3.4:27015");
  EXPECT_EQ(ParseAddress("255.255.255.255:65535"), (MasterAddress{0xFFFFFFFF, 65535}));
  EXPECT_EQ(ParseAddress("0.0.0.0:0"), MasterAddress{});
  // Rejected: empty text, no port, three or five octets, an octet or port out of range, an empty,
  // signed or trailing-junk port, letters, an empty octet, an octet of more than three digits, and
  // a leading space.
  for (const char* bad : {"", "1.2.3.4", "1.2.3:5", "1.2.3.4.5:6", "256.1.1.1:1", "1.2.3.4:65536", "1.2.3.4:",
                          "1.2.3.4:-1", "1.2.3.4:80x", "a.b.c.d:1", "1..3.4:1", "1.2.3.0004:1", " 1.2.3.4:1"})
    EXPECT_EQ(ParseAddress(bad), std::nullopt) << bad;
}

TEST(MasterBatch, Shapes) {
  // b's port 0x6990 (27024) has two different bytes, so the test tells big-endian decoding from
  // little-endian decoding.
  const MasterAddress a{Ip(10, 0, 0, 1), 27015}, b{Ip(192, 0, 2, 9), 0x6990};
  std::vector<uint8_t> two = MasterReply({a, b});
  std::vector<uint8_t> ended = MasterReply({a, b}, true);
  // A default address placed first decodes as the end marker, and the kept entry after it is not
  // returned.
  std::vector<uint8_t> markerFirst = MasterReply({{}, a});
  std::vector<uint8_t> wrongHeader = two;
  // Changing byte 5, inside the header, makes the datagram no batch at all, which must be invalid
  // rather than empty.
  wrongHeader[5] = 0x0B;
  std::vector<uint8_t> oddLength = two;
  // One extra byte means the entries' length is no longer a multiple of six bytes.
  oddLength.push_back(0);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool valid;
    std::vector<MasterAddress> entries;
    bool end;
  } cases[] = {
      {"entries", two, true, {a, b}, false},
      {"end marker last", ended, true, {a, b}, true},
      {"nothing after the end marker", markerFirst, true, {}, true},
      {"header only", MasterReply({}), true, {}, false},
      {"empty", {}, false, {}, false},
      {"short header", {0xFF, 0xFF, 0xFF, 0xFF, 0x66}, false, {}, false},
      {"another reply", wrongHeader, false, {}, false},
      {"length not 6n", oddLength, false, {}, false},
      {"half an entry", std::vector<uint8_t>(ended.begin(), ended.end() - 3), false, {}, false},
  };
  // Entries and the end flag are compared only for batches that decode; an invalid batch must give
  // nullopt, not an empty batch.
  for (const Case& c : cases) {
    auto got = DecodeMasterBatch(c.bytes.data(), c.bytes.size());
    ASSERT_EQ(got.has_value(), c.valid) << c.name;
    if (!got) continue;
    EXPECT_EQ(got->entries, c.entries) << c.name;
    EXPECT_EQ(got->end, c.end) << c.name;
  }
}

TEST(MasterSieve, DropsWhatNoGameServerCanBeAt) {
  struct Case {
    MasterAddress a;
    Drop remote, loopbackMaster;
  } cases[] = {
      {{Ip(10, 0, 0, 1), 27015}, Drop::None, Drop::None},
      {{Ip(10, 0, 0, 2), 0}, Drop::PortZero, Drop::PortZero},
      {{Ip(0, 1, 2, 3), 27015}, Drop::ZeroNet, Drop::ZeroNet},
      {{Ip(127, 0, 0, 1), 27015}, Drop::Loopback, Drop::None},
      {{Ip(127, 255, 255, 254), 27016}, Drop::Loopback, Drop::None},
      {{Ip(169, 254, 1, 1), 27015}, Drop::LinkLocal, Drop::LinkLocal},
      {{Ip(169, 253, 1, 1), 27015}, Drop::None, Drop::None},
      {{Ip(223, 255, 255, 255), 27015}, Drop::None, Drop::None},
      {{Ip(224, 0, 0, 1), 27015}, Drop::Multicast, Drop::Multicast},
      {{Ip(255, 255, 255, 255), 27015}, Drop::Multicast, Drop::Multicast},
      {{Ip(10, 0, 0, 1), 27015}, Drop::Repeat, Drop::Repeat},
      {{Ip(10, 0, 0, 1), 27016}, Drop::None, Drop::None},  // another port: another server
  };
  // The sieve built with true keeps loopback addresses, which is the only difference between the
  // two expected columns; each sieve also remembers what it kept, so the Repeat row depends on the
  // first row having run earlier.
  AddressSieve remote(false), local(true);
  for (const Case& c : cases) {
    EXPECT_EQ(remote.take(c.a), c.remote) << ToText(c.a);
    EXPECT_EQ(local.take(c.a), c.loopbackMaster) << ToText(c.a);
  }
  EXPECT_EQ(remote.dropped(), (DropCounts{1, 1, 2, 1, 2, 1}));
  EXPECT_EQ(remote.kept(), 4);
  EXPECT_EQ(local.dropped(), (DropCounts{1, 1, 0, 1, 2, 1}));
  EXPECT_EQ(local.kept(), 6);
}
