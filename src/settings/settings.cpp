// Settings load, exit save and the early writes, driven by one table of keys.
#include "settings/settings.h"

#include <algorithm>

#include "util/code_page.h"
#include "util/text.h"

namespace gavrix {

namespace {

// Section names as they appear in the file.
constexpr std::string_view kSecSettings = "Settings";
constexpr std::string_view kSecRanges = "Ranges";
constexpr std::string_view kSecGames = "Games";
constexpr std::string_view kSecParams = "Params";
constexpr std::string_view kSecFavorites = "Favorites";
constexpr std::string_view kSecPassword = "Password";
constexpr std::string_view kSecFind = "Find";
constexpr std::string_view kSecInternet = "Internet";
constexpr std::string_view kSecWindow = "Window";

// One scalar key of section Settings or Window: its type (which field pointer is set),
// default, and what happens to an integer when it is taken in.
struct Key {
  // The key's name inside its section.
  std::string_view name;
  int loadStep;  // the load reads keys step by step; reads have no side effects
  // The one field pointer that is set gives the key's type. ReadKeys and the exit save check
  // integer first, then boolean, and take text otherwise.
  int Settings::*integer = nullptr;
  bool Settings::*boolean = nullptr;
  std::string Settings::*text = nullptr;
  int intDefault = 0;  // also the default of a boolean (0 or 1)
  std::string_view textDefault;
  // Applied only to integers read on load. Settings() sets the plain default without it.
  int (*takeIn)(int) = nullptr;
  std::string_view section = kSecSettings;
};

constexpr Key Int(std::string_view name, int step, int Settings::*f, int def, int (*takeIn)(int)) {
  return Key{name, step, f, nullptr, nullptr, def, {}, takeIn};
}
constexpr Key Bool(std::string_view name, int step, bool Settings::*f, bool def) {
  return Key{name, step, nullptr, f, nullptr, def ? 1 : 0, {}, nullptr};
}
// Moves a key into section Window.
constexpr Key InWindow(Key k) {
  k.section = kSecWindow;
  return k;
}
constexpr Key Text(std::string_view name, int step, std::string Settings::*f, std::string_view def) {
  return Key{name, step, nullptr, nullptr, f, 0, def, nullptr};
}
// A key of another section than Settings.
constexpr Key In(std::string_view section, Key k) {
  k.section = section;
  return k;
}

// Sections Settings (without the launch table), Window, Find and Internet, in the order the exit save
// writes them.
constexpr Key kSettingsKeys[] = {
    Int("GameType", 2, &Settings::GameType, kScanGamePort,
        [](int v) { return v > 1 ? kScanHltvPort : v < 0 ? kScanNoChoice : v; }),
    Int("Height", 5, &Settings::Height, 351, [](int v) { return std::max(v, 175); }),  // window minimum
    Int("Width", 5, &Settings::Width, 680, [](int v) { return std::max(v, 680); }),
    Int("TransLevel", 12, &Settings::TransLevel, 255, [](int v) { return v & 0xFF; }),
    Text("CSPort", 7, &Settings::CSPort, "27015"),
    Bool("Trans", 9, &Settings::Trans, false),
    Bool("DoubleClick", 12, &Settings::DoubleClick, true),
    Text("HLTVPort", 7, &Settings::HLTVPort, "27020"),
    Bool("Broadcast", 12, &Settings::Broadcast, true),
    Bool("ScanOld", 9, &Settings::ScanOld, true),
    Bool("FavAutoScan", 10, &Settings::FavAutoScan, false),
    // The spin edit starts at 10 and takes a stored value only from 5 up.
    Int("UpdInterval", 11, &Settings::UpdInterval, 10, [](int v) { return v >= 5 ? std::min(v, 60) : 10; }),
    Int("Delay", 9, &Settings::Delay, 0, [](int v) { return std::clamp(v, 0, 30); }),
    Int("CurItem", 6, &Settings::CurItem, 0,
        [](int v) { return v >= 0 && v < kLaunchCount ? v : kNoSelection; }),
    Int("CurPage", 12, &Settings::CurPage, 0, [](int v) { return v >= 0 && v <= kLastSettingsPage ? v : kNoSelection; }),
    Int("FavWidth", 7, &Settings::FavWidth, 103, [](int v) { return std::clamp(v, 70, 110); }),
    Text("BroadcastPorts", 12, &Settings::BroadcastPorts, ""),
    Bool("ModernServers", 12, &Settings::ModernServers, true),
    Int("TextCodePage", 12, &Settings::TextCodePage, static_cast<int>(kDefaultCodePage),
        [](int v) { return static_cast<int>(OfferedCodePage(v)); }),
    InWindow(Int("Left", 12, &Settings::WindowLeft, -1, [](int v) { return std::max(v, -1); })),
    InWindow(Int("Top", 12, &Settings::WindowTop, -1, [](int v) { return std::max(v, -1); })),
    InWindow(Int("PanesWidth", 12, &Settings::PanesWidth, 168, [](int v) { return std::clamp(v, 120, 600); })),
    // The server list's quick filter.
    In(kSecFind, Text("Text", 12, &Settings::FindText, "")),
    In(kSecFind, Bool("NotFull", 12, &Settings::FindNotFull, false)),
    In(kSecFind, Bool("NotEmpty", 12, &Settings::FindNotEmpty, false)),
    In(kSecFind, Bool("NoPassword", 12, &Settings::FindNoPassword, false)),
    In(kSecFind, Int("PingUnder", 12, &Settings::FindPingUnder, 0, [](int v) { return std::clamp(v, 0, 9999); })),
    // The internet list: masters, region byte (0 to 7, or 255 for all), extra filter, web API key.
    In(kSecInternet, Bool("Internet", 12, &Settings::Internet, false)),
    In(kSecInternet, Text("MasterServers", 12, &Settings::MasterServers, "hl2master.steampowered.com:27011")),
    In(kSecInternet, Int("MasterRegion", 12, &Settings::MasterRegion, 255,
                        [](int v) { return (v >= 0 && v <= 7) || v == 255 ? v : 255; })),
    In(kSecInternet, Text("MasterFilter", 12, &Settings::MasterFilter, "")),
    In(kSecInternet, Text("SteamApiKey", 12, &Settings::SteamApiKey, "")),
};

// For example, "RangeFrom" and 3 give "RangeFrom3".
std::string Numbered(std::string_view stem, int n) { return std::string(stem) + std::to_string(n); }

void ReadKeys(const IniFile& ini, int step, Settings& s) {
  for (const Key& k : kSettingsKeys) {
    if (k.loadStep != step) continue;
    // An integer passes through takeIn after the read, so the default also goes through it. For
    // example, a stored Width of 500 becomes max(500, 680) = 680.
    if (k.integer) s.*k.integer = k.takeIn(ini.readInteger(k.section, k.name, k.intDefault));
    else if (k.boolean) s.*k.boolean = ini.readBool(k.section, k.name, k.intDefault != 0);
    else s.*k.text = ini.readString(k.section, k.name, k.textDefault);
  }
}

// checks holds one character per row, and only '1' marks a row checked. For example, with "101",
// row 1 and any row from 3 up are unchecked.
ScanRange ReadRange(const IniFile& ini, int i, std::string_view checks) {
  ScanRange r;
  r.checked = static_cast<size_t>(i) < checks.size() && checks[static_cast<size_t>(i)] == '1';
  r.from = ini.readString(kSecRanges, Numbered("RangeFrom", i), "");
  r.to = ini.readString(kSecRanges, Numbered("RangeTo", i), "");
  return r;
}

// The range rows and check string; the count only when there are rows, unless
// the caller asks for it always.
void WriteRanges(IniFile& ini, const std::vector<ScanRange>& ranges, bool countAlways) {
  const int n = static_cast<int>(ranges.size());
  // Checked is written even when there are no rows, as an empty string.
  if (countAlways || n > 0) ini.writeInteger(kSecRanges, "Ranges", n);
  std::string checks;
  for (int i = 0; i < n; ++i) {
    const ScanRange& r = ranges[static_cast<size_t>(i)];
    ini.writeString(kSecRanges, Numbered("RangeFrom", i), r.from);
    ini.writeString(kSecRanges, Numbered("RangeTo", i), r.to);
    checks += r.checked ? '1' : '0';
  }
  ini.writeString(kSecRanges, "Checked", checks);
}

}  // namespace

Settings::Settings() {
  // Each field in the table starts at its default; takeIn is not applied here.
  for (const Key& k : kSettingsKeys) {
    if (k.integer) this->*k.integer = k.intDefault;
    else if (k.boolean) this->*k.boolean = k.intDefault != 0;
    else this->*k.text = std::string(k.textDefault);
  }
  for (int n = 0; n < kLaunchCount; ++n) launch[static_cast<size_t>(n)] = {"", std::string(kDefaultLaunchParams[n])};
  // Every game flag starts on, matching the default true that the load uses for each flag.
  games.fill(true);
  params.assign(std::begin(kDefaultParamsList), std::end(kDefaultParamsList));
  ShowPass = false;
}

LoadResult LoadSettings(IniFile& ini) {
  LoadResult result;
  Settings& s = result.settings;

  // The scan-port choice starts at the game port; another choice is saved at once.
  ReadKeys(ini, 2, s);
  // For example, a stored 5 becomes kScanHltvPort through takeIn and is written back at once. A
  // failed write is recorded in errors and the load goes on.
  if (s.GameType != kScanGamePort) {
    try {
      WriteGameType(ini, s.GameType);
    } catch (const IniWriteError& e) {
      result.errors.push_back(e.what());
    }
  }
  for (int n = 0; n < kLaunchCount; ++n)
    s.launch[static_cast<size_t>(n)].exePath = ini.readString(kSecSettings, Numbered("ExePath", n), "");
  for (int n = 0; n < kLaunchCount; ++n)
    s.launch[static_cast<size_t>(n)].params =
        ini.readString(kSecSettings, Numbered("Param", n), kDefaultLaunchParams[n]);
  ReadKeys(ini, 5, s);
  ReadKeys(ini, 6, s);
  ReadKeys(ini, 7, s);
  // The count and the check string are read as text here; the count is parsed later so that a bad
  // one can be reported.
  const std::string count = ini.readString(kSecRanges, "Ranges", "0");
  const std::string checks = ini.readString(kSecRanges, "Checked", "0");
  for (int step = 9; step <= 12; ++step) ReadKeys(ini, step, s);

  for (int g = 0; g < kGameFlagCount; ++g) s.games[static_cast<size_t>(g)] = ini.readBool(kSecGames, kGameFlagKeys[g], true);
  // The Params section replaces the default list only when it holds at least one key; a header
  // alone keeps the defaults.
  if (ini.sectionExists(kSecParams)) s.params = ini.sectionKeys(kSecParams);

  if (auto n = TryStrToInt(count)) {
    // The count is capped at kMaxRangeRows, and a count of zero or below reads no rows.
    for (int i = 0; i < std::min(*n, kMaxRangeRows); ++i) s.ranges.push_back(ReadRange(ini, i, checks));
  } else {
    // Keep what is stored rather than lose it at the next exit save.
    result.errors.push_back(ConvertError(count).what());
    // Rows are read from 0 up to the first index that has neither a RangeFrom nor a RangeTo key.
    for (int i = 0; i < kMaxRangeRows && (ini.hasKey(kSecRanges, Numbered("RangeFrom", i)) ||
                                          ini.hasKey(kSecRanges, Numbered("RangeTo", i)));
         ++i)
      s.ranges.push_back(ReadRange(ini, i, checks));
  }

  // The exit save writes each key as "host index", and GetField takes the host back from the key's
  // space-separated fields; the value is the port.
  for (const std::string& key : ini.sectionKeys(kSecFavorites))
    s.favourites.push_back({GetField(' ', key, 1), ini.readString(kSecFavorites, key, "")});
  return result;
}

void SaveOnExit(IniFile& ini, const Settings& s) {
  // All erases and writes stay in memory until commit, so the file is replaced only once.
  IniFile::Batch batch(ini);
  // Find, Games and Password are not erased. Find and Games keys are overwritten one by one, so
  // keys of those sections that are not in the table stay, and the password is left alone.
  for (std::string_view sec : {kSecSettings, kSecWindow, kSecInternet, kSecRanges, kSecFavorites, kSecParams})
    ini.eraseSection(sec);
  WriteRanges(ini, s.ranges, false);
  for (const Key& k : kSettingsKeys) {
    if (k.integer) ini.writeInteger(k.section, k.name, s.*k.integer);
    else if (k.boolean) ini.writeBool(k.section, k.name, s.*k.boolean);
    else ini.writeString(k.section, k.name, s.*k.text);
  }
  for (int g = 0; g < kGameFlagCount; ++g) ini.writeBool(kSecGames, kGameFlagKeys[g], s.games[static_cast<size_t>(g)]);
  for (const std::string& p : s.params)
    if (IniFile::IsStorableKey(p)) ini.writeString(kSecParams, p, "");
  for (int n = 0; n < kLaunchCount; ++n) {
    ini.writeString(kSecSettings, Numbered("ExePath", n), s.launch[static_cast<size_t>(n)].exePath);
    ini.writeString(kSecSettings, Numbered("Param", n), s.launch[static_cast<size_t>(n)].params);
  }
  for (size_t i = 0; i < s.favourites.size(); ++i) {
    std::string key = s.favourites[i].host + " " + std::to_string(i);
    if (IniFile::IsStorableKey(key)) ini.writeString(kSecFavorites, key, s.favourites[i].port);
  }
  batch.commit();
}

void WriteRangeList(IniFile& ini, const std::vector<ScanRange>& ranges) {
  IniFile::Batch batch(ini);
  // The count is always written, so an empty list stores Ranges=0 and the load reads no rows, even
  // though older RangeFrom keys stay in the file.
  WriteRanges(ini, ranges, true);
  batch.commit();
}

// Outside any batch this replaces the file at once and may throw IniWriteError.
void WriteGameType(IniFile& ini, int choice) { ini.writeInteger(kSecSettings, "GameType", choice); }

void ReadPassword(const IniFile& ini, Settings& s) {
  // The password is read apart from LoadSettings, only when asked for.
  s.LastPass = ini.readString(kSecPassword, "LastPass", "");
  s.ShowPass = ini.readBool(kSecPassword, "ShowPass", false);
}

void WritePassword(IniFile& ini, const Settings& s) {
  IniFile::Batch batch(ini);
  // The section is erased first, so it ends up holding exactly these two keys.
  ini.eraseSection(kSecPassword);
  ini.writeString(kSecPassword, "LastPass", s.LastPass);
  ini.writeBool(kSecPassword, "ShowPass", s.ShowPass);
  batch.commit();
}

}  // namespace gavrix
