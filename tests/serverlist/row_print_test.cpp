// The tools' row printing: what a server sends can neither steer a terminal nor
// break a line; JSON fields keep their types; the access mark is a word.
#include "serverlist/row_print.h"

#include <gtest/gtest.h>

#include "query/catalogue.h"
#include "util/code_page.h"

using namespace gavrix;

namespace {

// AppendEscaped appends to the string it is given, so each case starts from a new empty string and
// the result holds that case's text alone.
std::string Escaped(std::string_view text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

// Fills all eight sub-items and sets subCount to match. The name carries a raw escape byte, so
// every TSV line built from this row also checks that the name comes out escaped.
ServerRow Row(std::string players, std::string port, int accessIcon) {
  ServerRow row;
  row.caption = "CSS";
  row.sub = {"n\x1B[31m", "10.0.0.1", std::move(port), "17", "de_dust2", std::move(players), "LIN", ""};
  row.subCount = 8;
  row.accessIcon = accessIcon;
  return row;
}

}  // namespace

TEST(RowPrint, EscapesEverythingThatSteersATerminal) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain caf\xC3\xA9 \xE2\x82\xAC", "plain caf\xC3\xA9 \xE2\x82\xAC"},
      {"a\tb\nc\rd\\e", "a\\tb\\nc\\rd\\\\e"},
      {"\x1B[2J\x07", "\\x1B[2J\\x07"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7F", "del\\x7F"},
      {"c1\xC2\x85\xC2\x9B", "c1\\u0085\\u009B"},                                   // NEL, CSI
      {"\xE2\x80\xAE" "abc\xE2\x80\xAA\xE2\x80\xAD", "\\u202Eabc\\u202A\\u202D"},  // overrides, embeddings
      {"\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},                           // isolates
      {"\xE2\x80\xAF\xE2\x81\xAA", "\xE2\x80\xAF\xE2\x81\xAA"},                   // neighbours stay
      {"bad\xFF\xC3", "bad\\xFF\\xC3"},                                           // not UTF-8
      {"\xE0\x80\xAE", "\\xE0\\x80\\xAE"},                                        // overlong
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(c.in), c.out) << c.out;
}

TEST(RowPrint, TsvRowsAreOneLineOfTheRightFieldsWithTheAccessWord) {
  // The shown code page is a global setting, so it is set here to keep the result independent of
  // whatever an earlier test left.
  SetShownCodePage(CodePage::Windows1252);
  const struct {
    int icon;
    const char* word;
  } marks[] = {{icon::kOpen, "open"}, {icon::kFull, "full"}, {icon::kPassword, "password"}, {-1, ""}};
  // The -1 entry shows that an icon with no access meaning gives an empty word, not an error.
  for (const auto& m : marks) {
    EXPECT_EQ(AccessWord(m.icon), m.word);
    // The line holds the caption, the first seven sub-items and then the access word. The empty
    // eighth sub-item is not printed, and every field is joined by a single tab with no trailing
    // newline.
    EXPECT_EQ(ServerColumnsTsv(Row("3/24", "27015", m.icon)),
              std::string("CSS\tn\\x1B[31m\t10.0.0.1\t27015\t17\tde_dust2\t3/24\tLIN\t") + m.word);
  }
}

// Texts that parse as numbers become JSON numbers and texts that do not become null. "3/24" splits
// into players and max_players, and fields that were never set print as null.
TEST(RowPrint, JsonFieldsAreTyped) {
  SetShownCodePage(CodePage::Windows1252);
  ServerListModel list;
  const int row = list.append("CSS", 3);
  for (const char* sub : {"n\x1B", "10.0.0.1", "27015", "17", "de_dust2", "3/24", "LIN", ""}) list.appendSub(row, sub);
  list.setAccessIcon(row, icon::kPassword);
  list.setBots(row, 2);
  list.setPing(row, 12);
  // No access icon, bots or ping is set on this row, and "abc", "" and "?/" do not parse, so
  // access, bots, ping, port, protocol and both player counts come out null.
  const int bare = list.append("1.5", 0);  // an old reply's texts that are no numbers
  for (const char* sub : {"x", "10.0.0.2", "abc", "", "m", "?/", "WIN", ""}) list.appendSub(bare, sub);
  // One details entry per row. The first has two players and one rule, and the second is empty,
  // giving [] for both lists. The expected time is the 75 and not the text "0:01:15", while -1 and
  // "?" give null time and frags.
  const std::vector<ServerDetails> details = {{{{"p\"1", "-4", "0:01:15", 75}, {"p2", "?", "", -1}}, {{"sv_tags", "a\tb", "", -1}}}, {}};
  EXPECT_EQ(ServerListJson(list, &details),
            "[\n {\"game\": \"CSS\", \"name\": \"n\\u001b\", \"address\": \"10.0.0.1\", \"port\": 27015, "
            "\"protocol\": 17, \"map\": \"de_dust2\", \"players\": 3, \"max_players\": 24, \"bots\": 2, "
            "\"os\": \"LIN\", \"access\": \"password\", \"ping\": 12, \"country\": null, "
            "\"player_list\": [{\"name\": \"p\\\"1\", \"frags\": -4, \"time\": 75}, "
            "{\"name\": \"p2\", \"frags\": null, \"time\": null}], "
            "\"rules\": [{\"name\": \"sv_tags\", \"value\": \"a\\tb\"}]},\n"
            " {\"game\": \"1.5\", \"name\": \"x\", \"address\": \"10.0.0.2\", \"port\": null, \"protocol\": null, "
            "\"map\": \"m\", \"players\": null, \"max_players\": null, \"bots\": null, \"os\": \"WIN\", "
            "\"access\": null, \"ping\": null, \"country\": null, \"player_list\": [], \"rules\": []}\n]\n");
  // An empty list with no details prints just an empty array and a newline.
  EXPECT_EQ(ServerListJson(ServerListModel(), nullptr), "[]\n");
}
