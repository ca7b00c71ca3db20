// MaxMind DB reader: the search tree and the few data-section values a country needs.
#include "geo/mmdb.h"

namespace gavrix {

namespace {

constexpr std::string_view kMetadataMarker = "\xAB\xCD\xEFMaxMind.com";
// The metadata sits in the file's last 128 KiB.
constexpr size_t kMetadataWindow = 128 * 1024;
// Zero bytes between the tree and the data section.
constexpr size_t kDataSeparator = 16;
// Bounds the nesting Skip walks into, so a deeply nested structure cannot exhaust the stack.
constexpr int kMaxDepth = 32;
constexpr int kMaxPointerHops = 4;

// Byte i as 0..255 with no bounds check; callers check the index first.
uint32_t At(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

// Big-endian number of n bytes at pos; the caller has checked they fit.
uint64_t BigEndian(std::string_view s, size_t pos, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = (v << 8) | At(s, pos + i);
  return v;
}

bool IsCountryCode(std::string_view code) {
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

}  // namespace

namespace mmdb {

std::optional<Field> ReadField(std::string_view section, size_t pos) {
  if (pos >= section.size()) return std::nullopt;
  const uint32_t control = At(section, pos);
  size_t p = pos + 1;
  Field f;
  // The control byte's top three bits give the type and, for most types, its low five bits the
  // size.
  f.type = static_cast<int>(control >> 5);
  if (f.type == kPointer) {
    // A pointer's length is 1 to 4 bytes from bits 3 and 4; under 4 bytes the control byte's low
    // three bits sit above them and a per-length bias is added, so low bits 1 with one byte 0x10
    // give 272. The target goes in size.
    const size_t n = ((control >> 3) & 3) + 1;
    if (p + n > section.size()) return std::nullopt;
    const uint64_t low = BigEndian(section, p, n);
    const uint64_t high = control & 7;
    static constexpr uint64_t kBias[4] = {0, 2048, 526336, 0};
    f.size = static_cast<uint32_t>(n == 4 ? low : ((high << (8 * n)) | low) + kBias[n - 1]);
    f.payload = p + n;
    return f;
  }
  if (f.type == 0) {  // extended type in the next byte
    if (p >= section.size()) return std::nullopt;
    f.type = static_cast<int>(7 + At(section, p++));
    if (f.type > kFloat || f.type < kInt32) return std::nullopt;
  }
  f.size = control & 0x1F;
  // Sizes 29 to 31 add 1 to 3 more big-endian bytes to a base: size 30 followed by 0x00 0x10 gives
  // 285 + 16 = 301.
  if (f.size >= 29) {
    const size_t n = f.size - 28;
    static constexpr uint32_t kBase[3] = {29, 285, 65821};
    if (p + n > section.size()) return std::nullopt;
    f.size = kBase[n - 1] + static_cast<uint32_t>(BigEndian(section, p, n));
    p += n;
  }
  f.payload = p;
  // Maps and arrays count entries and booleans hold their value in size, so only other types must
  // fit in the remaining bytes; that check lets ReadString and ReadUnsigned read the payload with
  // no further bounds check.
  const bool counted = f.type == kMap || f.type == kArray || f.type == kBoolean;
  if (!counted && f.size > section.size() - p) return std::nullopt;
  return f;
}

std::optional<Field> ReadResolved(std::string_view section, size_t pos) {
  std::optional<Field> f = ReadField(section, pos);
  // Follows up to four pointers in a row; if the fourth target is still a pointer the read fails,
  // which also ends pointer loops.
  for (int hop = 0; f && f->type == kPointer; ++hop) {
    if (hop == kMaxPointerHops) return std::nullopt;
    f = ReadField(section, f->size);
  }
  return f;
}

std::optional<size_t> Skip(std::string_view section, size_t pos, int depth) {
  if (depth > kMaxDepth) return std::nullopt;
  const std::optional<Field> f = ReadField(section, pos);
  if (!f) return std::nullopt;
  switch (f->type) {
    // A pointer is skipped as its own bytes, not followed, and a boolean has no payload.
    case kPointer:
    case kBoolean:
      return f->payload;
    case kMap:
    case kArray: {
      const uint64_t items = f->type == kMap ? uint64_t{f->size} * 2 : f->size;
      size_t p = f->payload;
      for (uint64_t i = 0; i < items; ++i) {
        const std::optional<size_t> next = Skip(section, p, depth + 1);
        if (!next) return std::nullopt;
        p = *next;
      }
      return p;
    }
    default:
      return f->payload + f->size;
  }
}

std::optional<size_t> FindKey(std::string_view section, size_t mapPos, std::string_view key) {
  const std::optional<Field> map = ReadResolved(section, mapPos);
  if (!map || map->type != kMap) return std::nullopt;
  size_t p = map->payload;
  for (uint32_t i = 0; i < map->size; ++i) {
    const std::optional<std::string_view> name = ReadString(section, p);
    // Skipping the key field, inline or pointer, gives where its value starts; that position is
    // returned unresolved, for the read helpers to resolve.
    const std::optional<size_t> value = Skip(section, p);
    if (!name || !value) return std::nullopt;
    if (*name == key) return *value;
    const std::optional<size_t> next = Skip(section, *value);
    if (!next) return std::nullopt;
    p = *next;
  }
  return std::nullopt;
}

std::optional<std::string_view> ReadString(std::string_view section, size_t pos) {
  const std::optional<Field> f = ReadResolved(section, pos);
  if (!f || f->type != kString) return std::nullopt;
  return section.substr(f->payload, f->size);
}

std::optional<uint64_t> ReadUnsigned(std::string_view section, size_t pos) {
  const std::optional<Field> f = ReadResolved(section, pos);
  // Sizes over 8 are rejected so the value fits in 64 bits; size 0 reads as 0.
  if (!f || f->size > 8) return std::nullopt;
  if (f->type != kUint16 && f->type != kUint32 && f->type != kUint64 && f->type != kUint128) return std::nullopt;
  return BigEndian(section, f->payload, f->size);
}

}  // namespace mmdb

bool MmdbReader::open(std::string_view file) {
  *this = MmdbReader();
  const size_t windowStart = file.size() > kMetadataWindow ? file.size() - kMetadataWindow : 0;
  // The last marker in the final 128 KiB wins; the metadata map starts right after it.
  const size_t found = file.substr(windowStart).rfind(kMetadataMarker);
  if (found == std::string_view::npos) return false;
  const size_t marker = windowStart + found;
  const std::string_view meta = file.substr(marker + kMetadataMarker.size());
  auto number = [&](std::string_view key) -> uint64_t {
    const std::optional<size_t> at = mmdb::FindKey(meta, 0, key);
    const std::optional<uint64_t> v = at ? mmdb::ReadUnsigned(meta, *at) : std::nullopt;
    // A missing or non-numeric key reads as 0, which each check below rejects.
    return v.value_or(0);
  };
  const uint64_t nodes = number("node_count");
  const uint64_t recordSize = number("record_size");
  const uint64_t ipVersion = number("ip_version");
  if (recordSize != 24 && recordSize != 28 && recordSize != 32) return false;
  if (ipVersion != 4 && ipVersion != 6) return false;
  if (nodes == 0 || nodes > UINT32_MAX / 2) return false;
  // A node holds two records: 1000 nodes of 24-bit records take 1000 * 24 / 4 = 6000 bytes.
  const uint64_t treeBytes = nodes * recordSize / 4;
  // Tree and separator must end before the marker; the data section is what lies between them and
  // the marker.
  if (treeBytes + kDataSeparator > marker) return false;
  file_ = file;
  nodeCount_ = static_cast<uint32_t>(nodes);
  recordSize_ = static_cast<uint32_t>(recordSize);
  data_ = file.substr(treeBytes + kDataSeparator, marker - treeBytes - kDataSeparator);
  // IPv4 addresses sit under ::/96 of an IPv6 tree.
  uint32_t node = 0;
  // Follows the left record 96 times, stopping at any value that is not a node index; an IPv4 tree
  // starts at node 0.
  for (int i = 0; ipVersion == 6 && i < 96 && node < nodeCount_; ++i) node = record(node, 0);
  ipv4Start_ = node;
  return true;
}

uint32_t MmdbReader::record(uint32_t node, int bit) const {
  const size_t base = size_t{node} * recordSize_ / 4;
  switch (recordSize_) {
    case 24:
      return static_cast<uint32_t>(BigEndian(file_, base + (bit ? 3 : 0), 3));
    case 28: {
      // A 28-bit node is 7 bytes: the middle byte's high nibble tops the left record and its low
      // nibble the right, each over 3 bytes at offset 0 or 4.
      const uint32_t middle = At(file_, base + 3);
      const uint32_t high = bit ? (middle & 0x0F) : (middle >> 4);
      return (high << 24) | static_cast<uint32_t>(BigEndian(file_, base + (bit ? 4 : 0), 3));
    }
    default:
      return static_cast<uint32_t>(BigEndian(file_, base + (bit ? 4 : 0), 4));
  }
}

std::string_view MmdbReader::lookup(uint32_t ip) const {
  if (nodeCount_ == 0) return {};
  uint32_t node = ipv4Start_;
  for (int i = 31; i >= 0 && node < nodeCount_; --i) node = record(node, static_cast<int>((ip >> i) & 1));
  if (node <= nodeCount_) return {};  // no data, or a tree deeper than an address
  // With 1000 nodes, record 1500 gives offset 500, which less the 16-byte separator is position
  // 484 in the data section.
  const uint64_t offset = uint64_t{node} - nodeCount_;
  if (offset < kDataSeparator || offset - kDataSeparator >= data_.size()) return {};
  const size_t pos = static_cast<size_t>(offset - kDataSeparator);
  // The first key whose iso_code is two upper-case letters answers; the view points into the file
  // bytes.
  for (std::string_view key : {"country", "registered_country"}) {
    const std::optional<size_t> country = mmdb::FindKey(data_, pos, key);
    if (!country) continue;
    const std::optional<size_t> iso = mmdb::FindKey(data_, *country, "iso_code");
    const std::optional<std::string_view> code = iso ? mmdb::ReadString(data_, *iso) : std::nullopt;
    if (code && IsCountryCode(*code)) return *code;
  }
  return {};
}

}  // namespace gavrix
