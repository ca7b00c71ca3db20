// The quick filter: folded word search over a row's texts and the switches.
#include "serverlist/server_filter.h"

#include "query/catalogue.h"
#include "query/server_list.h"
#include "util/code_page.h"
#include "util/text.h"

namespace gavrix {

namespace {

// Only the six ASCII whitespace bytes count as separators. Non-ASCII spaces stay inside words.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Players and maximum from the Players column's "p/m"; -1 for a part that is no number.
std::pair<int, int> PlayerCounts(const std::string& text) {
  // "12/16" gives {12, 16}, "x/16" gives {-1, 16}, and text without a slash gives {-1, -1}.
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return {-1, -1};
  const std::optional<int32_t> players = TryStrToInt(std::string_view(text).substr(0, slash));
  const std::optional<int32_t> max = TryStrToInt(std::string_view(text).substr(slash + 1));
  return {players.value_or(-1), max.value_or(-1)};
}

// Pairs of upper and lower case letters at even and odd code points.
bool InPairs(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last && (c - first) % 2 == 0; }

}  // namespace

bool FilterChoices::active() const {
  // Text made only of whitespace does not make the filter active.
  for (char c : text)
    if (!IsSpace(c)) return true;
  return notFull || notEmpty || noPassword || pingUnder > 0;
}

// Maps an upper-case code point to its lower-case form, either by a fixed offset over a range or
// by +1 for alternating pairs. For example, 'Q' becomes 'q', and InPairs maps 0x104 to 0x105 while
// 0x105 is left unchanged. Code points outside every listed range are returned as they are.
char32_t FoldCase(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (InPairs(c, 0x100, 0x12E) || InPairs(c, 0x132, 0x136) || InPairs(c, 0x14A, 0x176)) return c + 1;
  if (InPairs(c, 0x139, 0x147) || InPairs(c, 0x179, 0x17D)) return c + 1;
  if (c == 0x130) return 'i';
  if (c == 0x178) return 0xFF;
  if (c == 0x17F) return 's';
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c == 0x3C2) return 0x3C3;  // final sigma
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (InPairs(c, 0x460, 0x480) || InPairs(c, 0x48A, 0x4BE) || InPairs(c, 0x4D0, 0x52E)) return c + 1;
  if (InPairs(c, 0x4C1, 0x4CD)) return c + 1;
  if (c == 0x4C0) return 0x4CF;
  if (c >= 0x531 && c <= 0x556) return c + 48;
  if (InPairs(c, 0x1E00, 0x1E94) || InPairs(c, 0x1EA0, 0x1EFE)) return c + 1;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
  return c;
}

void AppendFolded(std::string_view utf8, std::u32string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* end = p + utf8.size();
  while (p < end) {
    const unsigned char b = *p;
    // extra is the number of continuation bytes the lead byte announces. A lone continuation byte
    // or an invalid lead gives -1.
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // An invalid lead, or a sequence running past the end, gives one U+FFFD and advances a single
    // byte.
    if (extra < 0 || end - p <= extra) {
      out += U'\uFFFD';
      ++p;
      continue;
    }
    // The lead mask is 0x1F, 0x0F or 0x07 for one, two or three continuation bytes.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int i = 1; i <= extra; ++i) {
      ok = ok && (p[i] & 0xC0) == 0x80;
      c = (c << 6) | (p[i] & 0x3F);
    }
    if (!ok) {
      out += U'\uFFFD';
      ++p;
      continue;
    }
    // Each decoded code point is case-folded before it is appended, so words and haystack compare
    // folded against folded.
    out += FoldCase(c);
    p += extra + 1;
  }
}

void ServerFilter::setChoices(const FilterChoices& choices) {
  choices_ = choices;
  active_ = choices.active();
  words_.clear();
  const std::string& text = choices.text;
  // Splits the text at whitespace and folds each word. For example, "Dust  2" gives the two words
  // "dust" and "2".
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    size_t j = i;
    while (j < text.size() && !IsSpace(text[j])) ++j;
    if (j > i) {
      words_.emplace_back();
      AppendFolded(std::string_view(text).substr(i, j - i), words_.back());
    }
    i = j;
  }
}

bool ServerFilter::matchesWords(const ServerRow& row) const {
  // haystack_ and shown_ are members reused on every call and hold only the current row's text.
  haystack_.clear();
  auto add = [this](const std::string& field) {
    bool ascii = true;
    for (char c : field) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
      // Most names: fold bytes directly, without decoding.
      for (char c : field) haystack_.push_back(static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    } else if (IsValidUtf8(field)) {
      AppendFolded(field, haystack_);
    } else {
      // Invalid UTF-8 is first turned into the text the window shows, so the search matches what
      // the user sees.
      shown_ = ShownText(field);
      AppendFolded(shown_, haystack_);
    }
  };
  // Fields are kept apart by a character no word holds, so a word never spans two.
  add(row.text(kColName));
  haystack_ += U'\0';
  add(row.text(kColMap));
  haystack_ += U'\0';
  add(row.address());
  // Address and port are joined by ':' so a word such as "host:port" can match across both fields.
  haystack_ += U':';
  add(row.port());
  haystack_ += U'\0';
  add(row.caption);
  // Every word must occur somewhere in the haystack; a single missing word rejects the row.
  for (const std::u32string& word : words_)
    if (haystack_.find(word) == std::u32string::npos) return false;
  return true;
}

bool ServerFilter::accepts(const ServerRow& row) const {
  // An inactive filter accepts every row without parsing anything.
  if (!active_) return true;
  if (choices_.notFull || choices_.notEmpty) {
    const auto [players, max] = PlayerCounts(row.text(kColPlayers));
    // A row counts as full when it carries the full mark or its count reaches a positive maximum.
    // "16/16" is full, while "3/0" and unparsed counts are not.
    const bool full = row.accessIcon == icon::kFull || (players >= 0 && max > 0 && players >= max);
    if (choices_.notFull && full) return false;
    // An unparsed player count (-1) counts as empty here, so such rows are hidden too.
    if (choices_.notEmpty && players <= 0) return false;
  }
  if (choices_.noPassword && row.accessIcon == icon::kPassword) return false;
  // With a cap of 100, ping 99 passes while pings 100 and -1 (no reply) are dropped.
  if (choices_.pingUnder > 0 && (row.ping < 0 || row.ping >= choices_.pingUnder)) return false;
  // With switches only and no words, no text is matched.
  return words_.empty() || matchesWords(row);
}

}  // namespace gavrix
