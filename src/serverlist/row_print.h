// Rows of the server list and the panes as text lines, the way the
// command-line tools print them: texts as the window shows them, escaped so
// that nothing a server sends can steer a terminal or break a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "query/server_list.h"
#include "query/pane.h"

namespace gavrix {

// Appends UTF-8 text safe for a terminal and a TAB-separated line: backslash,
// TAB, CR and LF become \\, \t, \r and \n; other C0 controls, DEL and bytes
// that are not UTF-8 become \xNN; C1 controls and the bidirectional
// embeddings, overrides and isolates (U+202A-202E, U+2066-2069) become \uNNNN.
void AppendEscaped(std::string& line, std::string_view utf8);

// Appends text as the window shows it, escaped as AppendEscaped does.
void AppendTsvText(std::string& line, std::string_view text);

// Appends text as a JSON string (quotes included), shown as the window shows it.
void AppendJsonText(std::string& out, std::string_view text);

// The access mark as a word: "open", "full", "password"; empty for none.
std::string_view AccessWord(int accessIcon);

// A decimal integer (optional leading '-'), nothing else; nullopt otherwise.
std::optional<long long> DecimalNumber(std::string_view text);

// The nine column texts, TAB-separated; the A column holds the access word.
std::string ServerColumnsTsv(const ServerRow& row);

// "server", the columns, the row, OS and access icons, the country code; TAB-separated.
std::string ServerLine(const ServerRow& row);

// kind, the caption and the value; TAB-separated.
std::string PaneLine(std::string_view kind, const PaneRow& row);

// Column captions for the tools' header lines ("Players" for the icon-only header).
inline constexpr std::string_view kColumnNames[kColumnCount] = {"Game", "Name", "Address", "Port", "PT",
                                                               "Map",  "Players", "OS", "A"};

// One server's players and rules panes.
struct ServerDetails {
  std::vector<PaneRow> players, rules;
};

// The server list as gavrix-scan prints it: a header line and one line per
// server with its Ping and Country; with details, the players and rules sections after it.
std::string ServerListTsv(const ServerListModel& servers, const std::vector<ServerDetails>* details);

// The server list as a JSON array of objects with typed fields:
//   game, name, address, map, os: strings; access: "open"/"full"/"password" or null;
//   port, protocol, players, max_players: numbers (null when the server's text is none);
//   bots: number or null when unknown; ping: milliseconds or null;
//   country: the two-letter code of the address's country or null;
//   with details, player_list: [{name: string, frags: number or null,
//   time: connected seconds or null}] and
//   rules: [{name: string, value: string}].
std::string ServerListJson(const ServerListModel& servers, const std::vector<ServerDetails>* details);

}  // namespace gavrix
