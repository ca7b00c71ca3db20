/*
 * Formats server rows and pane rows as TAB-separated lines or JSON. Text cells pass through
 * ShownText and then an escaper: AppendEscaped for TSV, or a JSON string escaper. Numeric columns
 * are parsed with DecimalNumber and written as numbers or null. ServerListTsv and ServerListJson
 * walk the list in model order and take details by the same index. Rows beyond the details vector
 * get no panes.
 */
#include "serverlist/row_print.h"

#include <cstdint>
#include <cstdio>

#include "query/catalogue.h"
#include "util/code_page.h"
#include "util/text.h"

namespace gavrix {
namespace {

void AppendHex(std::string& out, const char* format, unsigned value) {
  char esc[16];
  std::snprintf(esc, sizeof esc, format, value);
  out += esc;
}

// Length of the well-formed UTF-8 sequence at text[i] and its code point; 0 when none.
size_t Utf8Sequence(std::string_view text, size_t i, uint32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  // Standard UTF-8 lead ranges. Lead bytes C0, C1 and F5 to FF, and lone continuation bytes, are
  // rejected at once.
  const unsigned char lead = byte(i);
  size_t n;
  uint32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) n = 2, cp = lead & 0x1Fu, min = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3, cp = lead & 0x0Fu, min = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) n = 4, cp = lead & 0x07u, min = 0x10000;
  else return 0;
  // A sequence cut off by the end of the text is rejected.
  if (text.size() - i < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // For example, bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9, with length 2.
    cp = cp << 6 | (byte(i + k) & 0x3Fu);
  }
  // Rejects overlong forms below min, values above U+10FFFF and surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool SteersText(uint32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

void AppendJsonNumber(std::string& out, std::optional<long long> n) {
  out += n ? std::to_string(*n) : std::string("null");
}

void AppendKey(std::string& out, const char* key) {
  out += ", \"";
  out += key;
  out += "\": ";
}

void AppendPaneJson(std::string& out, const char* key, const std::vector<PaneRow>& rows, bool players) {
  AppendKey(out, key);
  out += '[';
  for (size_t r = 0; r < rows.size(); ++r) {
    // The first object gets no leading comma. Each object holds the name and then frags and time,
    // or value.
    out += r ? ", {\"name\": " : "{\"name\": ";
    AppendJsonText(out, rows[r].caption);
    if (players) {
      AppendKey(out, "frags");
      // A frags text that is not a plain integer becomes null. A negative seconds value means
      // unknown time and also becomes null.
      AppendJsonNumber(out, DecimalNumber(rows[r].value));
      AppendKey(out, "time");
      AppendJsonNumber(out, rows[r].seconds >= 0 ? std::optional<long long>(rows[r].seconds) : std::nullopt);
    } else {
      AppendKey(out, "value");
      AppendJsonText(out, rows[r].value);
    }
    out += '}';
  }
  out += ']';
}

void AppendServerJson(std::string& out, const ServerRow& row) {
  out += "{\"game\": ";
  AppendJsonText(out, row.text(kColGame));
  const auto text = [&](const char* key, int column) {
    AppendKey(out, key);
    AppendJsonText(out, row.text(column));
  };
  const auto number = [&](const char* key, std::optional<long long> n) {
    AppendKey(out, key);
    AppendJsonNumber(out, n);
  };
  const std::string& players = row.text(kColPlayers);
  // Splits "12/16" into count "12" and max "16". Without a slash, the whole text is the count and
  // max is empty, which gives null.
  const size_t slash = players.find('/');
  const std::string_view count = std::string_view(players).substr(0, slash);
  const std::string_view max =
      slash == std::string::npos ? std::string_view() : std::string_view(players).substr(slash + 1);
  text("name", kColName);
  text("address", kColAddress);
  number("port", DecimalNumber(row.text(kColPort)));
  number("protocol", DecimalNumber(row.text(kColPT)));
  text("map", kColMap);
  number("players", DecimalNumber(count));
  number("max_players", DecimalNumber(max));
  number("bots", row.bots < 0 ? std::nullopt : std::optional<long long>(row.bots));
  text("os", kColOS);
  AppendKey(out, "access");
  const std::string_view access = AccessWord(row.accessIcon);
  // No access mark gives null. Otherwise the word is quoted without escaping, since AccessWord
  // returns only fixed words.
  out += access.empty() ? std::string("null") : '"' + std::string(access) + '"';
  number("ping", row.ping < 0 ? std::nullopt : std::optional<long long>(row.ping));
  AppendKey(out, "country");
  // The object is left open here; ServerListJson appends the panes and then the closing brace.
  out += row.country.empty() ? std::string("null") : '"' + row.country + '"';
}

}  // namespace

void AppendEscaped(std::string& line, std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80) {
      uint32_t cp = 0;
      const size_t n = Utf8Sequence(utf8, i, cp);
      // A byte that starts no valid sequence is escaped alone, and scanning resumes at the next
      // byte, so one bad byte never swallows the bytes after it.
      if (n == 0) AppendHex(line, "\\x%02X", c);
      else if (SteersText(cp)) AppendHex(line, "\\u%04X", cp);
      else line.append(utf8.substr(i, n));
      i += n ? n : 1;
      continue;
    }
    switch (c) {
      case '\\': line += "\\\\"; break;
      case '\t': line += "\\t"; break;
      case '\r': line += "\\r"; break;
      case '\n': line += "\\n"; break;
      default:
        // Any other byte below 0x20, and DEL, become \xNN. Printable ASCII is copied as is.
        if (c < 0x20 || c == 0x7F) AppendHex(line, "\\x%02X", c);
        else line += static_cast<char>(c);
    }
    ++i;
  }
}

void AppendTsvText(std::string& line, std::string_view text) { AppendEscaped(line, ShownText(text)); }

void AppendJsonText(std::string& out, std::string_view text) {
  out += '"';
  for (char c : ShownText(text)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) AppendHex(out, "\\u%04x", static_cast<unsigned char>(c));
        else out += c;
    }
  }
  out += '"';
}

std::string_view AccessWord(int accessIcon) {
  switch (accessIcon) {
    case icon::kOpen: return "open";
    case icon::kFull: return "full";
    case icon::kPassword: return "password";
    default: return {};
  }
}

std::optional<long long> DecimalNumber(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  // Eighteen digits at most keep v inside long long. For example, "-42" gives -42, while "", "-",
  // "+5" and "4 2" give nullopt.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

std::string ServerColumnsTsv(const ServerRow& row) {
  std::string line;
  for (int c = 0; c < kColumnCount; ++c) {
    if (c) line += '\t';
    // The A column writes the access word rather than the cell text, so an unmarked row leaves
    // that field empty.
    if (c == kColAccess) line += AccessWord(row.accessIcon);
    else AppendTsvText(line, row.text(c));
  }
  return line;
}

std::string ServerLine(const ServerRow& row) {
  // After the columns come the three icon numbers and the country code, which is not escaped.
  return "server\t" + ServerColumnsTsv(row) + '\t' + std::to_string(row.icon) + '\t' + std::to_string(row.osIcon) +
         '\t' + std::to_string(row.accessIcon) + '\t' + row.country;
}

std::string PaneLine(std::string_view kind, const PaneRow& row) {
  std::string line(kind);
  line += '\t';
  AppendTsvText(line, row.caption);
  line += '\t';
  AppendTsvText(line, row.value);
  return line;
}

std::string ServerListTsv(const ServerListModel& servers, const std::vector<ServerDetails>* details) {
  std::string out;
  for (std::string_view name : kColumnNames) {
    out += name;
    out += '\t';
  }
  // Ping and Country close the header after the nine column names, matching each row's last two
  // fields.
  out += "Ping\tCountry\n";
  for (int i = 0; i < servers.size(); ++i) {
    const ServerRow& row = servers.row(i);
    // A negative ping is written as an empty field.
    out += ServerColumnsTsv(row) + '\t' + (row.ping < 0 ? std::string() : std::to_string(row.ping)) + '\t' +
           row.country + '\n';
  }
  if (!details) return out;
  auto pane = [&](const char* header, std::vector<PaneRow> ServerDetails::*rows) {
    out += '\n';
    out += header;
    out += '\n';
    // Details are matched to servers by index, and output stops at whichever of the two is
    // shorter.
    for (int i = 0; i < servers.size() && static_cast<size_t>(i) < details->size(); ++i) {
      std::string prefix;
      AppendTsvText(prefix, servers.row(i).address());
      prefix += '\t';
      AppendTsvText(prefix, servers.row(i).port());
      // PaneLine with an empty kind starts with a TAB, so each line reads address, port, caption
      // and value.
      for (const PaneRow& r : (*details)[static_cast<size_t>(i)].*rows) out += prefix + PaneLine("", r) + '\n';
    }
  };
  pane("Address\tPort\tNickName\tFrags", &ServerDetails::players);
  pane("Address\tPort\tRule\tValue", &ServerDetails::rules);
  return out;
}

std::string ServerListJson(const ServerListModel& servers, const std::vector<ServerDetails>* details) {
  std::string out = "[";
  for (int i = 0; i < servers.size(); ++i) {
    // Each object starts on its own line with one space of indent. An empty list prints "[]".
    out += i ? ",\n " : "\n ";
    AppendServerJson(out, servers.row(i));
    if (details && static_cast<size_t>(i) < details->size()) {
      const ServerDetails& d = (*details)[static_cast<size_t>(i)];
      AppendPaneJson(out, "player_list", d.players, true);
      AppendPaneJson(out, "rules", d.rules, false);
    }
    // Closes the object that AppendServerJson left open, after any panes.
    out += '}';
  }
  out += servers.size() ? "\n]\n" : "]\n";
  return out;
}

}  // namespace gavrix
