// Cache files of master lists: location, text format, reading and writing.
#include "master/master_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace gavrix {

namespace {

// This must be the first line of every cache file; a file that begins with anything else is not
// read.
constexpr std::string_view kHeader = "gavrix master list 1";
constexpr std::string_view kKeyPrefix = "key ";

// FNV-1a, 64 bits: a file name for a key of any text.
uint64_t Hash(std::string_view text) {
  // The 64-bit FNV-1a offset basis and prime.
  uint64_t h = 14695981039346656037ull;
  for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  return h;
}

// The next line of text from at (without its end), moving at past it.
std::string_view NextLine(std::string_view text, size_t& at) {
  // Past the end, at moves beyond size, so loops testing at < size end and an empty line is
  // returned.
  if (at >= text.size()) {
    at = text.size() + 1;
    return {};
  }
  // A last line with no newline runs to the end of the text.
  const size_t end = std::min(text.find('\n', at), text.size());
  std::string_view line = text.substr(at, end - at);
  at = end + 1;
  // A line that ends in CRLF is read the same as one that ends in LF.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string MasterCacheFolder(const char* xdgCacheHome, const char* home) {
  // XDG_CACHE_HOME is used only when it is absolute; otherwise HOME/.cache is used. With neither,
  // the result is empty, and the read and write functions treat an empty folder as no cache.
  if (xdgCacheHome && xdgCacheHome[0] == '/') return std::string(xdgCacheHome) + "/gavrix";
  if (home && home[0] != '\0') return std::string(home) + "/.cache/gavrix";
  return {};
}

std::string MasterCacheFolder() { return MasterCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")); }

std::string MasterCacheFile(const std::string& folder, std::string_view key) {
  char name[32];
  // "master-" plus 16 hex digits plus ".list" comes to 28 characters, which with the terminator
  // fits in 32.
  std::snprintf(name, sizeof name, "master-%016llx.list", static_cast<unsigned long long>(Hash(key)));
  return folder + "/" + name;
}

std::string FormatMasterCache(std::string_view key, const std::vector<MasterAddress>& list) {
  std::string out;
  out.reserve(64 + key.size() + list.size() * 22);
  out.append(kHeader).append("\n").append(kKeyPrefix).append(key).append("\n");
  for (const MasterAddress& a : list) out.append(ToText(a)).append("\n");
  return out;
}

std::optional<std::vector<MasterAddress>> ParseMasterCache(std::string_view text, std::string_view key) {
  size_t at = 0;
  if (NextLine(text, at) != kHeader) return std::nullopt;
  const std::string_view keyLine = NextLine(text, at);
  // The stored key must match exactly, so two keys whose hashes collide read each other's file as
  // a miss.
  if (keyLine.substr(0, kKeyPrefix.size()) != kKeyPrefix || keyLine.substr(kKeyPrefix.size()) != key)
    return std::nullopt;
  std::vector<MasterAddress> list;
  // Lines that do not parse are skipped, and reading stops at kMaxCachedEntries addresses.
  while (at < text.size() && list.size() < kMaxCachedEntries)
    if (auto a = ParseAddress(NextLine(text, at))) list.push_back(*a);
  return list;
}

bool WriteMasterCache(const std::string& folder, std::string_view key, const std::vector<MasterAddress>& list) {
  // A key containing a line break would split the key line, so it is refused.
  if (folder.empty() || key.find_first_of("\r\n") != std::string_view::npos) return false;
  std::error_code ec;
  // An error here is ignored; the open that follows then fails and returns false.
  std::filesystem::create_directories(folder, ec);
  const std::string path = MasterCacheFile(folder, key);
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const std::string text = FormatMasterCache(key, list);
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // rename replaces an existing cache file for the same key.
  std::filesystem::rename(temp, path, ec);
  if (!ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

std::optional<std::vector<MasterAddress>> ReadMasterCache(const std::string& folder, std::string_view key) {
  if (folder.empty()) return std::nullopt;
  const std::string path = MasterCacheFile(folder, key);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The size is checked against the cap before the buffer is allocated.
  if (ec || size > kMaxCacheFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return std::nullopt;
  return ParseMasterCache(text, key);
}

}  // namespace gavrix
