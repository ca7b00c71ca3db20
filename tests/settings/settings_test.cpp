// Settings load, exit save, the early writes, and what a killed save leaves on disk.
#include "settings/settings.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "settings/temp_folder.h"

namespace gavrix {

// Readable failure messages for whole-Settings comparisons.
void PrintTo(const Settings& s, std::ostream* os) {
  *os << "{GameType=" << s.GameType << " Height=" << s.Height << " Width=" << s.Width << " CurItem=" << s.CurItem
      << " CSPort='" << s.CSPort << "' FavWidth=" << s.FavWidth << " HLTVPort='" << s.HLTVPort
      << "' ScanOld=" << s.ScanOld << " Delay=" << s.Delay << " Trans=" << s.Trans << " FavAutoScan=" << s.FavAutoScan
      << " UpdInterval=" << s.UpdInterval << " CurPage=" << s.CurPage << " Broadcast=" << s.Broadcast
      << " TransLevel=" << s.TransLevel << " DoubleClick=" << s.DoubleClick << " Window=" << s.WindowLeft << "," << s.WindowTop << ","
      << s.PanesWidth << " games=";
  // Game flags are printed as a run of 0/1 digits, one per flag in index order.
  for (bool g : s.games) *os << g;
  *os << " launch=[";
  for (const auto& l : s.launch) *os << "('" << l.exePath << "' '" << l.params << "')";
  *os << "] params=[";
  for (const auto& p : s.params) *os << "'" << p << "' ";
  *os << "] ranges=[";
  for (const auto& r : s.ranges) *os << "(" << r.checked << " '" << r.from << "' '" << r.to << "')";
  *os << "] favourites=[";
  for (const auto& f : s.favourites) *os << "('" << f.host << "' '" << f.port << "')";
  *os << "] LastPass='" << s.LastPass << "' ShowPass=" << s.ShowPass << "}";
}

}  // namespace gavrix

using namespace gavrix;
using gavrix::test::ReadFile;
using gavrix::test::TempFolder;
using gavrix::test::WriteFile;

namespace {

// Returns a reference to the flag's slot in games, indexed by the enum's value, so a case can
// clear a game by assigning false.
bool& Game(Settings& s, GameFlag f) { return s.games[static_cast<size_t>(f)]; }

// What a load gives for a file holding text.
LoadResult LoadText(const TempFolder& dir, const std::string& text) {
  // Every call uses the same file name in dir, so each case overwrites the last case's file. A new
  // IniFile is opened after the write so it reads the new text.
  const std::string path = dir.file("gavrix.ini");
  WriteFile(path, text);
  IniFile ini(path);
  return LoadSettings(ini);
}

// Expected Settings section of an exit save of defaults, keys in the order the save writes them.
// The launch lines follow in the same section with no header of their own.
const char* const kDefaultSettingsSection =
    "[Settings]\nGameType=0\nHeight=351\nWidth=680\nTransLevel=255\nCSPort=27015\nTrans=0\nDoubleClick=1\n"
    "HLTVPort=27020\nBroadcast=1\nScanOld=1\nFavAutoScan=0\nUpdInterval=10\nDelay=0\nCurItem=0\nCurPage=0\n"
    "FavWidth=103\nBroadcastPorts=\nModernServers=1\nTextCodePage=1252\n";
// Eleven launch entries, indices 0 to 10, each an empty ExePath followed by its default parameter
// line.
const char* const kDefaultLaunchLines =
    "ExePath0=\nParam0=-console\nExePath1=\nParam1=-game cstrike -console\nExePath2=\nParam2=-game cstrike\n"
    "ExePath3=\nParam3=-game czero\nExePath4=\nParam4=-steam -game cstrike -console\nExePath5=\n"
    "Param5=-steam -game hl2mp\nExePath6=\nParam6=-game dod\nExePath7=\nParam7=-game dod\nExePath8=\n"
    "Param8=-game gmod\nExePath9=\nParam9=-game tfc\nExePath10=\nParam10=-game tf\n";
// Default Find section: empty search text, all three filters off, no ping limit.
const char* const kDefaultFindSection = "[Find]\nText=\nNotFull=0\nNotEmpty=0\nNoPassword=0\nPingUnder=0\n";
// Default Internet section: off, one master server, region 255, empty filter and key.
const char* const kDefaultInternetSection =
    "[Internet]\nInternet=0\nMasterServers=hl2master.steampowered.com:27011\nMasterRegion=255\nMasterFilter=\n"
    "SteamApiKey=\n";
// Default window place: Left and Top of -1 and a pane width of 168.
const char* const kDefaultWindowSection = "[Window]\nLeft=-1\nTop=-1\nPanesWidth=168\n";
// Default parameter list as eleven keys with empty values. Loading turns each key into one entry,
// so "-freq 100" keeps its inner space.
const char* const kDefaultParamsSection =
    "[Params]\n-console=\n-nointo=\n-steam=\n-full=\n-win=\n-noip=\n-noipx=\n-freq 100=\n-noforcemparms=\n"
    "-noforcemaccel=\n-noforcemspd=\n";

}  // namespace

// A path with no file behind it gives defaults with no error. The last check ties these defaults
// to a default-constructed Settings.
TEST(SettingsLoad, NoFileGivesTheDefaults) {
  TempFolder dir;
  IniFile ini(dir.file("gavrix.ini"));
  LoadResult r = LoadSettings(ini);
  const Settings& s = r.settings;
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(s.GameType, kScanGamePort);
  EXPECT_EQ(s.Width, 680);
  EXPECT_EQ(s.Height, 351);
  EXPECT_EQ(s.CSPort, "27015");
  EXPECT_EQ(s.HLTVPort, "27020");
  EXPECT_EQ(s.Delay, 0);
  EXPECT_EQ(s.UpdInterval, 10);
  EXPECT_EQ(s.FavWidth, 103);
  EXPECT_EQ(s.TransLevel, 255);
  EXPECT_TRUE(s.ScanOld && s.Broadcast && s.DoubleClick);
  EXPECT_FALSE(s.Trans || s.FavAutoScan);
  EXPECT_EQ(s.CurItem, 0);
  EXPECT_EQ(s.CurPage, 0);
  for (bool g : s.games) EXPECT_TRUE(g);
  ASSERT_EQ(s.params.size(), 11u);
  EXPECT_EQ(s.params.front(), "-console");
  EXPECT_EQ(s.params[7], "-freq 100");
  EXPECT_EQ(s.params.back(), "-noforcemspd");
  EXPECT_TRUE(s.ranges.empty());
  EXPECT_TRUE(s.favourites.empty());
  EXPECT_EQ(s.launch[0], (LaunchEntry{"", "-console"}));
  EXPECT_EQ(s.launch[4], (LaunchEntry{"", "-steam -game cstrike -console"}));
  EXPECT_EQ(s.launch[10], (LaunchEntry{"", "-game tf"}));
  // Loading must not create the file; only a save does.
  EXPECT_FALSE(std::filesystem::exists(dir.file("gavrix.ini")));  // the load wrote nothing
  EXPECT_EQ(s, Settings());
}

// Each case starts from a default Settings and lets expect change only the fields the file should
// alter. The whole struct is then compared, so any change to another field also fails.
TEST(SettingsLoad, HandWrittenFiles) {
  struct Case { const char* name; std::string file; std::function<void(Settings&)> expect; } cases[] = {
      {"values below their limits", "[Settings]\nHeight=100\nWidth=500\nDelay=-3\nFavWidth=20\nCurPage=5\n"
       "CurItem=11\nTransLevel=-1\nUpdInterval=3\nGameType=-3\n",
       [](Settings& s) {
         // Height 100 and FavWidth 20 are raised to 175 and 70, while Width 500, TransLevel -1 and
         // UpdInterval 3 fall back to their defaults. CurPage 5 and CurItem 11, one past the
         // accepted 4 and 10, become kNoSelection.
         s.Height = 175; s.Width = 680; s.Delay = 0; s.FavWidth = 70; s.CurPage = kNoSelection;
         s.CurItem = kNoSelection; s.TransLevel = 255; s.UpdInterval = 10; s.GameType = kScanNoChoice;
       }},
      {"values above their limits", "[Settings]\nHeight=900\nWidth=1200\nDelay=45\nFavWidth=200\nCurPage=4\n"
       "CurItem=10\nTransLevel=300\nUpdInterval=90\nGameType=5\n",
       [](Settings& s) {
         // Height 900 and Width 1200 are kept. Delay 45 becomes 30, FavWidth 200 becomes 110,
         // UpdInterval 90 becomes 60, and GameType 5 becomes the HLTV port choice. TransLevel 300
         // becomes 44, which is 300 minus 256.
         s.Height = 900; s.Width = 1200; s.Delay = 30; s.FavWidth = 110; s.CurPage = 4; s.CurItem = 10;
         s.TransLevel = 44; s.UpdInterval = 60; s.GameType = kScanHltvPort;
       }},
      {"window place within its limits", "[Window]\nLeft=-40\nTop=300\nPanesWidth=20\n",
       [](Settings& s) { s.WindowLeft = -1; s.WindowTop = 300; s.PanesWidth = 120; }},
      {"window panes above their limit", "[window]\nleft=0\nPanesWidth=5000\n",
       [](Settings& s) { s.WindowLeft = 0; s.PanesWidth = 600; }},
      {"hexadecimal", "[Settings]\nHeight=0x200\nWidth=$400\nDelay=0X1e\nFavWidth=0x\nUpdInterval=$5\n",
       [](Settings& s) { s.Height = 512; s.Width = 1024; s.Delay = 30; s.UpdInterval = 5; }},
      {"no integers give defaults", "[Settings]\nScanOld=true\nTrans=yes\nBroadcast=off\nDoubleClick=\n"
       "Height=12px\nCurPage=two\n", [](Settings&) {}},
      {"booleans: non-zero is true", "[Settings]\nScanOld=0\nTrans=2\nFavAutoScan=-1\nBroadcast=0\nDoubleClick=0x0\n",
       [](Settings& s) { s.ScanOld = false; s.Trans = true; s.FavAutoScan = true; s.Broadcast = false; s.DoubleClick = false; }},
      {"names in any letter case", "[settings]\nheight=400\nCSPORT=1234\n[GAMES]\ncs16=0\nTf2=0\n[ranges]\n"
       "ranges=1\nrangefrom0=10.0.0.1\nRANGETO0=10.0.0.9\nchecked=1\n[favorites]\nsrv 0=27016\n[PARAMS]\n-Win=\n",
       [](Settings& s) {
         // Section and key names match in any letter case, and [favorites] is accepted. The
         // favourite "srv 0=27016" gives host srv and port 27016; Ranges=1 with Checked=1 gives
         // one checked row.
         s.Height = 400; s.CSPort = "1234"; Game(s, GameFlag::CS16) = false; Game(s, GameFlag::TF2) = false;
         s.ranges = {{true, "10.0.0.1", "10.0.0.9"}}; s.favourites = {{"srv", "27016"}}; s.params = {"-Win"};
       }},
      {"written on Windows", "\xEF\xBB\xBF; Gavrix settings\r\n\r\n[ Settings ]\r\n  Width = 800 \r\n; Height=999\r\n"
       "ExePath2 = C:\\Games\\Counter-Strike\\hl.exe\r\nParam2=-game cstrike -nojoy\r\nCSPort=\"27016\"\r\n\r\n"
       "[Favorites]\r\n10.0.0.5 0 = 27015\r\n",
       [](Settings& s) {
         // A byte-order mark, CRLF line ends, spaces around names and values, and ';' comment
         // lines are all tolerated. The quotes around "27016" are dropped, and the commented
         // Height is not read.
         s.Width = 800; s.CSPort = "27016"; s.launch[2] = {"C:\\Games\\Counter-Strike\\hl.exe", "-game cstrike -nojoy"};
         s.favourites = {{"10.0.0.5", "27015"}};
       }},
      {"bytes above 127 kept, launch index 10", "[Settings]\nExePath10=D:\\Spiele\\\xDC" "ber\\hl2.exe\nParam10=-game tf -novid\n",
       [](Settings& s) { s.launch[10] = {"D:\\Spiele\\\xDC" "ber\\hl2.exe", "-game tf -novid"}; }},
      {"favourites: same host twice, host cut at its first space",
       "[Favorites]\n10.0.0.5 0=27015\n10.0.0.5 1=27020\nmy server 2=27020\n",
       [](Settings& s) { s.favourites = {{"10.0.0.5", "27015"}, {"10.0.0.5", "27020"}, {"my", "27020"}}; }},
      {"Params holding only -dev=", "[Params]\n-dev=\n", [](Settings& s) { s.params = {"-dev"}; }},
      {"Params without keys gives the default list", "[Params]\n; nothing here\n", [](Settings&) {}},
      {"check string shorter than the count, missing addresses empty",
       "[Ranges]\nRanges=3\nChecked=1\nRangeFrom0=10.0.0.1\nRangeTo0=10.0.0.20\nRangeFrom1=10.1.0.1\nRangeTo1=10.1.0.9\n",
       [](Settings& s) { s.ranges = {{true, "10.0.0.1", "10.0.0.20"}, {false, "10.1.0.1", "10.1.0.9"}, {false, "", ""}}; }},
      {"checked only by '1', count governs", "[Ranges]\nRanges=2\nChecked=x1111\nRangeFrom0=a\nRangeFrom2=c\n",
       [](Settings& s) { s.ranges = {{false, "a", ""}, {true, "", ""}}; }},
      {"internet list", "[Internet]\nInternet=1\nMasterServers=127.0.0.5:27012, 127.0.0.6\nMasterRegion=3\n"
       "MasterFilter=\\map\\de_dust2\nSteamApiKey=ABC\n",
       [](Settings& s) {
         // MasterServers is kept as one raw string, the space after the comma included.
         s.Internet = true; s.MasterServers = "127.0.0.5:27012, 127.0.0.6"; s.MasterRegion = 3;
         s.MasterFilter = "\\map\\de_dust2"; s.SteamApiKey = "ABC";
       }},
      {"region bytes the masters do not know", "[Internet]\nMasterRegion=8\n", [](Settings&) {}},
      {"region below 0", "[Internet]\nMasterRegion=-1\n", [](Settings&) {}},
      {"internet keys are not read from Settings", "[Settings]\nInternet=1\nMasterRegion=2\n", [](Settings&) {}},
      {"count below 1 adds no row", "[Ranges]\nRanges=-2\nChecked=1\nRangeFrom0=10.0.0.1\nRangeTo0=10.0.0.2\n",
       [](Settings&) {}},
  };
  // Hex forms are accepted as well: 0x200 gives 512, $400 gives 1024 and 0X1e gives 30. A bare 0x
  // is no integer and leaves FavWidth at its default.
  TempFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadResult r = LoadText(dir, c.file);
    Settings want;
    c.expect(want);
    EXPECT_EQ(r.settings, want);
    // None of these files yields an error. Keys that hold no integer, as in the "no integers"
    // case, fall back to their defaults silently.
    EXPECT_TRUE(r.errors.empty());
  }
}

// PingUnder is bounded to 0..9999, and a value that is no integer gives 0. NotEmpty, which is
// absent from the file, stays false.
TEST(SettingsLoad, FindChoicesAndTheirLimits) {
  struct Case {
    const char* text;
    int pingUnder;
  };
  for (const Case& c : {Case{"PingUnder=150", 150}, Case{"PingUnder=-5", 0}, Case{"PingUnder=100000", 9999},
                        Case{"PingUnder=x", 0}}) {
    TempFolder dir;
    const Settings s =
        LoadText(dir, std::string("[Find]\nText=de_dust2 fun\nNotFull=1\nNoPassword=1\n") + c.text + "\n").settings;
    EXPECT_EQ(s.FindPingUnder, c.pingUnder) << c.text;
    EXPECT_EQ(s.FindText, "de_dust2 fun");
    EXPECT_TRUE(s.FindNotFull);
    EXPECT_FALSE(s.FindNotEmpty);
    EXPECT_TRUE(s.FindNoPassword);
  }
}

// GameType 5 is read as the HLTV port choice and the load writes GameType=1 back into the file.
// 0x0 parses as the game-port choice, and the file is left byte for byte as it was.
TEST(SettingsLoad, ScanPortChoiceOtherThanGamePortIsWrittenBack) {
  TempFolder dir;
  const std::string path = dir.file("gavrix.ini");
  WriteFile(path, "[Settings]\nGameType=5\n");
  IniFile ini(path);
  EXPECT_EQ(LoadSettings(ini).settings.GameType, kScanHltvPort);
  EXPECT_EQ(ReadFile(path), "[Settings]\nGameType=1\n");

  WriteFile(path, "[Settings]\nGameType=0x0\n");
  IniFile zero(path);
  LoadSettings(zero);
  EXPECT_EQ(ReadFile(path), "[Settings]\nGameType=0x0\n");
}

// A count that is no integer yields one error, yet the rows are still read. Check digits '0' and
// '1' and the keys of indices 0 and 1 give two rows; RangeFrom3, past the missing index 2, is not
// among them.
TEST(SettingsLoad, RangeCountThatIsNoIntegerLosesNothing) {
  TempFolder dir;
  const std::string path = dir.file("gavrix.ini");
  WriteFile(path,
            "[Ranges]\nRanges=abc\nChecked=01\nRangeFrom0=10.0.0.1\nRangeTo0=10.0.0.9\nRangeTo1=10.0.1.9\n"
            "RangeFrom3=10.0.3.1\n[Favorites]\n10.0.0.5 0=27015\nmyhost 1=27020\n[Settings]\nHeight=400\n");
  IniFile ini(path);
  LoadResult r = LoadSettings(ini);
  EXPECT_EQ(r.errors, (std::vector<std::string>{"'abc' is not a valid integer value"}));
  const std::vector<ScanRange> ranges = {{false, "10.0.0.1", "10.0.0.9"}, {true, "", "10.0.1.9"}};
  const std::vector<Favourite> favourites = {{"10.0.0.5", "27015"}, {"myhost", "27020"}};
  EXPECT_EQ(r.settings.ranges, ranges);
  EXPECT_EQ(r.settings.favourites, favourites);
  EXPECT_EQ(r.settings.Height, 400);

  // The exit save writes a proper count, so reloading gives no error and the same rows and
  // favourites.
  SaveOnExit(ini, r.settings);
  IniFile again(path);
  LoadResult back = LoadSettings(again);
  EXPECT_TRUE(back.errors.empty());
  EXPECT_EQ(back.settings.ranges, ranges);
  EXPECT_EQ(back.settings.favourites, favourites);

  // An empty count is no integer either; a huge one is bounded.
  EXPECT_EQ(LoadText(dir, "[Ranges]\nRanges=\n").errors, (std::vector<std::string>{"'' is not a valid integer value"}));
  // A count of 2000000000 gives exactly kMaxRangeRows rows, the missing addresses left empty.
  EXPECT_EQ(LoadText(dir, "[Ranges]\nRanges=2000000000\n").settings.ranges.size(), size_t{kMaxRangeRows});
}

// A folder in the place of path + ".tmp" makes the GameType write-back fail. The failure becomes
// one error string, and every other value is still loaded.
TEST(SettingsLoad, RefusedScanPortWriteIsReportedAndTheLoadGoesOn) {
  TempFolder dir;
  const std::string path = dir.file("gavrix.ini");
  WriteFile(path, "[Settings]\nGameType=1\nHeight=400\n[Favorites]\nsrv 0=27015\n");
  std::filesystem::create_directory(path + ".tmp");  // root cannot open a folder for writing
  IniFile ini(path);
  LoadResult r = LoadSettings(ini);
  EXPECT_EQ(r.errors, (std::vector<std::string>{"Unable to write to " + path}));
  EXPECT_EQ(r.settings.GameType, kScanHltvPort);
  EXPECT_EQ(r.settings.Height, 400);
  EXPECT_EQ(r.settings.favourites, (std::vector<Favourite>{{"srv", "27015"}}));
}

// WritePassword runs before SaveOnExit here, so its section comes first in the file. With no
// ranges the save writes only an empty Checked key, and with no favourites it writes no Favorites
// section.
TEST(SettingsSave, ExitSaveOfDefaultsWritesEveryKeyInOrder) {
  TempFolder dir;
  const std::string path = dir.file("gavrix.ini");
  IniFile ini(path);
  Settings s = LoadSettings(ini).settings;
  ReadPassword(ini, s);
  WritePassword(ini, s);  // the password dialog writes its section just before
  SaveOnExit(ini, s);
  EXPECT_EQ(ReadFile(path), std::string("[Password]\nLastPass=\nShowPass=0\n[Ranges]\nChecked=\n") +
                                kDefaultSettingsSection + kDefaultLaunchLines + kDefaultWindowSection + kDefaultFindSection + kDefaultInternetSection +
                                "[Games]\nHL1=1\nHL2=1\nCS15=1\nCS16=1\nCSS=1\nCZ=1\nDOD=1\nDODS=1\nGMOD=1\nTF=1\nTF2=1\n" +
                                kDefaultParamsSection);
}

// Games is updated in place: the existing CS16 line stays, missing keys are appended, and its
// comment remains at the section's end. Settings, Params and Favorites are written anew after the
// untouched Custom section, which drops Obsolete, "-old" and "old 0".
TEST(SettingsSave, ExitSaveRewritesItsSectionsAndKeepsTheRest) {
  TempFolder dir;
  const std::string path = dir.file("gavrix.ini");
  WriteFile(path,
            "; my notes\n[Games]\nCS16=0\n; a comment in Games\n[Settings]\nHeight=400\nObsolete=1\n"
            "[Favorites]\nold 0=1\n[Custom]\nkeep=yes\n[Params]\n-old=\n");
  IniFile ini(path);
  Settings s = LoadSettings(ini).settings;
  s.ranges = {{true, "10.0.0.1", "10.0.0.9"}, {false, "192.168.1.1", "192.168.1.254"}};
  s.favourites = {{"10.0.0.5", "27015"}, {"10.0.0.5", "27020"}};
  s.params = {"-dev", "-win"};
  s.GameType = kScanHltvPort;
  s.CurPage = kNoSelection;
  SaveOnExit(ini, s);
  std::string settings = kDefaultSettingsSection;
  // The counts 10 and 9 are the lengths of the replaced "key=value" texts. CurPage kNoSelection is
  // written as -1.
  settings.replace(settings.find("GameType=0"), 10, "GameType=1");
  settings.replace(settings.find("Height=351"), 10, "Height=400");
  settings.replace(settings.find("CurPage=0"), 9, "CurPage=-1");
  EXPECT_EQ(ReadFile(path),
            "; my notes\n[Games]\nCS16=0\nHL1=1\nHL2=1\nCS15=1\nCSS=1\nCZ=1\nDOD=1\nDODS=1\nGMOD=1\nTF=1\nTF2=1\n"
            "; a comment in Games\n[Custom]\nkeep=yes\n"
            "[Ranges]\nRanges=2\nRangeFrom0=10.0.0.1\nRangeTo0=10.0.0.9\nRangeFrom1=192.168.1.1\n"
            "RangeTo1=192.168.1.254\nChecked=10\n" +
                settings + kDefaultLaunchLines + kDefaultWindowSection + kDefaultFindSection + kDefaultInternetSection + "[Params]\n-dev=\n-win=\n[Favorites]\n10.0.0.5 0=27015\n10.0.0.5 1=27020\n");
}

// Values chosen to survive a round trip: padded and quoted parameters, an empty CSPort, a host
// byte above 127, a quoted port, and a password with outer spaces.
TEST(SettingsSave, RoundTripKeepsEveryValue) {
  Settings s;
  s.GameType = kScanNoChoice;
  s.launch[0] = {"C:\\Half-Life\\hl.exe", " -console "};
  s.launch[10] = {"/opt/tf2/hl2.exe", "\"-game tf +exec my.cfg\""};
  s.WindowLeft = 40; s.WindowTop = 0; s.PanesWidth = 250;
  s.Height = 600; s.Width = 900; s.CurItem = kNoSelection; s.CSPort = ""; s.FavWidth = 70; s.HLTVPort = "27021";
  s.ScanOld = false; s.Delay = 30; s.Trans = true; s.FavAutoScan = true; s.UpdInterval = 60;
  s.CurPage = kNoSelection; s.Broadcast = false; s.TransLevel = 0; s.DoubleClick = false;
  // Clears games 0, 2, 4 and so on, so both values of the flag are round-tripped.
  for (size_t g = 0; g < s.games.size(); g += 2) s.games[g] = false;
  s.params = {"-dev", "-freq 100", "+exec x.cfg"};
  s.ranges = {{false, "10.0.0.1", "10.0.0.9"}, {true, "10.1.0.1", ""}, {true, "127.1.1.1", "127.1.255.255"}};
  s.favourites = {{"10.0.0.5", "27015"}, {"10.0.0.5", "27020"}, {"server.example", "27015"}, {"x\xE9x", "'1'"}};
  s.LastPass = " pass word ";
  s.ShowPass = true;
  s.FindText = "dust \xC3\x84rger 27015";
  s.FindNotFull = true; s.FindNotEmpty = true; s.FindNoPassword = true; s.FindPingUnder = 120;
  s.Internet = true; s.MasterServers = "127.0.0.5:27012,127.0.0.6"; s.MasterRegion = 7;
  s.MasterFilter = "\\empty\\1"; s.SteamApiKey = "K";

  TempFolder dir;
  const std::string path = dir.file("gavrix.ini");
  std::string texts[3];
  // Three save-and-load rounds run on the same path. The first starts with no file, and each round
  // reloads through a new IniFile.
  for (std::string& text : texts) {
    IniFile ini(path);
    WritePassword(ini, s);
    SaveOnExit(ini, s);
    text = ReadFile(path);
    IniFile back(path);
    LoadResult r = LoadSettings(back);
    ReadPassword(back, r.settings);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.settings, s);
  }
  EXPECT_EQ(texts[1], texts[2]);  // later saves give the same file
}

// A shorter list overwrites the count and its own rows but leaves higher-index keys from the
// earlier list. Loading follows the count, so Ranges=0 gives no rows. Checked holds one digit per
// row, so it is empty for none.
TEST(SettingsSave, RangeListWriteKeepsLeftoverKeys) {
  TempFolder dir;
  const std::string path = dir.file("gavrix.ini");
  IniFile ini(path);
  WriteRangeList(ini, {{true, "10.0.0.1", "10.0.0.9"}, {false, "10.0.1.1", "10.0.1.9"}});
  WriteRangeList(ini, {{false, "10.0.2.1", "10.0.2.9"}});
  EXPECT_EQ(ReadFile(path), "[Ranges]\nRanges=1\nRangeFrom0=10.0.2.1\nRangeTo0=10.0.2.9\nRangeFrom1=10.0.1.1\n"
                            "RangeTo1=10.0.1.9\nChecked=0\n");
  WriteRangeList(ini, {});
  EXPECT_EQ(ReadFile(path), "[Ranges]\nRanges=0\nRangeFrom0=10.0.2.1\nRangeTo0=10.0.2.9\nRangeFrom1=10.0.1.1\n"
                            "RangeTo1=10.0.1.9\nChecked=\n");
  IniFile back(path);
  EXPECT_TRUE(LoadSettings(back).settings.ranges.empty());
}

// The refused save throws IniWriteError naming the path. The disk file and the IniFile's in-memory
// view keep Height 400 and the Favorites section.
TEST(SettingsSave, RefusedExitSaveLeavesTheFileAsItWas) {
  TempFolder dir;
  const std::string path = dir.file("gavrix.ini");
  const std::string before = "[Settings]\nHeight=400\n[Favorites]\nsrv 0=27015\n";
  WriteFile(path, before);
  IniFile ini(path);
  Settings s = LoadSettings(ini).settings;
  s.favourites.clear();
  s.Height = 500;
  std::filesystem::create_directory(path + ".tmp");  // root cannot open a folder for writing
  try {
    SaveOnExit(ini, s);
    ADD_FAILURE() << "exit save was not refused";
  } catch (const IniWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
  }
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(ini.readInteger("Settings", "Height", 0), 400);
  EXPECT_TRUE(ini.sectionExists("Favorites"));
  // Later writes through the same IniFile keep failing and add no Password section.
  EXPECT_THROW(WritePassword(ini, s), IniWriteError);
  EXPECT_FALSE(ini.sectionExists("Password"));
}

// A child process saves two different settings in turn until it is killed at a
// random moment; the file must then hold one of the two whole saves.
TEST(SettingsSave, KilledSaveLeavesTheOldOrTheNewFile) {
  // b differs from the defaults in a in several sections, and its 40 favourites make its file
  // longer than a's.
  Settings a, b;
  b.Height = 777;
  b.GameType = kScanHltvPort;
  b.params = {"-dev"};
  for (int i = 0; i < 40; ++i) b.favourites.push_back({"host" + std::to_string(i), "27015"});
  b.ranges = {{true, "10.0.0.1", "10.0.0.255"}};

  TempFolder dir;
  const std::string path = dir.file("gavrix.ini");
  // Repeated saves settle the section order; take the settled texts of both.
  std::string textA, textB;
  {
    // Saves alternate a and b; textA is taken after the third save and textB after the fourth. The
    // fifth save leaves a's settled text on disk before the children start.
    IniFile ini(path);
    SaveOnExit(ini, a);
    SaveOnExit(ini, b);
    SaveOnExit(ini, a);
    textA = ReadFile(path);
    SaveOnExit(ini, b);
    textB = ReadFile(path);
    SaveOnExit(ini, a);
  }
  ASSERT_NE(textA, textB);

  // The seed is random on each run and recorded through SCOPED_TRACE, so a failing run can be
  // replayed with the same delays.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  int seenA = 0, seenB = 0;
  // Forty rounds, each forking a child that saves b and a in turn forever. After its first
  // finished save the child writes one byte, so the kill always falls after at least one whole
  // save.
  for (int kill = 0; kill < 40; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child exits with 3 if the pipe write fails and with 2 on any exception. _exit skips the
    // exit handlers the forked copy of the test process inherited.
    if (pid == 0) {
      ::close(ready[0]);
      try {
        IniFile ini(path);
        for (bool toB = true, first = true;; toB = !toB) {
          SaveOnExit(ini, toB ? b : a);
          if (first && ::write(ready[1], "x", 1) != 1) ::_exit(3);
          first = false;
        }
      } catch (...) {
        ::_exit(2);
      }
    }
    ::close(ready[1]);
    char byte;
    // The parent closed its write end first, so if the child dies before writing, read returns 0
    // instead of blocking.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "child could not save";
    ::close(ready[0]);
    // A random wait of 0 to 3000 µs lets the SIGKILL land at varying points within a save.
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The child loops forever, so only SIGKILL may end it; an exit code of 2 or 3 fails here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself: " << status;

    const std::string text = ReadFile(path);
    seenA += text == textA;
    seenB += text == textB;
    // The file must equal one settled text byte for byte; a cut-off or mixed file fails. The
    // reload must also give a or b.
    ASSERT_TRUE(text == textA || text == textB) << "after kill " << kill << ":\n" << text;
    IniFile ini(path);
    LoadResult r = LoadSettings(ini);
    EXPECT_TRUE(r.settings == a || r.settings == b);
  }
  // How often each text was found is recorded as test properties in the gtest report.
  RecordProperty("old", seenA);
  RecordProperty("new", seenB);
}
