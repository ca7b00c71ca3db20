// Steam's server browser lists: the entries of each list, every account's file,
// the favourites import with its checks, and the scan targets.
#include "steam/steam_favourites.h"

#include <gtest/gtest.h>

#include "steam/fake_steam.h"
#include "steam/steam_finder.h"

using namespace gavrix;
using namespace gavrix::steam;
using gavrix::test::FakeSteamHome;

namespace {

// Builds entry n of a list as Steam writes it, with the name "Server n", the given address and any
// extra lines in `more` placed just before the entry's closing brace.
std::string Entry(int n, const std::string& address, const std::string& more = "") {
  return "\t\t\"" + std::to_string(n) + "\"\n\t\t{\n\t\t\t\"name\"\t\t\"Server " + std::to_string(n) +
         "\"\n\t\t\t\"address\"\t\t\"" + address + "\"\n" + more + "\t\t}\n";
}

// Wraps the entry texts in a "Filters" root holding a "favorites" and a "history" block, the
// layout of serverbrowser_hist.vdf.
std::string History(const std::string& favorites, const std::string& history) {
  return "\"Filters\"\n{\n\t\"favorites\"\n\t{\n" + favorites + "\t}\n\t\"history\"\n\t{\n" + history + "\t}\n}\n";
}

// Only host and port are set; the other fields keep their defaults, which the import and target
// functions are expected to ignore.
SteamServer Server(std::string host, std::string port) {
  SteamServer s;
  s.host = std::move(host);
  s.port = std::move(port);
  return s;
}

}  // namespace

TEST(SteamServers, EntriesOfEachList) {
  // The favorites list has five entries: 0 is complete with appid and LastPlayed, 1 has no port, 2
  // is a block without an address, 3 is a leaf rather than a block, and 4 is a bracketed IPv6
  // address with a non-numeric appid; history has one entry.
  const std::string text = History(
      Entry(0, "10.0.0.5:27015", "\t\t\t\"appid\"\t\t\"240\"\n\t\t\t\"LastPlayed\"\t\t\"1700000000\"\n") +
          Entry(1, "10.0.0.6") + "\t\t\"2\"\n\t\t{\n\t\t\t\"name\"\t\t\"no address\"\n\t\t}\n" +
          "\t\t\"3\"\t\t\"not a block\"\n" + Entry(4, "[::1]:27015", "\t\t\t\"appid\"\t\t\"tf\"\n"),
      Entry(0, "10.0.0.7:27016"));
  const std::vector<SteamServer> favorites = ServerEntries(text, ServerList::Favorites);
  // Entries 2 and 3 give nothing, so three remain in list order; the appid "tf" reads as 0, and
  // the IPv6 host keeps its brackets with the port split off after them.
  ASSERT_EQ(favorites.size(), 3u);
  EXPECT_EQ(favorites[0], (SteamServer{"10.0.0.5", "27015", "Server 0", 240, 1700000000}));
  EXPECT_EQ(favorites[1], (SteamServer{"10.0.0.6", "", "Server 1", 0, 0}));
  EXPECT_EQ(favorites[2], (SteamServer{"[::1]", "27015", "Server 4", 0, 0}));
  const std::vector<SteamServer> history = ServerEntries(text, ServerList::History);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].host, "10.0.0.7");

  // A half file, a "Filters" that is a leaf and a root with another name all yield an empty list
  // rather than partial entries.
  for (const std::string& broken : {text.substr(0, text.size() / 2), std::string("\"Filters\" \"x\""),
                                    std::string("\"other\" { \"favorites\" { \"0\" { \"address\" \"1.2.3.4:5\" } } }")})
    EXPECT_TRUE(ServerEntries(broken, ServerList::Favorites).empty()) << broken;
}

// Four accounts: 200 and 100 are valid, 150 is truncated and 300 has no file; the expected order
// puts account 100 before 200 although 200 was written first.
TEST(SteamServers, EveryAccountsFileIsRead) {
  FakeSteamHome h;
  const std::string data = h.at("home/.local/share/Steam");
  h.write("home/.local/share/Steam/userdata/200/7/remote/serverbrowser_hist.vdf",
          History(Entry(0, "10.0.0.2:27015"), Entry(0, "10.0.0.9:27015")));
  h.write("home/.local/share/Steam/userdata/100/7/remote/serverbrowser_hist.vdf",
          History(Entry(0, "10.0.0.1:27015") + Entry(1, "10.0.0.1:27016"), ""));
  h.write("home/.local/share/Steam/userdata/150/7/remote/serverbrowser_hist.vdf", "\"Filters\" {");
  h.folder("home/.local/share/Steam/userdata/300/7/remote");
  std::vector<std::string> hosts;
  for (const SteamServer& s : ReadServerLists(data, ServerList::Favorites)) hosts.push_back(s.host + ":" + s.port);
  EXPECT_EQ(hosts, (std::vector<std::string>{"10.0.0.1:27015", "10.0.0.1:27016", "10.0.0.2:27015"}));
  // Only account 200 has a history entry, since 100's history is empty and 150 cannot be parsed.
  EXPECT_EQ(ReadServerLists(data, ServerList::History).size(), 1u);
  EXPECT_TRUE(ReadServerLists(h.at("nowhere"), ServerList::Favorites).empty());
  EXPECT_TRUE(ReadServerLists("", ServerList::Favorites).empty());
}

TEST(SteamServers, ImportAddsNewUsableServersAndCountsTheRest) {
  std::vector<Favourite> favourites{{"10.0.0.1", "27015"}, {"myhost.example", "27015"}};
  const std::vector<SteamServer> servers{
      Server("10.0.0.1", "27015"),   // listed already
      Server("10.0.0.1", "27016"),   // another port of a listed address
      Server("10.0.0.2", "27015"),
      Server("10.0.0.2", "27015"),   // twice in Steam's lists
      Server("10.0.0.3", ""),        Server("10.0.0.3", "0"),     Server("10.0.0.3", "65536"),
      Server("10.0.0.3", "27a"),     Server("10.0.0.256", "27015"), Server("10.0.0", "27015"),
      Server("", "27015"),           Server("name.example", "27015"), Server("10.0.0.4", "65535"),
  };
  const ImportCount count = ImportFavourites(servers, favourites);
  EXPECT_EQ(count.added, 3);
  EXPECT_EQ(count.alreadyListed, 2);
  EXPECT_EQ(count.bad, 8);
  // skipped is alreadyListed plus bad: 2 + 8 = 10.
  EXPECT_EQ(count.skipped(), 10);
  // New servers are appended after the existing favourites in the order Steam lists them.
  EXPECT_EQ(favourites, (std::vector<Favourite>{{"10.0.0.1", "27015"},
                                                {"myhost.example", "27015"},
                                                {"10.0.0.1", "27016"},
                                                {"10.0.0.2", "27015"},
                                                {"10.0.0.4", "65535"}}));
  EXPECT_EQ(ImportReport(count), "Steam: 3 added, 10 skipped");
  // A second import finds the five usable servers listed now and the eight bad ones still bad, so
  // 13 are skipped.
  EXPECT_EQ(ImportReport(ImportFavourites(servers, favourites)), "Steam: 0 added, 13 skipped");
  // Targets are the usable servers without duplicates, in first-seen order, regardless of what the
  // favourites already hold.
  EXPECT_EQ(ServerTargets(servers), (std::vector<Favourite>{{"10.0.0.1", "27015"},
                                                            {"10.0.0.1", "27016"},
                                                            {"10.0.0.2", "27015"},
                                                            {"10.0.0.4", "65535"}}));
}

TEST(SteamServers, ImportAndTargetsFromTheSteamOfAHome) {
  FakeSteamHome h;
  const SteamEnvironment env{h.home(), h.bin()};
  std::vector<Favourite> favourites{{"10.0.0.1", "27015"}};
  // With no Steam data the import adds nothing and still reports zero counts.
  EXPECT_EQ(ImportSteamFavourites(favourites, env), "Steam: 0 added, 0 skipped");
  // Written through ~/.steam/steam as a plain folder: one favourite already listed, one new and
  // one with port 0, and a history entry listed twice.
  h.write("home/.steam/steam/userdata/7/7/remote/serverbrowser_hist.vdf",
          History(Entry(0, "10.0.0.1:27015") + Entry(1, "10.0.0.2:27016") + Entry(2, "10.0.0.3:0"),
                  Entry(0, "10.0.0.9:27015") + Entry(1, "10.0.0.9:27015")));
  EXPECT_EQ(ImportSteamFavourites(favourites, env), "Steam: 1 added, 2 skipped");
  EXPECT_EQ(favourites, (std::vector<Favourite>{{"10.0.0.1", "27015"}, {"10.0.0.2", "27016"}}));
  // The duplicated history entry becomes a single target.
  EXPECT_EQ(SteamTargets(ServerList::History, env), (std::vector<Favourite>{{"10.0.0.9", "27015"}}));
  EXPECT_EQ(SteamTargets(ServerList::Favorites, env).size(), 2u);
}
