// Series of a run from the game filter, and the master list's text.
#include "master/master_series.h"

#include <algorithm>
#include <charconv>

namespace gavrix {

// The switch returns for each case it names; CS15 gives nullopt, so BuildMasterSeries makes no
// series for that game.
std::optional<uint16_t> MasterAppId(GameFlag flag) {
  switch (flag) {
    case GameFlag::HL1: return 70;
    case GameFlag::HL2: return 320;  // Half-Life 2: Deathmatch
    case GameFlag::CS15: return std::nullopt;
    case GameFlag::CS16: return 10;
    case GameFlag::CSS: return 240;
    case GameFlag::CZ: return 80;
    case GameFlag::DOD: return 30;
    case GameFlag::DODS: return 300;
    case GameFlag::GMOD: return 4000;
    case GameFlag::TF: return 20;
    case GameFlag::TF2: return 440;
  }
  // Reached only when flag matches none of the cases above.
  return std::nullopt;
}

std::vector<MasterSeries> BuildMasterSeries(const std::array<bool, kGameFlagCount>& games, std::string_view extra) {
  std::vector<MasterSeries> out;
  // Index g is cast straight to GameFlag, so games[g] must hold the flag whose enumerator value is
  // g.
  for (int g = 0; g < kGameFlagCount; ++g) {
    if (!games[static_cast<size_t>(g)]) continue;
    const auto app = MasterAppId(static_cast<GameFlag>(g));
    if (!app) continue;
    // extra is appended unchanged with no separator added: app 240 with extra "\gamedir\cstrike"
    // gives the filter "\appid\240\gamedir\cstrike".
    out.push_back({*app, "\\appid\\" + std::to_string(*app) + std::string(extra)});
  }
  return out;
}

std::string MasterListKey(uint8_t region, std::string_view filter) {
  // The region is written as a decimal number, not a character: region 255 and filter "\appid\10"
  // give "255 \appid\10".
  return std::to_string(region) + ' ' + std::string(filter);
}

std::optional<MasterHost> ParseMasterHost(std::string_view text) {
  MasterHost m;
  // The split is at the last colon, so "a:b:27015" leaves "a:b" as the host, which the next test
  // rejects; with no colon, substr takes the whole text.
  const size_t colon = text.rfind(':');
  m.host = std::string(text.substr(0, colon));
  if (m.host.empty() || m.host.find(':') != std::string::npos) return std::nullopt;
  // No colon: the whole text is the host and the port keeps its default of 27011.
  if (colon == std::string_view::npos) return m;
  const std::string_view port = text.substr(colon + 1);
  unsigned v = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), v);
  // "host:" fails on the empty port, "host:80x" on the unread tail, and "host:0" and "host:70000"
  // on the range.
  if (port.empty() || ec != std::errc() || end != port.data() + port.size() || v == 0 || v > 65535)
    return std::nullopt;
  m.port = static_cast<uint16_t>(v);
  return m;
}

std::vector<MasterHost> ParseMasterServers(std::string_view text) {
  std::vector<MasterHost> out;
  size_t at = 0;
  while (at < text.size()) {
    // find_first_of gives npos after the last separator; min clamps it to the size so the last
    // entry runs to the end of the text.
    const size_t end = std::min(text.find_first_of(",; \t\r\n", at), text.size());
    // Back-to-back separators make empty spans, which are skipped: "a:1, b" gives the spans "a:1",
    // "" and "b".
    if (end > at)
      if (auto m = ParseMasterHost(text.substr(at, end - at))) out.push_back(*m);
    // After the last entry, at passes the size, which ends the loop.
    at = end + 1;
  }
  return out;
}

}  // namespace gavrix
