// Command-line targets: addresses, ranges and names, and the reason each
// malformed one is refused instead of being looked up as a host name.
#include "scan/target_parse.h"

#include <gtest/gtest.h>

using namespace gavrix;

TEST(ScanTargetParse, AcceptsHostsAddressesAndRanges) {
  struct Case {
    const char* arg;
    bool range;
    const char *first, *second;  // host and port, or from and to
  } cases[] = {
      {"127.0.0.1", false, "127.0.0.1", "27015"},
      {"127.0.0.1:27016", false, "127.0.0.1", "27016"},
      {"fav.test:65535", false, "fav.test", "65535"},
      {"cs-box", false, "cs-box", "27015"},  // a dash between names is a name
      {"a-b:1", false, "a-b", "1"},
      {"10.0.0.1-10.0.0.1", true, "10.0.0.1", "10.0.0.1"},
      {"10.0.0.250-10.0.3.5", true, "10.0.0.250", "10.0.3.5"},
  };
  for (const Case& c : cases) {
    const TargetParse t = ParseScanTarget(c.arg);
    // ASSERT ends the test at the first refusal, so the field checks below never read a failed
    // parse; the printed error shows why it was refused.
    ASSERT_TRUE(t.ok) << c.arg << ": " << t.error;
    EXPECT_EQ(t.target.range, c.range) << c.arg;
    // The range flag picks the fields to compare: from and to for a range, host and port
    // otherwise.
    EXPECT_EQ(c.range ? t.target.from : t.target.host, c.first) << c.arg;
    EXPECT_EQ(c.range ? t.target.to : t.target.port, c.second) << c.arg;
  }
}

TEST(ScanTargetParse, RefusesMalformedTargetsWithTheirReason) {
  struct Case {
    const char* arg;
    const char* error;
  } cases[] = {
      {"300.1.1.1-300.1.1.2", "octet above 255"},
      {"10.0.0.1-10.0.0.256", "octet above 255"},
      {"1.2.3", "an address has four octets"},
      {"1.2.3.4.5", "an address has four octets"},
      {"1.2..4", "empty octet"},
      {"1-2", "an address has four octets"},
      {"127.0.0.1-", "a range needs an address on each side of the -"},
      {"-127.0.0.1", "a range needs an address on each side of the -"},
      {"127.0.0.1-abc", "not an IPv4 address"},
      {"10.0.0.9-10.0.0.1", "range runs backwards"},
      {"10.0.2.0-10.0.1.9", "range runs backwards"},
      {"10.0.0.1-10.1.0.1", "a range stays within one /16"},
      {"10.0.0.1-10.0.0.2:27015", "a range takes no port (give --port)"},
      {"host:65536", "port above 65535"},
      {"127.0.0.1:999999", "port above 65535"},
      {"host:0", "port 0 cannot be queried"},
      {"host:", "the port is missing"},
      {"host:27a", "the port is not a number"},
      {":27015", "the host is missing"},
      {"a b", "not a host name or address"},
      {"300.1.1.1:27015", "octet above 255"},
  };
  for (const Case& c : cases) {
    const TargetParse t = ParseScanTarget(c.arg);
    // EXPECT rather than ASSERT, so every malformed case is reported in one run; the reason is
    // compared as exact text.
    EXPECT_FALSE(t.ok) << c.arg;
    EXPECT_EQ(t.error, c.error) << c.arg;
  }
}
