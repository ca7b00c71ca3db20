// Valve's text key-values format: the tree a text gives, the texts it refuses,
// and truncated files.
#include "steam/key_values.h"

#include <gtest/gtest.h>

using namespace gavrix::steam;

namespace {

// A tree as one line: key=value; for a leaf, key{...}; for a block.
std::string Dump(const KeyValue& kv) {
  std::string out;
  for (const KeyValue& c : kv.children) out += c.block ? c.key + "{" + Dump(c) + "};" : c.key + "=" + c.value + ";";
  return out;
}

std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "\"k\" {";
  text += "\"leaf\" \"1\"";
  for (int i = 0; i < depth; ++i) text += "}";
  return text;
}

constexpr const char* kLibraryFolders =
    "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/u/.local/share/Steam\"\n"
    "\t\t\"apps\"\n\t\t{\n\t\t\t\"240\"\t\t\"4\"\n\t\t}\n\t}\n}";

}  // namespace

TEST(KeyValues, TextsGiveTheirTree) {
  struct Case {
    std::string text, tree;
  } cases[] = {
      {"", ""},
      {"// only a comment\n\n", ""},
      {"\"a\" \"b\"", "a=b;"},
      {"a b\nc \"d e\"", "a=b;c=d e;"},
      {"\"\" \"\"", "=;"},
      {"\"x\" { \"y\" { \"z\" \"1\" } \"w\" \"2\" }", "x{y{z=1;};w=2;};"},
      {"\"x\"{\"y\"\"z\"}e{}", "x{y=z;};e{};"},
      {"k \"a\\\"b\\\\c\\nd\\te\"", "k=a\"b\\c\nd\te;"},
      // Other backslashes stay, as in the Windows paths Steam writes.
      {"p \"C:\\Games\\q\"", "p=C:\\Games\\q;"},
      {"k \"two\nlines\"", "k=two\nlines;"},
      {"// head\n\"a\" \"b\" // tail\nc d//e\n", "a=b;c=d;"},
      {"\"a\" \"x // y\"", "a=x // y;"},
      {"\"a\" \"b\" [$WIN32]\n\"c\" [!$X360] { \"d\" \"e\" [$LINUX||$OSX] }", "a=b;c{d=e;};"},
      {"\xEF\xBB\xBF\"a\" \"b\"", "a=b;"},
      {"\"0\" \"a\" \"0\" \"b\"", "0=a;0=b;"},
      {"a\tb\r\nc\fd", "a=b;c=d;"},
  };
  for (const Case& c : cases) {
    KeyValuesError error;
    const std::optional<KeyValue> root = ParseKeyValues(c.text, &error);
    ASSERT_TRUE(root) << c.text << ": line " << error.line << " " << error.what;
    EXPECT_TRUE(root->block);
    EXPECT_EQ(Dump(*root), c.tree) << c.text;
  }
}

TEST(KeyValues, MalformedTextsAreRefusedWithTheirLine) {
  struct Case {
    std::string text;
    int line;
  } cases[] = {
      {"\"a\" \"b", 1},                 // unterminated quote
      {"\"a\"\n{\n\"b\" \"c\"\n", 4},    // missing closing brace
      {"\"a\" \"b\"\n}", 2},            // closing brace without a block
      {"{ \"a\" \"b\" }", 1},            // block without a key
      {"\"a\" \"b\" \"c\"", 1},          // key without a value
      {"\"a\"\n// comment", 2},
      {"\"a\" \"b\" [$WIN32\n\"c\" \"d\"", 1},  // unterminated condition
      {"\"a\" \"b\\\"", 1},              // the escaped quote leaves the text open
      {Nested(kMaxKeyValuesDepth + 1), 1},
  };
  for (const Case& c : cases) {
    KeyValuesError error;
    EXPECT_FALSE(ParseKeyValues(c.text, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_FALSE(error.what.empty()) << c.text;
  }
  // The deepest nesting allowed still parses.
  EXPECT_TRUE(ParseKeyValues(Nested(kMaxKeyValuesDepth)));
}

TEST(KeyValues, EveryTruncationOfAFileIsRefused) {
  const std::string text = kLibraryFolders;
  ASSERT_TRUE(ParseKeyValues(text));
  for (size_t n = 1; n < text.size(); ++n) EXPECT_FALSE(ParseKeyValues(text.substr(0, n))) << n;
}

TEST(KeyValues, LookupsIgnoreCaseAndTellLeavesFromBlocks) {
  const std::optional<KeyValue> root = ParseKeyValues(kLibraryFolders);
  ASSERT_TRUE(root);
  const KeyValue* folders = root->blockOf("LibraryFolders");
  ASSERT_TRUE(folders);
  const KeyValue* first = folders->blockOf("0");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text("PATH"), "/home/u/.local/share/Steam");
  EXPECT_EQ(first->text("apps"), "");       // a block has no text
  EXPECT_EQ(first->blockOf("path"), nullptr);  // a leaf is no block
  EXPECT_EQ(first->find("missing"), nullptr);
  EXPECT_EQ(first->text("missing"), "");
}
