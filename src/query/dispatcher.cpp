// Reply dispatch, the info decoders' row building, players and rules panes,
// the challenge answer and the reassembly of split rules replies.
#include "query/dispatcher.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "util/text.h"

namespace gavrix {

namespace {

constexpr size_t kRulesReplyOffset = 9;      // a rules reply lies in the buffer from here
constexpr size_t kFirstFragmentSize = 1400;  // a split fragment of this size is the first one

char OsLetter(char c) { return UpperAscii(c); }

}  // namespace

int BinaryAccessMark(uint8_t password, uint8_t players, uint8_t maxPlayers) {
  // Open only with no password and a free slot; password 0 with 16 of 16 players is full, and any
  // password value other than 0 or 1 also reads as full.
  if (password == 0 && players < maxPlayers) return icon::kOpen;
  if (password == 1) return icon::kPassword;
  return icon::kFull;
}

int OldAccessMark(std::string_view password, std::string_view players, std::string_view max) {
  // The counts are compared as text: "8" against "8" is full, but "08" against "8" reads as open;
  // a password other than "0" or "1" gives no mark.
  if (password == "0") return players != max ? icon::kOpen : icon::kFull;
  if (password == "1") return icon::kPassword;
  return -1;
}

ReplyDispatcher::ReplyDispatcher(ServerListModel& servers, PaneModel& players, PaneModel& rules,
                                 ReplyEvents& events, QueryLog::Now now)
    : servers_(servers), players_(players), rules_(rules), events_(events), log_(std::move(now)) {}

void ReplyDispatcher::UDPDataReceived(const uint8_t* data, size_t count, const std::string& address,
                                      uint16_t port) {
  // The whole datagram is copied before assign can cut it, so the modern path sees every byte.
  const Bytes whole(data, count);
  // Datagrams past the buffer's 1500 bytes are cut to their first 1500.
  count = reply_.assign(data, count);
  // Byte 0 is not tested here: FF marks a single reply and FE a fragment, which the default case
  // handles.
  if (reply_.at(1) != 0xFF || reply_.at(2) != 0xFF || reply_.at(3) != 0xFF) return;
  // Four bytes or fewer leave no type byte.
  if (count <= 4) return;
  // A false from the modern path (info replies, unknown types) drops through to the classic
  // switch.
  if (options_.modernServers && receiveModern(whole, address, port)) return;
  switch (reply_.at(4)) {
    case 'A':
      SendQuery(address, port);
      break;
    case 'D':
      AddPlayers(count);
      break;
    case 'E':
      // A single rules reply is stored at offset 9, the place where a joined split reply's payload
      // also begins, so AddRules reads both from the same offset.
      rulesBuf_.write(kRulesReplyOffset, reply_.data(), count);
      rules_.clear();
      AddRules();
      break;
    case 'I':
      AddCSS(address, port);
      break;
    case 'i':
      AddOldReply(address, port);
      break;
    case 'm':
      AddHL1(address, port);
      break;
    default:
      // Unknown types are ignored unless byte 0 marks a fragment.
      if (reply_.at(0) != 0xFE) return;
      // Split rules reply: a 1400-byte first fragment waits for the last one.
      rules_.clear();
      // Only two-fragment replies are joined: the 1400-byte first one is stored whole, split
      // header included, so its payload starts at 9; any other size is taken as the last one, its
      // 9-byte header skipped, and its payload appended at 1400.
      if (count == kFirstFragmentSize) {
        rulesBuf_.write(0, reply_.data(), count);
        return;
      }
      // A last fragment of 9 bytes or fewer adds nothing, but AddRules still runs on what the
      // buffer holds.
      if (count > kRulesReplyOffset)
        rulesBuf_.write(kFirstFragmentSize, reply_.data() + kRulesReplyOffset, count - kRulesReplyOffset);
      AddRules();
      break;
  }
}

bool ReplyDispatcher::receiveModern(Bytes datagram, const std::string& address, uint16_t port) {
  // Byte 0 FE is a fragment whatever follows: a request id may begin with any letter.
  if (datagram[0] == 0xFE) {
    // add gives nothing until the set is complete, and nothing for a duplicate or broken set; true
    // is returned in both cases so the classic switch never sees the fragment.
    auto joined = fragments_.add(address, port, datagram, log_.now());
    if (!joined) return true;
    const Bytes reply(*joined);
    // Joined replies of other types are dropped.
    if (reply.size() > 4 && reply[4] == 'D') AddPlayers(reply);
    if (reply.size() > 4 && reply[4] == 'E') AddRules(reply);
    return true;
  }
  // The count > 4 check in UDPDataReceived guarantees byte 4 exists.
  switch (datagram[4]) {
    case 'A':
      answerChallenge(address, port);
      return true;
    case 'D':
      AddPlayers(datagram);
      return true;
    case 'E':
      AddRules(datagram);
      return true;
    default:
      return false;  // info replies take the classic path, which asks the options itself
  }
}

void ReplyDispatcher::answerChallenge(const std::string& address, uint16_t port) {
  const std::array<uint8_t, 4> challenge{reply_.at(5), reply_.at(6), reply_.at(7), reply_.at(8)};
  // The query log decides what the challenge answers: the info query, the players and rules
  // selection, or nothing.
  switch (log_.challenge(address, port, challenge)) {
    case QueryLog::Challenged::Info: {
      // The info query again, with the challenge after it. The selection's
      // challenge slot stays as it is.
      std::array<uint8_t, 29> query{};
      const Bytes info = queries_.sourceInfo();
      std::copy(info.begin(), info.end(), query.begin());
      std::copy(challenge.begin(), challenge.end(), query.begin() + static_cast<std::ptrdiff_t>(info.size()));
      if (!events_.send(address, port, query)) events_.networkError();
      break;
    }
    case QueryLog::Challenged::Selection:
      SendQuery(address, port);
      break;
    case QueryLog::Challenged::Nothing:
      break;
  }
}

void ReplyDispatcher::SendQuery(const std::string& address, uint16_t port) {
  // The challenge is stored in queries_ so both queries carry it; if the players send fails, the
  // rules query is not sent and networkError runs once.
  queries_.setChallenge(reply_.at(5), reply_.at(6), reply_.at(7), reply_.at(8));
  if (!events_.send(address, port, queries_.sourcePlayers(9)) ||
      !events_.send(address, port, queries_.sourceRules(9)))
    events_.networkError();
}

bool ReplyDispatcher::listed(const std::string& address, uint16_t port) {
  // mayHaveAddress is a quick test; false means no row has the address.
  if (!servers_.mayHaveAddress(address)) return false;
  for (int i = 0; i < servers_.size(); ++i) {
    const ServerRow& r = servers_.row(i);
    // The port column holds text, so it is converted before comparing.
    if (r.address() == address && StrToInt(r.port()) == port) return true;
  }
  return false;
}

void ReplyDispatcher::replaceOlder(const std::string& address, const uint16_t* port) {
  if (!servers_.mayHaveAddress(address)) return;
  // The last row is skipped because callers have just appended the new row there; only the first
  // match goes, and the new row stays last at size() - 1.
  for (int i = 0; i + 1 < servers_.size(); ++i) {
    const ServerRow& r = servers_.row(i);
    if (r.address() != address) continue;
    if (port && StrToInt(r.port()) != *port) continue;
    servers_.remove(i);
    return;
  }
}

void ReplyDispatcher::completeRow(int row, std::string name, const std::string& address, uint16_t from,
                                  std::string port,
                                  std::string protocol, std::string map, const std::string& players,
                                  const std::string& max, char os, int accessIcon) {
  servers_.appendSub(row, std::move(name));
  servers_.appendSub(row, address);
  servers_.appendSub(row, std::move(port));
  servers_.appendSub(row, std::move(protocol));
  servers_.appendSub(row, std::move(map));
  servers_.appendSub(row, players + "/" + max);
  // Any letter other than W or w, the '\0' of an empty OS field included, shows as Linux.
  bool windows = OsLetter(os) == 'W';
  servers_.setOsIcon(row, windows ? icon::kWindows : icon::kLinux);
  servers_.appendSub(row, windows ? "WIN" : "LIN");
  servers_.appendSub(row, std::string());
  servers_.setAccessIcon(row, accessIcon);
  // The window hears of the row only after every sub-item and icon is set.
  events_.rowCompleted(row, address, from, players);
}

void ReplyDispatcher::AddHL1(const std::string& address, uint16_t port) {
  THL1info i = DecodeHL1(reply_);
  auto game = ClassifyGoldSrc(i.Game, i.Protocol);
  // Unclassified games and games hidden by the filter are dropped before any row is added.
  if (!game || !events_.gameShown(game->flag)) return;
  // One row for a server that answers one info query with both kinds of info reply.
  if (options_.modernServers && !log_.firstInfoReply(address, port)) return;
  servers_.append(std::string(game->code), game->icon);
  replaceOlder(address, &port);
  int row = servers_.size() - 1;
  // The port column comes from the address text inside the reply, while from is the datagram's
  // source port; the two can differ.
  completeRow(row, std::move(i.Name), address, port, GetField(':', i.Addr, 2), std::to_string(i.Protocol),
              std::move(i.Map), std::to_string(i.Players), std::to_string(i.MaxPlayers), static_cast<char>(i.OS),
              BinaryAccessMark(i.Password, i.Players, i.MaxPlayers));
}

void ReplyDispatcher::AddCSS(const std::string& address, uint16_t port) {
  TCSSinfo i = DecodeCSS(reply_);
  // Unlike AddHL1, a server already listed gets no new row and no replacement.
  if (listed(address, port)) return;
  auto game = ClassifySource(i.Game);
  // Servers the description tests drop: their app id (or game folder) decides.
  if (!game && options_.modernServers) game = ClassifyByApp(i.AppID, i.Dir, i.Protocol);
  if (!game || !events_.gameShown(game->flag)) return;
  if (options_.modernServers && !log_.firstInfoReply(address, port)) return;
  int row = servers_.append(std::string(game->code), game->icon);
  servers_.setBots(row, i.Bots);
  // Here the port column is the datagram's source port.
  completeRow(row, std::move(i.Name), address, port, std::to_string(port), std::to_string(i.Protocol),
              std::move(i.Map), std::to_string(i.Players), std::to_string(i.MaxPlayers), static_cast<char>(i.OS),
              BinaryAccessMark(i.Password, i.Players, i.MaxPlayers));
}

void ReplyDispatcher::AddOldReply(const std::string& address, uint16_t port) {
  // "infostringresponse": only its 'r' and last 'e' are tested.
  if (reply_.at(14) != 'r' || reply_.at(21) != 'e') return;
  OldInfo o = DecodeOldInfostring(reply_);
  AddOld(o.description, o.protocol, o.hostname, address, std::to_string(port), o.map, o.players, o.max, o.os,
         o.password, o.proxy);
}

void ReplyDispatcher::AddOld(const std::string& description, const std::string& protocol,
                             const std::string& hostname, const std::string& address, const std::string& port,
                             const std::string& map, const std::string& players, const std::string& max,
                             const std::string& os, const std::string& password, const std::string& proxy) {
  const OldClass game = ClassifyOld(description, protocol, proxy == "1");
  servers_.append(std::string(game.code), game.icon);
  // nullptr: the first earlier row of the address is replaced, whatever its port.
  replaceOlder(address, nullptr);
  int row = servers_.size() - 1;
  // A port text that is not a number gives a source port of 0.
  const auto from = static_cast<uint16_t>(TryStrToInt(port).value_or(0));
  completeRow(row, hostname, address, from, port, protocol, map, players, max, os.empty() ? '\0' : os[0],
              OldAccessMark(password, players, max));
}

// The classic path reads length bytes from reply_; the modern one reads the whole reply.
void ReplyDispatcher::AddPlayers(size_t length) { decodePlayers(reply_.bytes(), length, false); }

void ReplyDispatcher::AddPlayers(Bytes reply) { decodePlayers(reply, reply.size(), true); }

void ReplyDispatcher::AddRules() { decodeRules(rulesBuf_.bytes(), kRulesReplyOffset, false); }

void ReplyDispatcher::AddRules(Bytes reply) {
  rules_.clear();
  decodeRules(reply, 0, true);
}

void ReplyDispatcher::decodePlayers(Bytes bytes, size_t length, bool modern) {
  players_.clear();
  // Names start at byte 7. A name "ab" takes bytes 7 to 9 with its NUL at 9, frags take 10 to 13,
  // time 14 to 17, the next index 18, so the next name starts at 19, which is nul + 10.
  ByteReader r(bytes, 7);
  while (r.pos() < length) {
    std::string name = r.str();
    size_t nul = r.pos() - 1;
    int32_t frags = r.i32le();
    const uint32_t timeBits = r.u32le();
    float seconds = 0;
    // The four time bytes are reinterpreted as a float, not converted from an integer.
    std::memcpy(&seconds, &timeBits, sizeof seconds);
    if (!modern && !IsValidUtf8(name)) name.clear();
    players_.append(std::move(name), std::to_string(frags), seconds);
    r.seek(nul + 10);  // 4 frags bytes, 4 time bytes, the next index byte
  }
  players_.sort(CompareFrags);
}

void ReplyDispatcher::decodeRules(Bytes bytes, size_t at, bool modern) {
  // The count sits at at+5 and the rules start at at+7; for the classic path (at = 9) these are
  // bytes 14 and 16.
  ByteReader r(bytes, at + 5);
  // Classic reads only the low byte of the count; every read stays inside the bytes.
  int count = modern ? r.u16le() : r.u8();
  // A zero count leaves the pane as the caller left it.
  if (count == 0) return;
  r.seek(at + 7);
  // The modern path stops at the end of the bytes; the classic one reads count pairs whatever the
  // length.
  for (int i = 0; i < count && !(modern && r.atEnd()); ++i) {
    TRules rule;
    rule.RuleName = r.str();
    rule.RuleValue = r.str();
    rules_.append(std::move(rule.RuleName), std::move(rule.RuleValue));
  }
}

}  // namespace gavrix
