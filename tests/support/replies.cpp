// Reply datagram builders for tests.
#include "replies.h"

#include <cstring>

namespace gavrix::test {

namespace {

// Appends the text's bytes and then one NUL, the terminator that ends every string field these
// builders write.
void Str(Datagram& d, const std::string& s) {
  d.insert(d.end(), s.begin(), s.end());
  d.push_back(0);
}

// Every reply built with this starts with four 0xFF bytes and a one-byte type; OldReply writes the
// four bytes without a type.
Datagram Header(uint8_t type) { return {0xFF, 0xFF, 0xFF, 0xFF, type}; }

}  // namespace

// Fields go in the order a Source info reply carries them; the 16-bit app id goes low byte first,
// so the default 240 becomes F0 00, and the trailing VAC byte is always 0.
Datagram Build(const SourceInfo& s) {
  Datagram d = Header('I');
  d.push_back(s.protocol);
  Str(d, s.name);
  Str(d, s.map);
  Str(d, s.dir);
  Str(d, s.game);
  d.push_back(static_cast<uint8_t>(s.appId & 0xFF));
  d.push_back(static_cast<uint8_t>(s.appId >> 8));
  for (uint8_t b : {s.players, s.maxPlayers, s.bots, s.type, s.os, s.password}) d.push_back(b);
  d.push_back(0);  // VAC
  return d;
}

// Unlike the Source form there is no app id and no bots byte; the two mod texts follow only when
// isMod is non-zero.
Datagram Build(const GoldSrcInfo& s) {
  Datagram d = Header('m');
  Str(d, s.addr);
  Str(d, s.name);
  Str(d, s.map);
  Str(d, s.dir);
  Str(d, s.game);
  for (uint8_t b : {s.players, s.maxPlayers, s.protocol, s.type, s.os, s.password, s.isMod}) d.push_back(b);
  if (s.isMod) {
    Str(d, s.modUrl);
    Str(d, s.modDownload);
  }
  return d;
}

// No type byte: the word "infostringresponse" and its NUL come first, and the infostring follows
// with no terminator of its own.
Datagram OldReply(const std::string& infostring) {
  Datagram d = {0xFF, 0xFF, 0xFF, 0xFF};
  Str(d, "infostringresponse");
  d.insert(d.end(), infostring.begin(), infostring.end());
  return d;
}

// The count is a single byte, so it is right only for lists of up to 255 players; each entry's
// index is its position in the list.
Datagram PlayersReply(const std::vector<Player>& players) {
  Datagram d = Header('D');
  d.push_back(static_cast<uint8_t>(players.size()));
  uint8_t index = 0;
  for (const auto& p : players) {
    d.push_back(index++);
    Str(d, p.name);
    // Frags go out as 32-bit two's complement, low byte first: -1 becomes FF FF FF FF.
    auto f = static_cast<uint32_t>(p.frags);
    for (int k = 0; k < 4; ++k) d.push_back(static_cast<uint8_t>(f >> (8 * k)));
    uint32_t t = 0;
    // The float's bit pattern is copied into an integer, then written low byte first like the
    // frags.
    std::memcpy(&t, &p.seconds, sizeof t);
    for (int k = 0; k < 4; ++k) d.push_back(static_cast<uint8_t>(t >> (8 * k)));
  }
  return d;
}

// The count is passed apart from the pairs, so a test can announce more or fewer rules than it
// sends; it is written low byte first.
Datagram RulesReply(uint16_t count, const std::vector<std::pair<std::string, std::string>>& rules) {
  Datagram d = Header('E');
  d.push_back(static_cast<uint8_t>(count & 0xFF));
  d.push_back(static_cast<uint8_t>(count >> 8));
  for (const auto& [name, value] : rules) {
    Str(d, name);
    Str(d, value);
  }
  return d;
}

Datagram Challenge(uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return {0xFF, 0xFF, 0xFF, 0xFF, 'A', a, b, c, d}; }

Datagram ManyRules(int n) {
  std::vector<std::pair<std::string, std::string>> rules;
  for (int i = 0; i < n; ++i) rules.emplace_back("rule" + std::to_string(i), "v" + std::to_string(i));
  // The names and values count up from 0, so n = 2 gives rule0/v0 and rule1/v1.
  return RulesReply(static_cast<uint16_t>(n), rules);
}

Datagram FromText(const std::string& s) { return Datagram(s.begin(), s.end()); }

}  // namespace gavrix::test
