// Valve's text key-values format (the .vdf and .acf files Steam writes): a tree
// of quoted or bare keys holding either a text value or a braced block.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gavrix::steam {

struct KeyValue {
  std::string key;
  std::string value;               // the text of a leaf; empty for a block
  std::vector<KeyValue> children;  // the pairs of a block, in file order
  bool block = false;

  // The first child whose key matches, ignoring ASCII case as Steam does; null when none.
  const KeyValue* find(std::string_view name) const;
  // The value of that child when it is a leaf; empty otherwise.
  std::string text(std::string_view name) const;
  // The block child of that name, or null.
  const KeyValue* blockOf(std::string_view name) const;
};

// Deepest nesting of blocks a file may have; deeper files are refused.
inline constexpr int kMaxKeyValuesDepth = 32;

struct KeyValuesError {
  int line = 0;  // 1-based line where parsing stopped
  std::string what;
};

// Parses a whole file into a block root holding its top-level pairs.
// Quoted texts take the escapes \" \\ \n \t (any other backslash stays as it is);
// bare tokens end at a blank, a quote or a brace; // begins a comment to the
// line's end; a condition such as [$WIN32] after a key or value is skipped and
// the pair kept. A truncated or malformed text, or one nested deeper than
// kMaxKeyValuesDepth, gives nullopt and, when asked, where and why.
std::optional<KeyValue> ParseKeyValues(std::string_view text, KeyValuesError* error = nullptr);

}  // namespace gavrix::steam
