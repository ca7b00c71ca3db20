// gavrix-decode run as a program: datagram files in, the window's rows out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/geo_db_builder.h"

// Passed to posix_spawn, so the tool inherits this process's environment, including
// GAVRIX_COUNTRY_DB as the country test sets or clears it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A path given by the build wins; otherwise the tool is looked for relative to this test binary's
// own path, read through /proc/self/exe, so the fallback works on Linux only.
fs::path ToolPath() {
#ifdef GAVRIX_DECODE_PATH
  return GAVRIX_DECODE_PATH;
#else
  // build/tests/core_tests -> build/tools/gavrix-decode/gavrix-decode
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "gavrix-decode" /
         "gavrix-decode";
#endif
}

// Reply builders: only what the decoders read, in wire order.
struct Writer {
  // Every builder's bytes start with the four 0xFF bytes, so each method below only appends.
  std::string b = "\xFF\xFF\xFF\xFF";
  Writer& u8(uint8_t v) { b += static_cast<char>(v); return *this; }
  // Appends the text and its NUL terminator.
  Writer& str(const std::string& s) { b.append(s).push_back('\0'); return *this; }
  // Low byte first in two's complement: -1 gives FF FF FF FF, and 258 gives 02 01 00 00.
  Writer& i32(int32_t v) {
    for (int k = 0; k < 4; ++k) u8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    return *this;
  }
};

// The folder "cstrike" and app id 240 (written as the bytes 240, 0) are fixed; after max come bots
// 0, type 'd', os, password and a VAC byte of 0.
std::string SourceInfo(const std::string& name, const std::string& map, const std::string& game,
                       uint8_t players, uint8_t max, char os, uint8_t password) {
  Writer w;
  w.u8('I').u8(17).str(name).str(map).str("cstrike").str(game).u8(240).u8(0);
  w.u8(players).u8(max).u8(0).u8('d').u8(static_cast<uint8_t>(os)).u8(password).u8(0);
  return w.b;
}

// The map is always "de_nuke" and the mod byte is 0, so no mod texts follow; addr is the address
// the reply itself states.
std::string GoldSrcInfo(const std::string& addr, const std::string& name, const std::string& game,
                        uint8_t players, uint8_t max, uint8_t protocol, char os, uint8_t password) {
  Writer w;
  w.u8('m').str(addr).str(name).str("de_nuke").str("cstrike").str(game);
  w.u8(players).u8(max).u8(protocol).u8('d').u8(static_cast<uint8_t>(os)).u8(password).u8(0);
  return w.b;
}

// No type byte: only the four 0xFF bytes, the word and its NUL come before the infostring.
std::string OldInfo(const std::string& infostring) {
  Writer w;
  w.str("infostringresponse");
  return w.b + infostring;
}

// Every player gets index 0 and a connected time of 0; only the count, the names and the frags
// vary.
std::string PlayersReply(std::initializer_list<std::pair<std::string, int32_t>> players) {
  Writer w;
  w.u8('D').u8(static_cast<uint8_t>(players.size()));
  for (const auto& [name, frags] : players) w.u8(0).str(name).i32(frags).i32(0);
  return w.b;
}

std::string RulesReply(std::initializer_list<std::pair<std::string, std::string>> rules) {
  Writer w;
  // The rule count is written as 16 bits whose high byte is always 0, so at most 255 rules are
  // counted correctly.
  w.u8('E').u8(static_cast<uint8_t>(rules.size())).u8(0);
  for (const auto& [name, value] : rules) w.str(name).str(value);
  return w.b;
}

// Each byte becomes two hex digits, lower case at even positions and upper case at odd ones,
// followed by the separator kSpace picks by position; for example, the bytes FF 0A give "ff", a
// space, "0A" and a newline.
std::string HexText(const std::string& b) {
  // Mixed case and every kind of white space between the digits.
  static const char* const kSpace[] = {" ", "\n", "  ", "\t", "\r\n", ""};
  std::string out;
  const char* digits = "0123456789abcdefABCDEF";
  for (size_t i = 0; i < b.size(); ++i) {
    int upper = i % 2 ? 6 : 0;
    auto digit = [&](int v) { return v < 10 ? digits[v] : digits[v + upper]; };
    auto byte = static_cast<uint8_t>(b[i]);
    out += digit(byte >> 4);
    out += digit(byte & 15);
    out += kSpace[i % 6];
  }
  return out + "\n";
}

// status stays -1 when the tool could not be started or did not exit normally.
struct Result {
  int status = -1;
  std::string out, err;
};

class DecodeTool : public ::testing::Test {
 protected:
  // mkdtemp gives each test a folder of its own; the ASSERT on the tool stops the test at once
  // when it was not built, instead of letting every Run fail.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "gavrix-decode-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    ASSERT_TRUE(fs::exists(ToolPath())) << ToolPath() << " is not built";
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // Binary mode keeps the datagram bytes unchanged; the full path is returned so it can be used as
  // a tool argument.
  std::string File(const std::string& name, const std::string& content) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }

  // Runs the tool; standard input reads the file input when one is given.
  Result Run(std::vector<std::string> args, const std::string& input = {}) {
    // Standard output and error go to files rather than pipes, so a large output never blocks the
    // child while nothing reads it; each Run truncates both files.
    std::string tool = ToolPath().string(), out = (dir_ / "stdout").string(), err = (dir_ / "stderr").string();
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    // The pointers point into args, which lives until the spawn is done; argv must end with a null
    // pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without an input file, the child keeps this process's standard input.
    if (!input.empty()) posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Result r;
    pid_t pid;
    // posix_spawn takes the exact path and does no PATH search.
    int rc = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      ADD_FAILURE() << "cannot start " << tool;
      return r;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is recorded as -1, which no expected status matches.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& p) {
      std::ifstream in(p, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  fs::path dir_;
};

TEST_F(DecodeTool, PrintsEveryReplyKindAsTheWindowListsIt) {
  // Source, GoldSrc and old info replies from three sources; a Source reply
  // that repeats the GoldSrc server; a challenge; players as hex text; rules.
  Result r = Run({
      File("css", SourceInfo("Source one", "de_dust2", "Counter-Strike: Source", 5, 16, 'l', 0)),
      "--from", "10.1.2.3:27016",
      File("gold", GoldSrcInfo("10.1.2.3:27020", "Gold", "Counter-Strike", 20, 20, 47, 'w', 0)),
      "--from", "10.1.2.3:27020",
      File("dup", SourceInfo("Gold again", "de_nuke", "Counter-Strike: Source", 1, 20, 'w', 0)),
      File("challenge", std::string("\xFF\xFF\xFF\xFF" "A\x01\x02\x03\x04")),
      "--from", "192.168.0.9:27015",
      File("old", OldInfo("\\hostname\\Old CS\\map\\de_dust2\\players\\5\\max\\20\\os\\w\\password\\0"
                          "\\proxy\\0\\protocol\\46\\description\\CounterStrike\\")),
      File("players.hex", HexText(PlayersReply({{"alice", 3}, {"bob", 10}, {"eve", -1}}))),
      File("rules", RulesReply({{"mp_timelimit", "30"}, {"sv_password", ""}})),
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "server\tCSS\tSource one\t127.0.0.1\t27015\t17\tde_dust2\t5/16\tLIN\topen\t3\t14\t8\t\n"
            "server\t1.6\tGold\t10.1.2.3\t27020\t47\tde_nuke\t20/20\tWIN\tfull\t0\t13\t9\t\n"
            "server\t1.5\tOld CS\t192.168.0.9\t27015\t46\tde_dust2\t5/20\tWIN\topen\t0\t13\t8\t\n"
            "player\tbob\t10\n"
            "player\talice\t3\n"
            "player\teve\t-1\n"
            "rule\tmp_timelimit\t30\n"
            "rule\tsv_password\t\n");
}

TEST_F(DecodeTool, EscapesSeparatorsAndShowsTextsAsTheWindowDoes) {
  // Texts that are not UTF-8: classic shows them as Latin-1 and empties such a
  // player name; today's decoding shows both in the chosen code page.
  struct Case {
    std::vector<std::string> options;
    std::string cafe, player;
  } cases[] = {
      {{"--classic"}, "caf\xC3\xA9", ""},
      {{}, "caf\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {{"--code-page", "1251"}, "caf\xD0\xB9", "\xD0\xB9t\xD0\xB9"},
  };
  // Each case runs the same three files; only the map text and the first player's name depend on
  // the options, while the second player, sent as UTF-8, comes out the same every time.
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    for (std::string f : {File("css", SourceInfo("a\tb\\c\rd\ne", "caf\xE9", "Counter-Strike: Source", 0, 0, 'w', 1)),
                          File("players", PlayersReply({{"\xE9t\xE9", 7}, {"\xC3\xA9t\xC3\xA9", 2}})),
                          File("rules", RulesReply({{"tab\there", "line\nend"}}))})
      args.push_back(f);
    Result r = Run(args);
    EXPECT_EQ(r.status, 0);
    // Tab, backslash, CR and LF inside a text are written as \t, \\, \r and \n, so one row stays
    // one line of tab-separated fields; password 1 shows as "password".
    EXPECT_EQ(r.out, "server\tCSS\ta\\tb\\\\c\\rd\\ne\t127.0.0.1\t27015\t17\t" + c.cafe +
                         "\t0/0\tWIN\tpassword\t3\t13\t10\t\n"
                         "player\t" + c.player + "\t7\n"
                         "player\t\xC3\xA9t\xC3\xA9\t2\n"
                         "rule\ttab\\there\tline\\nend\n")
        << c.options.size();
  }
}

TEST_F(DecodeTool, ShowsConversionErrorsAndHandlesTheNextDatagram) {
  Result r = Run({
      "--classic", "--from", "10.0.0.1:27015",
      // A GoldSrc row whose Port text is no number, then a second reply from the
      // same address: the duplicate test fails, leaving the new row bare.
      File("gold1", GoldSrcInfo("10.0.0.1:abc", "First", "Half-Life", 1, 8, 47, 'l', 0)),
      File("gold2", GoldSrcInfo("10.0.0.1:27015", "Second", "Half-Life", 1, 8, 47, 'l', 0)),
      // An old relay without a protocol value is not listed.
      "--from", "10.0.0.2:27015",
      File("old", OldInfo("\\hostname\\relay\\description\\HLTV\\")),
      "--from", "10.0.0.3:27015",
      File("css", SourceInfo("Third", "cs_office", "Counter-Strike: Source", 2, 10, 'l', 0)),
  });
  // Status stays 0: conversion errors go to standard error while decoding carries on.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "'abc' is not a valid integer value.\n"
            "'' is not a valid integer value.\n");
  // Four datagrams give three rows, because the relay reply without a protocol value adds none.
  EXPECT_EQ(r.out,
            "server\tHL\tFirst\t10.0.0.1\tabc\t47\tde_nuke\t1/8\tLIN\topen\t2\t14\t8\t\n"
            "server\tHL\t\t\t\t\t\t\t\t\t2\t-1\t-1\t\n"
            "server\tCSS\tThird\t10.0.0.3\t27015\t17\tcs_office\t2/10\tLIN\topen\t3\t14\t8\t\n");
}

TEST_F(DecodeTool, RefusesUnusableArgumentsWithStatus2) {
  std::string good = File("good", SourceInfo("S", "m", "Counter-Strike: Source", 1, 2, 'l', 0));
  std::string oddHex = File("odd.hex", "ff ff ff ff 4");
  // Each case must be refused with status 2: a missing file, a folder, hex text ending in a lone
  // digit, --from without a port or with an octet or port out of range, --from with no value, an
  // unknown option, and no arguments at all.
  const std::vector<std::vector<std::string>> cases = {
      {good, (dir_ / "missing").string()},
      {dir_.string()},  // a folder is no datagram
      {oddHex},
      {"--from", "10.0.0.1", good},
      {"--from", "10.0.0.256:27015", good},
      {"--from", "10.0.0.1:65536", good},
      {good, "--from"},
      {"--bogus", good},
      {},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    Result r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
}

TEST_F(DecodeTool, HelpDescribesTheInterfaceAndVersionNamesIt) {
  Result r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  // rfind from position 0 can only match at the start, so this checks a prefix.
  EXPECT_EQ(r.out.rfind("usage: gavrix-decode [--classic]", 0), 0u) << r.out;
  r = Run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("gavrix-decode ", 0), 0u) << r.out;
  // The version line must contain at least one digit.
  EXPECT_NE(r.out.find_first_of("0123456789"), std::string::npos) << r.out;
}

TEST_F(DecodeTool, TextsThatWouldSteerATerminalAreEscaped) {
  const std::string esc = "\\x1B[2J\\x1B]0;t\\x07", rlo = "\\u202E";
  Result r = Run({File("css", SourceInfo("a\x1B[2J\x1B]0;t\x07\xE2\x80\xAEz", "m\x7F\xC2\x9B",
                                         "Counter-Strike: Source", 1, 2, 'l', 0)),
                  File("players", PlayersReply({{"\xE2\x81\xA6p\x1B[A", 1}})),
                  File("rules", RulesReply({{"r\x01", "v\xE2\x80\xAE\n\t"}}))});
  EXPECT_EQ(r.status, 0) << r.err;
  // Map, player and rule texts are escaped too; the tab and newline in the rule value take the
  // short \t and \n forms.
  EXPECT_EQ(r.out, "server\tCSS\ta" + esc + rlo + "z\t127.0.0.1\t27015\t17\tm\\x7F\\u009B\t1/2\tLIN\topen\t3\t14\t8\t\n"
                   "player\t\\u2066p\\x1B[A\t1\n"
                   "rule\tr\\x01\tv\\u202E\\n\\t\n");
}

TEST_F(DecodeTool, NothingDecodableIsNamedAndStandardInputIsRead) {
  const std::string reply = SourceInfo("S", "m", "Counter-Strike: Source", 1, 2, 'l', 0);
  const std::string line = "server\tCSS\tS\t127.0.0.1\t27015\t17\tm\t1/2\tLIN\topen\t3\t14\t8\t\n";
  // Junk and an empty file are named, the good file still decoded, status 1.
  Result r = Run({File("junk.txt", "hello, world\n"), File("empty", ""), File("good", reply),
                  File("short", "\xFF\xFF\xFF\xFF"), File("unknown", "\xFF\xFF\xFF\xFFZ")});
  // Status 1 when any input gives nothing decodable, even though the good file still produces its
  // row.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, line);
  for (const char* name : {"junk.txt: nothing decodable", "empty: nothing decodable", "short: nothing decodable",
                           "unknown: nothing decodable"})
    EXPECT_NE(r.err.find(name), std::string::npos) << name << " in " << r.err;
  // A file that decoded is never named on standard error.
  EXPECT_EQ(r.err.find("good"), std::string::npos) << r.err;

  // "-" reads standard input, as raw bytes or as hex text.
  for (const std::string& input : {reply, HexText(reply)}) {
    // Run opens the file as the child's standard input, and "-" must read it both as raw bytes and
    // as hex text.
    r = Run({"-"}, File("stdin", input));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, line);
  }
  r = Run({"-"}, File("stdin", "not a datagram"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("standard input: nothing decodable"), std::string::npos) << r.err;
}

TEST_F(DecodeTool, EveryOptionOfTheHelpIsInTheManualPage) {
  const Result help = Run({"--help"});
  std::ifstream in(GAVRIX_MAN_DIR "/gavrix-decode.1");
  std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(page.empty());
  // groff writes a minus as \-, so dropping those backslashes lets "\-\-help" match "--help".
  for (size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
  int options = 0;
  for (size_t at = 0; (at = help.out.find('-', at)) != std::string::npos; ++at) {
    // A dash counts only at the very start or after a space, '[' or newline, so the dash inside
    // "gavrix-decode" is skipped.
    if (at > 0 && help.out[at - 1] != ' ' && help.out[at - 1] != '[' && help.out[at - 1] != '\n') continue;
    // The option runs over dashes and lower-case letters, so "[--classic]" gives "--classic"; a
    // lone "-" is shorter than two characters and skipped just below.
    size_t end = help.out.find_first_not_of("-abcdefghijklmnopqrstuvwxyz", at);
    const std::string option = help.out.substr(at, end - at);
    if (option.size() < 2) continue;
    ++options;
    EXPECT_NE(page.find(option), std::string::npos) << option << " is not in man/gavrix-decode.1";
  }
  // At least five options must be found, so a help text this scan no longer parses cannot pass
  // with nothing checked.
  EXPECT_GE(options, 5);
}


// The Country column: the row's address looked up in the database GAVRIX_COUNTRY_DB names.
TEST_F(DecodeTool, PlacesAReplyByItsFromAddress) {
  const std::string db = File("countries.dat", gavrix::test::BuildLegacyCountryDb({{0x51024500u, 24, "GB"}}));
  const std::string info = File("css", SourceInfo("S", "m", "Counter-Strike: Source", 1, 2, 'l', 0));
  struct Case {
    const char* database;  // "": no database
    const char* from;
    const char* country;
  } cases[] = {
      {"db", "81.2.69.160:27015", "GB"},  // public and known
      {"db", "81.2.70.1:27015", ""},      // public, unknown to the database
      {"db", "10.0.0.1:27015", ""},       // private
      {"", "81.2.69.160:27015", ""},      // no database
  };
  for (const Case& c : cases) {
    // The variable is set in this process and reaches the tool through environ; the "" case sets
    // it empty, and it is removed after each run so later tests see none.
    setenv("GAVRIX_COUNTRY_DB", *c.database ? db.c_str() : "", 1);
    Result r = Run({"--from", c.from, info});
    unsetenv("GAVRIX_COUNTRY_DB");
    EXPECT_EQ(r.status, 0) << c.from;
    // The Address column is the --from text before the colon, and the expected country is the
    // row's last field.
    const std::string address = std::string(c.from).substr(0, std::string(c.from).find(':'));
    EXPECT_EQ(r.out, "server\tCSS\tS\t" + address + "\t27015\t17\tm\t1/2\tLIN\topen\t3\t14\t8\t" + c.country + "\n")
        << c.database << ' ' << c.from;
  }
}

}  // namespace
