// The quick filter of the server list: which rows the view shows. Rows stay in the list;
// only the view hides them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gavrix {

struct ServerRow;

struct FilterChoices {
  std::string text;  // words, each of which must occur in the name, map, address:port or game code
  bool notFull = false;
  bool notEmpty = false;
  bool noPassword = false;
  int pingUnder = 0;  // milliseconds; 0: off

  // False when every row is shown.
  bool active() const;
  bool operator==(const FilterChoices&) const = default;
};

// Unicode simple case folding of the scripts names come in (Latin, Greek, Cyrillic,
// Armenian, full-width Latin); other characters stay as they are.
char32_t FoldCase(char32_t c);
// UTF-8 text decoded and folded; appended to out. Bytes that are not UTF-8 become U+FFFD.
void AppendFolded(std::string_view utf8, std::u32string& out);

class ServerFilter {
 public:
  void setChoices(const FilterChoices& choices);
  const FilterChoices& choices() const { return choices_; }
  bool active() const { return active_; }

  bool accepts(const ServerRow& row) const;

 private:
  bool matchesWords(const ServerRow& row) const;

  FilterChoices choices_;
  bool active_ = false;
  std::vector<std::u32string> words_;
  mutable std::u32string haystack_;  // reused between rows
  mutable std::string shown_;
};

}  // namespace gavrix
