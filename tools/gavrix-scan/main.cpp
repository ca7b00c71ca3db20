// gavrix-scan: the window's scan on the command line. Queries ranges,
// favourites and (when asked) the broadcast through the same scan engine,
// dispatcher and decoders, and prints what answered as TSV or JSON.
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "geo/country_db.h"
#include "master/master_cache.h"
#include "master/master_feed_qt.h"
#include "scan/broadcast.h"
#include "scan/scan_plan.h"
#include "scan/scan_session_qt.h"
#include "scan/target_parse.h"
#include "serverlist/country_filter.h"
#include "serverlist/row_print.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "steam/steam_favourites.h"
#include "util/local_address.h"
#include "util/text.h"
#include "gavrix/version.h"

namespace gavrix {
namespace {

constexpr const char* kUsage =
    "usage: gavrix-scan [options] [TARGET ...]\n"
    "\n"
    "Queries game servers as the window's scan does and prints those that answered.\n"
    "A TARGET is HOST[:PORT] (queried like a favourite, default port 27015) or\n"
    "FROM-TO (an IPv4 range, first two octets alike, queried on the scan port).\n"
    "\n"
    "  --broadcast       also query the local networks' broadcast addresses\n"
    "  --no-broadcast    do not, even when --ini says Broadcast=1\n"
    "  --port N          the scan port (default 27015, or the ini's game port)\n"
    "  --hltv            use the HLTV port (default 27020) as the scan port\n"
    "  --old             send the old info query too\n"
    "  --delay MS        pause per target, 0 to 30 (default 0)\n"
    "  --wait MS         listen this long after the last send (default 1000); ends\n"
    "                    sooner once every queried address has answered\n"
    "  --ini FILE        take ranges, favourites, ports, Delay, ScanOld, Broadcast,\n"
    "                    BroadcastPorts and the game filter from a gavrix.ini; TARGETs\n"
    "                    and options given here win\n"
    "  --country CC      keep only the servers of this country (two letters, e.g. DE;\n"
    "                    may be given again for more); needs a country database\n"
    "  --details         ask every listed server for its players and rules\n"
    "  --steam-favorites also query the favorites of Steam's server browser\n"
    "  --steam-history   also query the servers of Steam's history\n"
    "  --master HOST[:PORT]  also query the servers a master lists (repeatable;\n"
    "                    default port 27011)\n"
    "  --region N        the masters' region: 0 US East, 1 US West, 2 South America,\n"
    "                    3 Europe, 4 Asia, 5 Australia, 6 Middle East, 7 Africa,\n"
    "                    255 all (default)\n"
    "  --filter TEXT     extra master filter text, e.g. \\map\\de_dust2\n"
    "  --game CODE       a game to list and show (repeatable): HL1 HL2 CS15 CS16 CSS\n"
    "                    CZ DOD DODS GMOD TF TF2; default --ini's filter, else all\n"
    "  --steam-key KEY   ask the Steam web API with this key instead of the masters\n"
    "                    (or the environment variable GAVRIX_STEAM_KEY)\n"
    "  --steam-api URL   the web API's base (default https://api.steampowered.com)\n"
    "  --no-cache        neither read nor write the cached master lists\n"
    "  --format tsv|json output format (default tsv)\n"
    "  --version         print the version and end\n"
    "  -h, --help        print this help and end\n"
    "\n"
    "Messages about the master list go to stderr. The last complete list of each\n"
    "filter is kept in $XDG_CACHE_HOME/gavrix and queried when the source fails.\n"
    "\n"
    "Exit status: 0 when a server answered, 1 when none did, 2 for bad usage.\n";

constexpr int kMaxWaitMs = 600000;

struct Options {
  std::vector<HostPort> favourites;
  std::vector<ScanRange> ranges;
  bool targetsGiven = false;
  std::optional<bool> broadcast;
  std::optional<uint16_t> port;
  bool hltv = false;
  std::optional<bool> old;
  std::optional<int> delay;
  int waitMs = 1000;
  std::string ini;
  bool details = false;
  bool json = false;
  bool steamFavorites = false;
  bool steamHistory = false;
  // The internet list.
  std::vector<MasterHost> masters;
  std::optional<int> region;
  std::optional<std::string> filter;
  std::vector<GameFlag> games;
  std::optional<std::string> steamKey;
  std::optional<std::string> steamApi;
  bool noCache = false;
  std::set<std::string> countries;
};

struct UsageError {
  std::string message;
};

// A usage error: one line naming what is wrong, and where the usage is.
int UsageFailure(const std::string& message) {
  std::string line;
  AppendEscaped(line, message);
  std::cerr << "gavrix-scan: " << line << "; see gavrix-scan --help\n";
  return 2;
}

std::optional<int> Number(std::string_view text, int min, int max) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < min || v > max) return std::nullopt;
  return v;
}

// A --game code: a game filter flag's key, in any case.
GameFlag GameCode(const std::string& code) {
  for (int g = 0; g < kGameFlagCount; ++g) {
    const std::string_view key = kGameFlagKeys[g];
    if (key.size() == code.size() &&
        std::equal(key.begin(), key.end(), code.begin(), [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); }))
      return static_cast<GameFlag>(g);
  }
  throw UsageError{"bad value for --game: " + code};
}

// FROM-TO or HOST[:PORT]; anything that looks like an address but is not one is refused.
void AddTarget(Options& o, std::string_view arg) {
  const TargetParse t = ParseScanTarget(arg);
  if (!t.ok) throw UsageError{std::string(arg) + ": " + t.error};
  if (t.target.range) o.ranges.push_back({true, t.target.from, t.target.to});
  else o.favourites.push_back({t.target.host, t.target.port});
}

Options ParseArgs(const QStringList& args) {
  Options o;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const std::string arg = args[i].toStdString();
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
      return args[++i].toStdString();
    };
    auto number = [&](int min, int max) {
      const std::string v = value();
      auto n = Number(v, min, max);
      if (!n) throw UsageError{"bad value for " + arg + ": " + v};
      return *n;
    };
    if (arg == "--broadcast") o.broadcast = true;
    else if (arg == "--no-broadcast") o.broadcast = false;
    else if (arg == "--port") o.port = static_cast<uint16_t>(number(1, 65535));
    else if (arg == "--hltv") o.hltv = true;
    else if (arg == "--old") o.old = true;
    else if (arg == "--delay") o.delay = number(0, 30);
    else if (arg == "--wait") o.waitMs = number(0, kMaxWaitMs);
    else if (arg == "--ini") o.ini = value();
    else if (arg == "--details") o.details = true;
    else if (arg == "--steam-favorites") o.steamFavorites = true;
    else if (arg == "--steam-history") o.steamHistory = true;
    else if (arg == "--master") {
      const std::string m = value();
      auto host = ParseMasterHost(m);
      if (!host) throw UsageError{"bad value for --master: " + m};
      o.masters.push_back(*host);
    } else if (arg == "--region") {
      const int r = number(0, 255);
      if (r > 7 && r != 255) throw UsageError{"bad value for --region: " + std::to_string(r)};
      o.region = r;
    } else if (arg == "--filter") o.filter = value();
    else if (arg == "--game") o.games.push_back(GameCode(value()));
    else if (arg == "--steam-key") {
      o.steamKey = value();  // never echoed, not even in an error
      if (o.steamKey->empty()) throw UsageError{"--steam-key is empty"};
    } else if (arg == "--steam-api") {
      o.steamApi = value();
      if (o.steamApi->rfind("http://", 0) != 0 && o.steamApi->rfind("https://", 0) != 0)
        throw UsageError{"bad value for --steam-api: " + *o.steamApi};
    } else if (arg == "--no-cache") o.noCache = true;
    else if (arg == "--country") {
      const std::string v = value();
      const std::optional<std::string> code = CountryCode(v);
      if (!code) throw UsageError{"bad value for --country: " + v};
      o.countries.insert(*code);
    }
    else if (arg == "--format") {
      const std::string f = value();
      if (f != "tsv" && f != "json") throw UsageError{"bad value for --format: " + f};
      o.json = f == "json";
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError{"unknown option: " + arg};
    } else {
      AddTarget(o, arg);
      o.targetsGiven = true;
    }
  }
  return o;
}

// Adds the servers of one of Steam's lists (every account's, of the Steam in
// HOME) to the favourites, each host and port once; an empty list is named on stderr.
void AddSteamTargets(std::vector<HostPort>& favourites, steam::ServerList list) {
  const std::vector<Favourite> targets = steam::SteamTargets(list);
  if (targets.empty())
    std::cerr << "gavrix-scan: no server in Steam's " << (list == steam::ServerList::Favorites ? "favorites" : "history")
              << '\n';
  for (const Favourite& t : targets)
    if (std::find(favourites.begin(), favourites.end(), t) == favourites.end()) favourites.push_back(t);
}

// The command line's side of the scan: a stop at the first network error as
// the window's run does, progress on a terminal.
class FrontEnd final : public ScanFrontEnd {
 public:
  explicit FrontEnd(ScanSession& session) : session_(session) {}

  bool scanning() override { return isScanning; }
  bool stopRequested() override { return stop_; }
  void networkError() override {
    std::cerr << "gavrix-scan: network error at " << session_.endpoint.remoteHost().toStdString() << '\n';
    stop_ = true;
  }
  void stepDone(ScanStep, const std::string&, int sent) override {
    if (progress) std::fprintf(stderr, "\rsent %d", sent);
  }

  bool isScanning = false;
  bool progress = false;

 private:
  ScanSession& session_;
  bool stop_ = false;
};

// Test programs keep every name and broadcast on loopback: GAVRIX_TEST_HOSTS
// ("name=a.b.c.d,...", possibly empty) is then the only name table.
// Returns the resolver the endpoint uses.
UdpEndpoint::Resolver KeepToLoopbackWhenTested(UdpEndpoint& endpoint) {
  if (!qEnvironmentVariableIsSet("GAVRIX_TEST_HOSTS")) return &UdpEndpoint::LookUpHost;
  std::map<QString, QHostAddress> table;
  for (const QString& entry : qEnvironmentVariable("GAVRIX_TEST_HOSTS").split(u',', Qt::SkipEmptyParts)) {
    const qsizetype eq = entry.indexOf(u'=');
    if (eq > 0) table[entry.left(eq)] = QHostAddress(entry.mid(eq + 1));
  }
  UdpEndpoint::Resolver resolver = [table](const QString& name) -> std::optional<QHostAddress> {
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
  };
  endpoint.setResolver(resolver);
  SetLocalAddressProvider([] { return std::string("127.0.0.1"); });
  SetNetInterfaceProvider([] {
    NetInterface lo;
    lo.name = "lo";
    lo.address = "127.0.0.1";
    lo.up = lo.loopback = true;
    return std::vector<NetInterface>{lo};
  });
  return resolver;
}

// The resolve step: each favourite given by name is looked up once (twice at
// most, as the endpoint does) and queried at its address; a name that cannot
// be resolved is named on stderr and left out, and the rest is scanned. A
// target of the command line with a "-" that is no address or range and does
// not resolve either is taken for a mistyped range: it lands in *refused, and
// the step ends there.
std::vector<HostPort> ResolveFavourites(const std::vector<HostPort>& favourites, const UdpEndpoint::Resolver& resolve,
                                        bool commandLine, std::string* refused) {
  std::vector<HostPort> out;
  for (const HostPort& f : favourites) {
    if (ParseIPv4(f.host)) {
      out.push_back(f);
      continue;
    }
    std::optional<QHostAddress> found;
    for (int attempt = 0; attempt < 2 && !found && !f.host.empty(); ++attempt)
      found = resolve(QString::fromStdString(f.host));
    if (!found && commandLine && f.host.find('-') != std::string::npos) {
      *refused = f.host;
      return {};
    }
    if (!found) {
      std::string name;
      AppendEscaped(name, f.host);
      std::cerr << "gavrix-scan: cannot resolve " << name << '\n';
      continue;
    }
    HostPort resolved = f;
    resolved.host = found->toString().toStdString();
    out.push_back(std::move(resolved));
  }
  return out;
}

// The scan, the wait for the answers and, when asked, each listed server's players and rules.
std::vector<ServerDetails> ScanAndAsk(ScanSession& session, const Settings& s, const ScanPlan& plan, const Options& o) {
  QObject scope;  // the connections below end with this function
  session.setSettings(&s);
  session.trackQueried(true);
  FrontEnd front(session);
  front.progress = isatty(STDERR_FILENO);
  session.setFrontEnd(&front);
  const std::set<std::string>& queried = session.queried();
  QObject::connect(&session, &ScanSession::networkError, &scope, [] { std::cerr << "gavrix-scan: network error\n"; });
  QObject::connect(&session, &ScanSession::replyFailed, &scope,
                   [](const std::exception& e) {
                     std::string message;  // may quote a server's text
                     AppendEscaped(message, e.what());
                     std::cerr << "gavrix-scan: " << message << '\n';
                   });

  QEventLoop loop;
  std::set<std::string> answered;
  size_t queriedAnswered = 0;  // addresses in both sets, counted as they answer
  // Details: the server being asked, and which of its replies have come.
  std::string asking;
  bool gotPlayers = false, gotRules = false;
  auto everyoneAnswered = [&] { return !plan.broadcast && !queried.empty() && queriedAnswered == queried.size(); };
  QObject::connect(&session, &ScanSession::replied, &scope, [&](ReplyMarks marks, const QString& address) {
    // An info reply, listed or not: that address has answered.
    if (asking.empty() && marks.info) {
      const std::string from = address.toStdString();
      if (answered.insert(from).second && queried.count(from)) ++queriedAnswered;
      if (loop.isRunning() && everyoneAnswered()) loop.quit();
    }
    if (asking.empty() || address.toStdString() != asking) return;
    if (marks.players) gotPlayers = true;
    if (marks.rules) gotRules = true;
    if (gotPlayers && gotRules) loop.quit();
  });

  front.isScanning = true;
  session.engine.run(plan);
  front.isScanning = false;
  if (front.progress) std::fputc('\n', stderr);
  // Each wait has a timer of its own, so that one left over cannot end the next.
  auto wait = [&](const std::function<bool()>& done) {
    if (done()) return;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(o.waitMs);
    loop.exec();
  };
  wait(everyoneAnswered);
  KeepCountries(session.servers, o.countries);

  std::vector<ServerDetails> details;
  if (o.details) {
    const ServerListModel& servers = session.servers;
    for (int i = 0; i < servers.size(); ++i) {
      const std::string address = servers.row(i).address();
      auto port = PortNumber(servers.row(i).port());
      session.players.clear();
      session.rules.clear();
      asking = address;
      gotPlayers = gotRules = false;
      if (port && session.engine.sendDetails(address, *port)) wait([&] { return gotPlayers && gotRules; });
      ServerDetails d;
      for (int r = 0; r < session.players.size(); ++r) d.players.push_back(session.players.row(r));
      for (int r = 0; r < session.rules.size(); ++r) d.rules.push_back(session.rules.row(r));
      details.push_back(std::move(d));
    }
  }
  session.setFrontEnd(nullptr);
  return details;
}

// The internet list's configuration from the options over --ini's Internet
// section; nullopt when no list is asked (no --master, key or web API given,
// and no Internet=1 in --ini).
std::optional<MasterListConfig> InternetConfig(const Options& o, Settings& s) {
  if (!o.games.empty()) {
    s.games.fill(false);
    for (GameFlag g : o.games) s.games[static_cast<size_t>(g)] = true;
  } else if (o.ini.empty()) {
    s.games.fill(true);
  }
  const bool asked = !o.masters.empty() || o.steamKey || o.steamApi || (!o.ini.empty() && s.Internet);
  if (!asked) return std::nullopt;
  if (o.region) s.MasterRegion = *o.region;
  if (o.filter) s.MasterFilter = *o.filter;
  if (o.steamKey) s.SteamApiKey = *o.steamKey;
  else if (qEnvironmentVariableIsSet("GAVRIX_STEAM_KEY")) s.SteamApiKey = qEnvironmentVariable("GAVRIX_STEAM_KEY").toStdString();
  MasterListConfig c = MasterConfigFrom(s, o.noCache ? std::string() : MasterCacheFolder());
  if (!o.masters.empty()) c.masters = o.masters;
  if (o.steamApi) c.webApiBase = *o.steamApi;
  return c;
}

// Starts the list into the plan's growing targets; what failed goes to stderr once.
void StartList(MasterFeed& feed, const MasterListConfig& config, const UdpEndpoint::Resolver& resolver, ScanPlan& plan) {
  if (qEnvironmentVariableIsSet("GAVRIX_TEST_HOSTS")) {
    feed.list.setResolver([resolver](const QString& name) -> std::optional<QHostAddress> {
      QHostAddress dotted;
      if (dotted.setAddress(name) && dotted.protocol() == QAbstractSocket::IPv4Protocol) return dotted;
      return resolver(name);
    });
  }
  QObject::connect(&feed, &MasterFeed::finished, &feed, [](const MasterListResult& r) {
    std::string line;
    AppendEscaped(line, r.message.toStdString());
    if (!r.message.isEmpty()) std::cerr << "gavrix-scan: " << line << '\n';
    std::cerr << "gavrix-scan: master list: " << r.listed << " listed";
    if (r.fromCache) std::cerr << " (" << r.fromCache << " from the cached list)";
    std::cerr << '\n';
  });
  plan.listed = &feed.targets();
  feed.start(config);
}

int Run(QCoreApplication& app) {
  if (app.arguments().contains(QStringLiteral("--help")) || app.arguments().contains(QStringLiteral("-h"))) {
    std::cout << kUsage;
    return 0;
  }
  if (app.arguments().contains(QStringLiteral("--version"))) {
    std::cout << "gavrix-scan " << kGavrixVersion << '\n';
    return 0;
  }
  Options o;
  try {
    o = ParseArgs(app.arguments());
  } catch (const UsageError& e) {
    return UsageFailure(e.message);
  }

  Settings s;
  s.ScanOld = false;
  s.Broadcast = false;
  s.Delay = 0;
  if (!o.ini.empty()) {
    if (access(o.ini.c_str(), R_OK) != 0) {
      return UsageFailure("cannot read --ini file: " + o.ini);
    }
    IniFile ini(o.ini);
    IniFile::Batch readOnly(ini);  // the load may write GameType back; never here
    s = LoadSettings(ini).settings;
  }
  if (o.targetsGiven) {
    s.favourites = o.favourites;
    s.ranges = o.ranges;
  }
  if (o.steamFavorites) AddSteamTargets(s.favourites, steam::ServerList::Favorites);
  if (o.steamHistory) AddSteamTargets(s.favourites, steam::ServerList::History);
  if (o.broadcast) s.Broadcast = *o.broadcast;
  if (o.old) s.ScanOld = *o.old;
  if (o.delay) s.Delay = *o.delay;
  const bool hltv = o.hltv || (!o.ini.empty() && s.GameType == kScanHltvPort);
  const std::optional<MasterListConfig> internet = InternetConfig(o, s);

  ScanPlan plan = PlanFrom(s, hltv ? kScanHltvPort : kScanGamePort);
  if (o.port) plan.scanPort = o.port;
  const std::optional<uint16_t> scanPort = plan.scanPort;
  // Steam's lists may be empty: then nothing answers, which is no usage error.
  if (plan.favourites.empty() && plan.ranges.empty() && !plan.broadcast && !internet && !o.steamFavorites &&
      !o.steamHistory) {
    return UsageFailure("nothing to scan: give a TARGET, --master, --broadcast or --ini");
  }
  if (!scanPort && (!plan.ranges.empty() || (plan.broadcast && ParseBroadcastPorts(plan.broadcastPorts) &&
                                             ParseBroadcastPorts(plan.broadcastPorts)->empty()))) {
    return UsageFailure("the scan port is empty: give --port");
  }

  ScanSession session(0);
  const CountryDatabase countries = OpenSystemCountryDatabase();
  session.servers.setCountryLookup([&countries](std::string_view address) { return countries.lookup(address); });
  const UdpEndpoint::Resolver resolver = KeepToLoopbackWhenTested(session.endpoint);
  std::string refused;
  plan.favourites = ResolveFavourites(plan.favourites, resolver, o.targetsGiven, &refused);
  if (!refused.empty()) return UsageFailure(refused + ": not an address, a range or a host name that resolves");
  MasterFeed feed;
  if (internet) StartList(feed, *internet, resolver, plan);
  if (plan.favourites.empty() && plan.ranges.empty() && !plan.broadcast && !internet) {
    std::cout << (o.json ? ServerListJson : ServerListTsv)(ServerListModel(), nullptr);
    return 1;  // only names that could not be resolved, or empty Steam lists
  }
  const std::vector<ServerDetails> details = ScanAndAsk(session, s, plan, o);
  const ServerListModel& servers = session.servers;
  session.endpoint.close();
  std::cout << (o.json ? ServerListJson : ServerListTsv)(servers, o.details ? &details : nullptr);
  std::cout.flush();
  return servers.empty() ? 1 : 0;
}

}  // namespace
}  // namespace gavrix

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return gavrix::Run(app);
}
