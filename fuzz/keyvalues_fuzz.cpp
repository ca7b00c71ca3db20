// libFuzzer target: arbitrary text through the key-values reader and every
// reading of Steam's files built on it (library folders, app manifests, the
// server browser's lists). A text that parses must print back to the same tree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "steam/key_values.h"
#include "steam/steam_favourites.h"
#include "steam/steam_files.h"

namespace {

using namespace gavrix::steam;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Wraps the text in double quotes and puts a backslash before each quote or backslash; every other
// byte, newlines included, is copied unchanged. For example, a"b\c becomes "a\"b\\c".
void Quote(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

// Writes only the children of the block, each as a quoted key followed by either a braced block on
// the next lines or a quoted value, so the root's own key and value never appear in the printed
// text.
void Print(std::string& out, const KeyValue& block) {
  for (const KeyValue& c : block.children) {
    Quote(out, c.key);
    out += ' ';
    if (c.block) {
      out += "{\n";
      Print(out, c);
      out += "}\n";
    } else {
      Quote(out, c.value);
      out += '\n';
    }
  }
}

// Trees match only if keys, values, block flags and child counts are equal at every level, with
// children compared in order, so a reordering counts as a difference.
bool SameTree(const KeyValue& a, const KeyValue& b) {
  if (a.key != b.key || a.value != b.value || a.block != b.block || a.children.size() != b.children.size())
    return false;
  for (size_t i = 0; i < a.children.size(); ++i)
    if (!SameTree(a.children[i], b.children[i])) return false;
  return true;
}

// Counts block levels below kv, and plain values add nothing. A root holding block a, which holds
// block b, gives 2; a root with only plain values gives 0.
int Depth(const KeyValue& kv) {
  int deepest = 0;
  for (const KeyValue& c : kv.children)
    if (c.block) deepest = std::max(deepest, 1 + Depth(c));
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  KeyValuesError error;
  // A parsed text must stay within kMaxKeyValuesDepth and must read back to the same tree after
  // printing, while a refused text must report a line of at least 1 and a reason.
  if (const std::optional<KeyValue> root = ParseKeyValues(text, &error)) {
    if (Depth(*root) > kMaxKeyValuesDepth) Fail("nesting deeper than allowed");
    std::string printed;
    Print(printed, *root);
    const std::optional<KeyValue> again = ParseKeyValues(printed);
    if (!again || !SameTree(*root, *again)) Fail("printed tree reads back differently");
  } else if (error.line < 1 || error.what.empty()) {
    Fail("a refusal without its line and reason");
  }
  (void)LibraryPaths(text);
  (void)FullyInstalled(text);
  (void)ManifestAppId(text);
  // Both lists are read from the same text, and every target built from them is checked by host
  // and port alone, with the remaining fields empty or zero.
  for (ServerList list : {ServerList::Favorites, ServerList::History}) {
    const std::vector<SteamServer> servers = ServerEntries(text, list);
    for (const gavrix::Favourite& target : ServerTargets(servers))
      if (!IsImportable({target.host, target.port, "", 0, 0})) Fail("a target the import would refuse");
  }
  return 0;
}
