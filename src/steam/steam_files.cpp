// Reading library folders, install states and server lists out of parsed key-values.
#include "steam/steam_files.h"

#include <charconv>

#include "steam/key_values.h"

namespace gavrix::steam {

namespace {

template <class T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Only a full parse counts: trailing text, overflow or an empty string give nullopt, so "12x"
  // fails because ptr stops at 'x'.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::vector<std::string> LibraryPaths(std::string_view libraryFolders) {
  std::vector<std::string> paths;
  const std::optional<KeyValue> root = ParseKeyValues(libraryFolders);
  if (!root) return paths;
  const KeyValue* folders = root->blockOf("libraryfolders");
  if (!folders) return paths;
  for (const KeyValue& entry : folders->children) {
    if (!AllDigits(entry.key)) continue;  // TimeNextStatsReport, ContentStatsID, ...
    // A numbered entry may be a block holding path or a leaf whose value is the path; both are
    // taken, and an empty path is skipped.
    std::string path = entry.block ? entry.text("path") : entry.value;
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

bool FullyInstalled(std::string_view appManifest) {
  const std::optional<KeyValue> root = ParseKeyValues(appManifest);
  if (!root) return false;
  const KeyValue* state = root->blockOf("AppState");
  if (!state) return false;
  const std::optional<uint64_t> flags = Number<uint64_t>(state->text("StateFlags"));
  // Only the bit of value 4 is tested; a missing or non-numeric StateFlags counts as not
  // installed.
  return flags && (*flags & 4u) != 0;
}

std::optional<uint32_t> ManifestAppId(std::string_view fileName) {
  constexpr std::string_view kPrefix = "appmanifest_", kSuffix = ".acf";
  // The length check needs at least one character between prefix and suffix; "appmanifest_10.acf"
  // gives 10.
  if (fileName.size() <= kPrefix.size() + kSuffix.size() || !fileName.starts_with(kPrefix) ||
      !fileName.ends_with(kSuffix))
    return std::nullopt;
  const std::string_view digits = fileName.substr(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
  // Digits only, so signs and spaces are refused; a number beyond uint32 still fails in Number.
  if (!AllDigits(digits)) return std::nullopt;
  return Number<uint32_t>(digits);
}

std::vector<SteamServer> ServerEntries(std::string_view serverBrowserHistory, ServerList list) {
  std::vector<SteamServer> servers;
  const std::optional<KeyValue> root = ParseKeyValues(serverBrowserHistory);
  if (!root) return servers;
  const KeyValue* filters = root->blockOf("Filters");
  const KeyValue* entries = filters ? filters->blockOf(list == ServerList::Favorites ? "favorites" : "history") : nullptr;
  if (!entries) return servers;
  for (const KeyValue& entry : entries->children) {
    // Leaf entries under the list are skipped, as are blocks without an address.
    if (!entry.block) continue;
    const std::string address = entry.text("address");
    if (address.empty()) continue;
    SteamServer s;
    const size_t colon = address.rfind(':');
    s.host = address.substr(0, colon);
    if (colon != std::string::npos) s.port = address.substr(colon + 1);
    s.name = entry.text("name");
    // A missing or malformed appid or LastPlayed becomes 0.
    s.appId = Number<uint32_t>(entry.text("appid")).value_or(0);
    s.lastPlayed = Number<int64_t>(entry.text("LastPlayed")).value_or(0);
    servers.push_back(std::move(s));
  }
  return servers;
}

}  // namespace gavrix::steam
