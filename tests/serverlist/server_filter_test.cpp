// The quick filter's row test: words over name, map, address:port and game code, folded
// case in the scripts names use, and the switches.
#include "serverlist/server_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/catalogue.h"
#include "query/server_list.h"
#include "util/code_page.h"

namespace gavrix {
namespace {

// access holds an icon constant and ping a millisecond value. The -1 ping is passed to setPing as
// is, and the switch cases treat it as no known ping.
struct Server {
  std::string game, name, address, port, map, players;
  int access, ping;
};

// Latin-1 is the shown code page of names that are not UTF-8 unless one is set.
const std::vector<Server> kServers = {
    {"CS1.6", "Dust Fun Server", "127.0.0.1", "27015", "de_dust2", "5/16", icon::kOpen, 30},
    {"CSS", "\xC3\x84RGER Zone", "127.0.0.2", "27016", "cs_office", "16/16", icon::kFull, 80},
    {"TF2", "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB2\xD0\xB5\xD1\x80 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
     "127.0.0.3", "27015", "ctf_2fort", "0/24", icon::kPassword, 150},
    {"HL", "\xCE\x91\xCE\x98\xCE\x97\xCE\x9D\xCE\x91 greek", "127.0.0.4", "27020", "crossfire", "3/8", icon::kPassword, -1},
    {"DODS", "Caf\xE9 server", "127.0.0.5", "27015", "dod_avalanche", "2/32", icon::kOpen, 60},
};

// Builds rows as the decoders do: the game as caption, then eight sub-items in column order. These
// are the name, address, port, a fixed "48", map, players, a fixed "LIN" and an empty last one,
// followed by the access icon and ping.
ServerListModel MakeList() {
  ServerListModel list;
  for (const Server& s : kServers) {
    const int r = list.append(s.game, 0);
    for (const std::string& t : {s.name, s.address, s.port, std::string("48"), s.map, s.players, std::string("LIN"),
                                 std::string()})
      list.appendSub(r, t);
    list.setAccessIcon(r, s.access);
    list.setPing(r, s.ping);
  }
  return list;
}

// Runs one fresh ServerFilter over every row and returns the accepted indices in list order, so
// each expected vector is ascending row numbers.
std::vector<int> Accepted(const ServerListModel& list, const FilterChoices& choices) {
  ServerFilter filter;
  filter.setChoices(choices);
  std::vector<int> rows;
  for (int i = 0; i < list.size(); ++i)
    if (filter.accepts(list.row(i))) rows.push_back(i);
  return rows;
}

FilterChoices Text(std::string text) {
  FilterChoices c;
  c.text = std::move(text);
  return c;
}

TEST(ServerFilter, WordsCaseAndFields) {
  // Set explicitly so the CAFÉ case, whose name byte is not UTF-8, does not rest on the code page
  // an earlier test left.
  SetShownCodePage(CodePage::Latin1);
  const ServerListModel list = MakeList();
  struct Case {
    std::string text;
    std::vector<int> rows;
  };
  // Text splits on whitespace, and each word must occur, case-folded, as a substring of some field
  // of the row. Address and port are matched as the single text "address:port", which is why
  // ":27015" and "0.1:2701" hit. The game code counts as a field, so "css" finds row 1 but not
  // "CS1.6".
  const Case cases[] = {
      {"", {0, 1, 2, 3, 4}},
      {" \t ", {0, 1, 2, 3, 4}},
      {"dust", {0}},
      {"DUST  fun", {0}},
      {"fun office", {}},                      // every word must match the same row
      {"\xC3\xA4rger", {1}},                   // ärger finds ÄRGER
      {"\xD1\x81\xD0\xB5\xD1\x80\xD0\xB2\xD0\xB5\xD1\x80", {2}},  // сервер finds Сервер
      {"\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90", {2}},  // МОСКВА
      {"\xCE\xB1\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xB1", {3}},          // αθηνα
      {"CAF\xC3\x89", {4}},                    // CAFÉ finds a Latin-1 name
      {"server", {0, 4}},
      {"127.0.0.2", {1}},
      {":27015", {0, 2, 4}},
      {"127.0.0.1:27015", {0}},
      {"0.1:2701", {0}},
      {"tf2", {2}},
      {"css", {1}},
      {"2fort", {2}},
      {"server127", {}},                       // no word spans two fields
      {"dust2 office", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Accepted(list, Text(c.text)), c.rows) << c.text;
}

// No code page is set because no text word is used. "not full" drops row 1 (16/16) and "not empty"
// drops row 2 (0/24). With a cap of 60, row 4 at exactly 60 is dropped, so the cap is strict. Row
// 3's -1 fails every nonzero cap.
TEST(ServerFilter, Switches) {
  const ServerListModel list = MakeList();
  // Starts from default choices and lets the lambda turn on only the switches a case names, so
  // each case reads as what it changes.
  auto with = [](auto set) {
    FilterChoices c;
    set(c);
    return c;
  };
  struct Case {
    const char* what;
    FilterChoices choices;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"not full", with([](FilterChoices& c) { c.notFull = true; }), {0, 2, 3, 4}},
      {"not empty", with([](FilterChoices& c) { c.notEmpty = true; }), {0, 1, 3, 4}},
      {"no password", with([](FilterChoices& c) { c.noPassword = true; }), {0, 1, 4}},
      {"ping under 100", with([](FilterChoices& c) { c.pingUnder = 100; }), {0, 1, 4}},
      {"ping under 60", with([](FilterChoices& c) { c.pingUnder = 60; }), {0}},
      {"ping off", with([](FilterChoices& c) { c.pingUnder = 0; }), {0, 1, 2, 3, 4}},
      {"all with a word", with([](FilterChoices& c) {
         c.notFull = c.notEmpty = c.noPassword = true;
         c.pingUnder = 100;
         c.text = "server";
       }),
       {0, 4}},
  };
  // The case name goes into the failure message to tell the rows apart.
  for (const Case& c : cases) EXPECT_EQ(Accepted(list, c.choices), c.rows) << c.what;
}

// A row as the decoders build it, before its sub-items arrive: no player counts, no ping.
TEST(ServerFilter, RowWithoutItsTextsYet) {
  ServerListModel list;
  list.append("CS1.6", 0);
  FilterChoices c;
  c.notFull = true;
  // With no players text yet, the row passes "not full", so an unknown count is not taken as full.
  EXPECT_EQ(Accepted(list, c), std::vector<int>{0});
  c.notEmpty = true;
  // Adding "not empty" drops the same row, so an unknown count is not taken as non-empty either.
  EXPECT_EQ(Accepted(list, c), std::vector<int>{});
  // Before any sub-item arrives, only the caption can match a word.
  EXPECT_EQ(Accepted(list, Text("cs1")), std::vector<int>{0});
  EXPECT_EQ(Accepted(list, Text("dust")), std::vector<int>{});
}

TEST(ServerFilter, FoldCase) {
  // Each pair is a code point and its expected fold. Pairs that map to themselves check that
  // lower-case letters, digits and characters without case are left alone. 0x130 shows that a fold
  // may leave its block for plain ASCII.
  const std::pair<char32_t, char32_t> pairs[] = {
      {U'A', U'a'},       {U'z', U'z'},       {U'1', U'1'},       {0xC4, 0xE4},     {0xD7, 0xD7},
      {0xDF, 0xDF},       {0x100, 0x101},     {0x101, 0x101},     {0x141, 0x142},   {0x178, 0xFF},
      {0x17D, 0x17E},     {0x130, U'i'},      {0x3A3, 0x3C3},     {0x3C2, 0x3C3},   {0x386, 0x3AC},
      {0x416, 0x436},     {0x401, 0x451},     {0x462, 0x463},     {0x531, 0x561},   {0x1EA0, 0x1EA1},
      {0xFF21, 0xFF41},   {0x4E2D, 0x4E2D},
  };
  // Prints the input code point in hex when a pair fails.
  for (const auto& [from, to] : pairs) EXPECT_EQ(FoldCase(from), to) << std::hex << static_cast<uint32_t>(from);
}

// AppendFolded decodes UTF-8 and folds each character. A bad byte or a cut-off sequence yields one
// U+FFFD and decoding resumes at the next byte, so "\xC3(" keeps its "(". A four-byte sequence
// yields one code point above U+FFFF.
TEST(ServerFilter, FoldedTextOfDamagedUtf8) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  const Case cases[] = {
      {"aB", U"ab"},
      {"a\xFF" "b", U"a\uFFFD" "b"},
      {"\xC3", U"\uFFFD"},
      {"\xC3(", U"\uFFFD("},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80X", U"\U0001F600x"},
  };
  for (const Case& c : cases) {
    // A new output per case, since AppendFolded appends.
    std::u32string out;
    AppendFolded(c.in, out);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

}  // namespace
}  // namespace gavrix
