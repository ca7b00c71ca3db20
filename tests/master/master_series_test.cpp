// Series from the game filter and the master list's text.
#include "master/master_series.h"

#include <gtest/gtest.h>

using namespace gavrix;

// With every flag on, the series come in a fixed order, and each filter is the app id prefix
// followed by the given filter text.
TEST(MasterSeries, OneSeriesPerShownGameWithAnAppId) {
  std::array<bool, kGameFlagCount> all;
  all.fill(true);
  std::vector<std::string> filters;
  for (const MasterSeries& s : BuildMasterSeries(all, "\\map\\de_dust2")) filters.push_back(s.filter);
  EXPECT_EQ(filters, (std::vector<std::string>{"\\appid\\70\\map\\de_dust2", "\\appid\\320\\map\\de_dust2",
                                               "\\appid\\10\\map\\de_dust2", "\\appid\\240\\map\\de_dust2",
                                               "\\appid\\80\\map\\de_dust2", "\\appid\\30\\map\\de_dust2",
                                               "\\appid\\300\\map\\de_dust2", "\\appid\\4000\\map\\de_dust2",
                                               "\\appid\\20\\map\\de_dust2", "\\appid\\440\\map\\de_dust2"}));

  // CS15 alone yields no series, so an empty list is a valid result; adding TF2 gives its single
  // series, whose filter is the bare app id when the extra text is empty.
  std::array<bool, kGameFlagCount> some{};
  some[static_cast<size_t>(GameFlag::CS15)] = true;  // listed under no app id
  EXPECT_TRUE(BuildMasterSeries(some, "").empty());
  some[static_cast<size_t>(GameFlag::TF2)] = true;
  EXPECT_EQ(BuildMasterSeries(some, ""), (std::vector<MasterSeries>{{440, "\\appid\\440"}}));
}

TEST(MasterSeries, ListKeyTellsRegionsAndFiltersApart) {
  // The key changes with the region and with the filter text alike.
  EXPECT_NE(MasterListKey(255, "\\appid\\10"), MasterListKey(3, "\\appid\\10"));
  EXPECT_NE(MasterListKey(255, "\\appid\\10"), MasterListKey(255, "\\appid\\10\\empty\\1"));
}

TEST(MasterSeries, MasterServersText) {
  struct Case {
    const char* text;
    std::vector<MasterHost> hosts;
  } cases[] = {
      {"hl2master.steampowered.com:27011", {{"hl2master.steampowered.com", 27011}}},
      {"127.0.0.5", {{"127.0.0.5", 27011}}},
      {"127.0.0.5:27012, 127.0.0.6;127.0.0.7:1", {{"127.0.0.5", 27012}, {"127.0.0.6", 27011}, {"127.0.0.7", 1}}},
      {"  ,, ", {}},
      {"a:0 b:65536 :27011 c: d:x e:27010", {{"e", 27010}}},
  };
  // Hosts are split on commas, semicolons and spaces, and a missing port means 27011; port 0, port
  // 65536, an empty host, an empty port or a non-numeric port drops that host while the rest of
  // the text still parses.
  for (const Case& c : cases) EXPECT_EQ(ParseMasterServers(c.text), c.hosts) << c.text;
  // The default text names exactly one master.
  EXPECT_EQ(ParseMasterServers(kDefaultMasterServers).size(), 1u);
}
