// gavrix-decode: feeds datagram files through the reply dispatcher and prints
// the server list and the two panes as the window would show them.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/country_db.h"
#include "query/dispatcher.h"
#include "query/server_list.h"
#include "query/pane.h"
#include "serverlist/row_print.h"
#include "util/code_page.h"
#include "util/text.h"
#include "gavrix/version.h"

namespace {

using gavrix::Bytes;
using gavrix::GameFlag;

// Printed to stdout for --help or -h, which then end the run with status 0.
constexpr const char* kUsage =
    "usage: gavrix-decode [--classic] [--code-page N] [--from ADDR:PORT] FILE\n"
    "                     [[--from ADDR:PORT] FILE ...]\n"
    "\n"
    "Feeds each FILE, one reply datagram, through the reply decoders in the order\n"
    "given, as if it had come from the last --from before it (default\n"
    "127.0.0.1:27015), then prints what the window would show, one TAB-separated\n"
    "line per row:\n"
    "  server  Game Name Address Port PT Map Players OS A  row-icon os-icon access-icon\n"
    "          Country\n"
    "  player  NickName Frags\n"
    "  rule    Rule Value\n"
    "An icon of -1 means none. Country is the two-letter code of the row's address\n"
    "(a Source reply's is its --from address) from the system's country database,\n"
    "or the one GAVRIX_COUNTRY_DB names; empty when unknown. A FILE holding only hex digits and white space is\n"
    "read as hex text, any other FILE as raw bytes; a FILE of - is standard input.\n"
    "Backslash, TAB, CR and LF in a text are written as \\\\, \\t, \\r and \\n; other\n"
    "control characters as \\xNN and bidirectional overrides as \\uNNNN. Errors the\n"
    "window would show in its error box go to stderr. Nothing is ever sent.\n"
    "\n"
    "The decoders run as for today's servers (ModernServers on): each ADDR:PORT\n"
    "counts as asked for its info, split replies are joined, texts that are not\n"
    "UTF-8 are shown in code page N (1250, 1251 or 1252, the default). --classic\n"
    "decodes with ModernServers off.\n"
    "\n"
    "  --version   print the version and end\n"
    "\n"
    "Exit status: 0; 1 when a FILE held nothing decodable (named on stderr; the\n"
    "others are still decoded); 2 for a bad argument or a file that cannot be read.\n";

// The address is kept as the text that was given, and the port as a number.
struct Source {
  std::string address;
  uint16_t port;
};

// Each FILE keeps its path for messages and the source that was in force when it was named.
struct Datagram {
  Source from;
  std::vector<uint8_t> bytes;
  std::string path;
};

// "a.b.c.d:port" with four decimal octets and a decimal port.
std::optional<Source> ParseSource(std::string_view text) {
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view addr = text.substr(0, colon), port = text.substr(colon + 1);
  // Accepts one to five decimal digits, so the value is at most 99999 and cannot overflow an
  // unsigned. A value above `max` is rejected.
  auto number = [](std::string_view s, unsigned max) -> std::optional<unsigned> {
    if (s.empty() || s.size() > 5) return std::nullopt;
    unsigned v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > max) return std::nullopt;
    return v;
  };
  // Every dot-separated part must be one to three digits and no more than 255. "1.2.3" fails with
  // three octets, "1..2.3" fails on its empty part, and "1.2.3.4.5" fails with five.
  int octets = 0;
  for (size_t start = 0;;) {
    size_t dot = addr.find('.', start);
    std::string_view part = addr.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.size() > 3 || !number(part, 255)) return std::nullopt;
    ++octets;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  auto p = number(port, 65535);
  if (octets != 4 || !p) return std::nullopt;
  return Source{std::string(addr), static_cast<uint16_t>(*p)};
}

// Gives -1 for any character that is not a hex digit, which IsHexText and the decoding loop use to
// tell digits from everything else.
int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only hex digits and white space are allowed. An empty file therefore counts as hex text and
// decodes to no bytes, and main later reports it as nothing decodable.
bool IsHexText(const std::string& content) {
  for (unsigned char c : content)
    if (HexValue(c) < 0 && !std::isspace(c)) return false;
  return true;
}

// A file's name in messages, escaped; "-" is standard input.
std::string Named(const std::string& path) {
  // Paths are escaped with the same rules as the printed texts, so control characters in a file
  // name cannot break the message lines.
  if (path == "-") return "standard input";
  std::string name;
  gavrix::AppendEscaped(name, path);
  return name;
}

// Whether bytes can be a reply the decoders take: a single datagram of a type
// they decode, or a fragment of a split one.
bool IsReplyDatagram(const std::vector<uint8_t>& b) {
  // A datagram needs at least five bytes, with bytes 1 to 3 all 0xFF. A 0xFE first byte is then
  // accepted whatever byte 4 holds.
  if (b.size() < 5 || b[1] != 0xFF || b[2] != 0xFF || b[3] != 0xFF) return false;
  if (b[0] == 0xFE) return true;
  // std::strchr also finds a zero byte at the string's terminator, so the explicit `b[4] != 0`
  // keeps 0 out of the accepted set.
  return b[0] == 0xFF && std::strchr("ADEIim", b[4]) != nullptr && b[4] != 0;
}

// Reads one datagram file; false with a message in error when it cannot be used.
bool ReadDatagram(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  const bool standardInput = path == "-";
  // "-" reads standard input, which is never closed here.
  std::FILE* f = standardInput ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot read " + Named(path) + ": " + std::strerror(errno);
    return false;
  }
  std::string content;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) content.append(chunk, n);
  bool failed = std::ferror(f);
  // errno is saved before fclose, which could change it, so the message names the read error.
  int code = errno;
  if (!standardInput) std::fclose(f);
  if (failed) {
    error = "cannot read " + Named(path) + ": " + std::strerror(code);
    return false;
  }
  // Content that is not hex text is used byte for byte.
  if (!IsHexText(content)) {
    out.assign(content.begin(), content.end());
    return true;
  }
  out.clear();
  // `high` holds the first digit of a pair until its partner arrives. Separators may fall inside a
  // pair: "f f" gives 0xFF, and "4a 0" gives 0x4A, then fails with an odd digit count.
  int high = -1;
  for (unsigned char c : content) {
    int v = HexValue(c);
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high << 4 | v));
      high = -1;
    }
  }
  if (high >= 0) {
    error = Named(path) + ": odd number of hex digits";
    return false;
  }
  return true;
}

// Prints every server row first, then every player row, then every rule row, each through the
// shared line formatters.
void PrintModels(const gavrix::ServerListModel& servers, const gavrix::PaneModel& players,
                 const gavrix::PaneModel& rules) {
  for (int i = 0; i < servers.size(); ++i) std::cout << gavrix::ServerLine(servers.row(i)) << '\n';
  for (int i = 0; i < players.size(); ++i) std::cout << gavrix::PaneLine("player", players.row(i)) << '\n';
  for (int i = 0; i < rules.size(); ++i) std::cout << gavrix::PaneLine("rule", rules.row(i)) << '\n';
}

struct Arguments {
  std::vector<Datagram> datagrams;
  bool classic = false;
  gavrix::CodePage codePage = gavrix::kDefaultCodePage;
};

// Reads the arguments and their files; an exit status when the run ends here.
std::optional<int> ParseArguments(int argc, char** argv, Arguments& a) {
  // Each FILE takes the last --from before it, so a --from placed after every FILE changes
  // nothing.
  Source from{"127.0.0.1", 27015};
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "gavrix-decode " << gavrix::kGavrixVersion << '\n';
      return 0;
    }
    if (arg == "--classic") {
      a.classic = true;
      continue;
    }
    if (arg == "--code-page") {
      auto n = i + 1 < argc ? gavrix::TryStrToInt(argv[i + 1]) : std::nullopt;
      // N is accepted only when OfferedCodePage maps it to itself. Any number the mapping changes
      // is refused with status 2.
      if (!n || gavrix::OfferedCodePage(*n) != static_cast<gavrix::CodePage>(*n)) {
        std::cerr << "gavrix-decode: --code-page needs 1250, 1251 or 1252\n";
        return 2;
      }
      a.codePage = gavrix::OfferedCodePage(*n);
      ++i;
      continue;
    }
    if (arg == "--from") {
      if (i + 1 >= argc) {
        std::cerr << "gavrix-decode: --from needs ADDR:PORT\n";
        return 2;
      }
      auto s = ParseSource(argv[++i]);
      if (!s) {
        std::cerr << "gavrix-decode: not an IPv4 ADDR:PORT: " << Named(argv[i]) << '\n';
        return 2;
      }
      from = *s;
      continue;
    }
    // A lone "-" is a FILE meaning standard input. Anything longer that starts with a dash, "--"
    // included, is an unknown option.
    if (arg.size() > 1 && arg[0] == '-') {
      std::cerr << "gavrix-decode: unknown option " << Named(std::string(arg)) << "; see gavrix-decode --help\n";
      return 2;
    }
    Datagram d{from, {}, std::string(arg)};
    std::string error;
    // A file that cannot be read ends the run with status 2 before anything is decoded, even if
    // earlier files were fine.
    if (!ReadDatagram(d.path, d.bytes, error)) {
      std::cerr << "gavrix-decode: " << error << '\n';
      return 2;
    }
    a.datagrams.push_back(std::move(d));
  }
  if (a.datagrams.empty()) {
    std::cerr << "gavrix-decode: no FILE given; see gavrix-decode --help\n";
    return 2;
  }
  // No value means that parsing succeeded and main goes on to decode.
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  if (auto code = ParseArguments(argc, argv, a)) return *code;

  gavrix::ServerListModel servers;
  const gavrix::CountryDatabase countries = gavrix::OpenSystemCountryDatabase();
  // The lookup holds `countries` by reference, and `countries` lives until main returns.
  servers.setCountryLookup([&countries](std::string_view address) { return countries.lookup(address); });
  gavrix::PaneModel players, rules;
  gavrix::OfflineEvents events;
  gavrix::ReplyDispatcher dispatcher(servers, players, rules, events);
  dispatcher.setOptions({.modernServers = !a.classic});
  // --classic always shows texts in Latin1 and ignores any --code-page given.
  gavrix::SetShownCodePage(a.classic ? gavrix::CodePage::Latin1 : a.codePage);
  // As if the program had asked each source for its info (nothing is sent).
  for (const Datagram& d : a.datagrams)
    if (!dispatcher.queryLog().lastInfoSent(d.from.address, d.from.port))
      dispatcher.queryLog().noteSent(d.from.address, d.from.port, dispatcher.queries().sourceInfo());
  // Becomes 1 when any FILE is not a reply datagram. The remaining files are still fed.
  int status = 0;
  for (const Datagram& d : a.datagrams) {
    if (!IsReplyDatagram(d.bytes)) {
      std::cerr << "gavrix-decode: " << Named(d.path) << ": nothing decodable (not a reply datagram)\n";
      status = 1;
      continue;
    }
    try {
      // Datagrams are fed in command-line order, so a datagram can join with those fed before it.
      dispatcher.UDPDataReceived(d.bytes.data(), d.bytes.size(), d.from.address, d.from.port);
    } catch (const gavrix::ConvertError& e) {
      // What the window's error box would show; the next datagram goes on.
      std::string message;
      // The error text is escaped and ends with a full stop. Decoding then goes on with the next
      // datagram, and the exit status is unchanged.
      gavrix::AppendEscaped(message, e.what());
      std::cerr << message << ".\n";
    }
  }
  // The models are printed once, after every datagram has been fed, so joined replies appear in
  // their final form.
  PrintModels(servers, players, rules);
  return status;
}
