// The last complete list of each series, kept in the user's cache folder so a
// run can query it when the master or the web API does not answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "master/master_protocol.h"

namespace gavrix {

// $XDG_CACHE_HOME/gavrix when that is an absolute path, else $HOME/.cache/gavrix;
// empty when neither is known. Arguments may be null (variable not set).
std::string MasterCacheFolder(const char* xdgCacheHome, const char* home);
// The same from the environment.
std::string MasterCacheFolder();

// The file a key's list is kept in: folder/master-<hash of the key>.list.
std::string MasterCacheFile(const std::string& folder, std::string_view key);

// The file's text: a header line, the key line, then one "a.b.c.d:port" a line.
std::string FormatMasterCache(std::string_view key, const std::vector<MasterAddress>& list);
// The list of a file's text; nullopt when the header or the key is not the
// one asked for. Lines that are no address are skipped; at most
// kMaxCachedEntries are taken.
std::optional<std::vector<MasterAddress>> ParseMasterCache(std::string_view text, std::string_view key);
inline constexpr size_t kMaxCachedEntries = 200000;
// Files longer than this are not read.
inline constexpr size_t kMaxCacheFileBytes = 8u << 20;

// Replaces the key's file (written beside it, then renamed); false when the
// folder or the file cannot be written, or the key cannot be stored.
bool WriteMasterCache(const std::string& folder, std::string_view key, const std::vector<MasterAddress>& list);
// The key's list; nullopt when there is none or the file is not one of ours.
std::optional<std::vector<MasterAddress>> ReadMasterCache(const std::string& folder, std::string_view key);

}  // namespace gavrix
