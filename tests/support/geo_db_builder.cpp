// Builds country databases: a binary trie of the networks, written in either format.
#include "support/geo_db_builder.h"

#include <array>
#include <map>
#include <utility>

#include "geo/geoip_legacy.h"

namespace gavrix::test {

namespace {

// Trie children are encoded as follows: non-negative values are node indexes, -1 means no network,
// and a leaf for network n is -2 - n (network 0 is -2, network 3 is -5). LeafNetwork reverses that
// mapping.
constexpr int64_t kEmpty = -1;
int64_t Leaf(size_t network) { return -2 - static_cast<int64_t>(network); }
size_t LeafNetwork(int64_t value) { return static_cast<size_t>(-2 - value); }

using Trie = std::vector<std::array<int64_t, 2>>;

// Later, longer prefixes split the leaves of earlier ones.
Trie BuildTrie(const std::vector<GeoNetwork>& networks, int leadingZeros) {
  // The root starts with both children empty, so an empty network list yields a single empty node.
  Trie trie{{kEmpty, kEmpty}};
  for (size_t n = 0; n < networks.size(); ++n) {
    const GeoNetwork& net = networks[n];
    // In an IPv6 tree, leadingZeros puts IPv4 networks under 96 zero bits.
    const int length = leadingZeros + net.prefix;
    // A zero-length prefix covers everything, so both root children become its leaf.
    if (length == 0) {
      trie[0] = {Leaf(n), Leaf(n)};
      continue;
    }
    size_t cur = 0;
    for (int i = 0; i < length; ++i) {
      // Bits are taken from the top of net.first. For example, first 0x80000000 with prefix 1
      // reads bit 1 and sets trie[0][1] to Leaf(n).
      const int bit = i < leadingZeros ? 0 : static_cast<int>((net.first >> (31 - (i - leadingZeros))) & 1);
      // On the last bit the leaf is written over whatever child was there.
      if (i == length - 1) {
        trie[cur][static_cast<size_t>(bit)] = Leaf(n);
        break;
      }
      int64_t child = trie[cur][static_cast<size_t>(bit)];
      // An empty or leaf child becomes a new node whose two children copy it, so the rest of an
      // earlier network's range still resolves to that network.
      if (child < 0) {
        trie.push_back({child, child});
        child = static_cast<int64_t>(trie.size() - 1);
        trie[cur][static_cast<size_t>(bit)] = child;
      }
      cur = static_cast<size_t>(child);
    }
  }
  return trie;
}

int LegacyIndex(const std::string& code) {
  for (int i = 0; i < kLegacyCountryCount; ++i)
    if (LegacyCountryCode(i) == code) return i;
  return 0;
}

// Data-section writer: values as the format lays them out.
struct DataWriter {
  std::string out;
  // These offsets are within out, the data section, and are used as pointer targets for repeated
  // keys.
  std::map<std::string, size_t> firstAt;  // where a key string was first written
  bool pointers = true;

  // In the short form, the type fills the top three bits and the size the low five; for example, a
  // map (7) of size 2 becomes 0xE2. Types above 7 write the size byte first and then type - 7.
  void control(int type, size_t size) {
    if (type > 7) {
      out += static_cast<char>(size);
      out += static_cast<char>(type - 7);
    } else {
      out += static_cast<char>((type << 5) | static_cast<int>(size));
    }
  }
  // Offsets below 2048 take two bytes, 0x20 OR'd with the high three bits and then the low byte,
  // so 300 gives 0x21 0x2C. Larger offsets take 0x38 followed by four big-endian bytes.
  void pointer(size_t p) {
    if (p < 2048) {
      out += static_cast<char>(0x20 | (p >> 8));
      out += static_cast<char>(p & 0xFF);
    } else {
      out += static_cast<char>(0x38);
      for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((p >> s) & 0xFF);
    }
  }
  void string(const std::string& s) {
    control(2, s.size());
    out += s;
  }
  void key(const std::string& k) {
    auto it = firstAt.find(k);
    // When pointers are on, a key seen before is written as a pointer to its first copy instead.
    if (pointers && it != firstAt.end()) return pointer(it->second);
    firstAt.emplace(k, out.size());
    string(k);
  }
  void unsignedValue(int type, uint32_t v) {
    int bytes = 0;
    while (bytes < 4 && (v >> (8 * bytes)) != 0) ++bytes;
    control(type, static_cast<size_t>(bytes));
    for (int b = bytes - 1; b >= 0; --b) out += static_cast<char>((v >> (8 * b)) & 0xFF);
  }
};

// {"continent": {"code": "EU"}, "country": {"geoname_id": 1, "iso_code": CODE}}
size_t WriteCountryRecord(DataWriter& w, const GeoNetwork& net) {
  // The returned offset is where the record's map starts inside the data section.
  const size_t at = w.out.size();
  w.control(7, 2);
  w.key("continent");
  w.control(7, 1);
  w.key("code");
  w.string("EU");
  w.key(net.registeredOnly ? "registered_country" : "country");
  w.control(7, 2);
  w.key("geoname_id");
  w.unsignedValue(6, 2921044);
  w.key("iso_code");
  w.string(net.code);
  return at;
}

void PutRecords(std::string& out, uint32_t left, uint32_t right, int recordSize) {
  auto put = [&](uint32_t v, int bytes) {
    for (int b = bytes - 1; b >= 0; --b) out += static_cast<char>((v >> (8 * b)) & 0xFF);
  };
  // A 24-bit record writes two 3-byte halves. A 28-bit record puts left's top nibble high and
  // right's top nibble low in a shared middle byte. Any other size writes two 4-byte values.
  if (recordSize == 24) {
    put(left, 3), put(right, 3);
  } else if (recordSize == 28) {
    put(left & 0xFFFFFF, 3);
    out += static_cast<char>(((left >> 24) & 0x0F) << 4 | ((right >> 24) & 0x0F));
    put(right & 0xFFFFFF, 3);
  } else {
    put(left, 4), put(right, 4);
  }
}

}  // namespace

std::string BuildLegacyCountryDb(const std::vector<GeoNetwork>& networks) {
  // Legacy records are 3 little-endian bytes per child. An empty child points to
  // kLegacyCountryBegin and a leaf points to that base plus its country index.
  const Trie trie = BuildTrie(networks, 0);
  std::string out;
  for (const auto& node : trie) {
    for (int64_t child : node) {
      const uint32_t v = child >= 0 ? static_cast<uint32_t>(child)
                         : child == kEmpty
                             ? kLegacyCountryBegin
                             : kLegacyCountryBegin + static_cast<uint32_t>(LegacyIndex(networks[LeafNetwork(child)].code));
      for (int b = 0; b < 3; ++b) out += static_cast<char>((v >> (8 * b)) & 0xFF);
    }
  }
  out += "GEO-106FREE test";
  out += "\xFF\xFF\xFF\x01";
  return out;
}

std::string BuildMmdbCountryDb(const std::vector<GeoNetwork>& networks, MmdbShape shape) {
  const Trie trie = BuildTrie(networks, shape.ipVersion == 6 ? 96 : 0);
  const auto nodeCount = static_cast<uint32_t>(trie.size());
  DataWriter data;
  data.pointers = shape.pointers;
  // Networks with the same code and registeredOnly flag share one data record, and offsetOf maps
  // each network to it.
  std::map<std::pair<std::string, bool>, size_t> recordAt;
  std::vector<size_t> offsetOf(networks.size());
  for (size_t n = 0; n < networks.size(); ++n) {
    const auto key = std::make_pair(networks[n].code, networks[n].registeredOnly);
    auto it = recordAt.find(key);
    if (it == recordAt.end()) it = recordAt.emplace(key, WriteCountryRecord(data, networks[n])).first;
    offsetOf[n] = it->second;
  }
  std::string out;
  for (const auto& node : trie) {
    std::array<uint32_t, 2> v{};
    for (size_t b = 0; b < 2; ++b) {
      const int64_t child = node[b];
      // An empty child becomes nodeCount, and a leaf becomes nodeCount + 16 + its data offset;
      // with 5 nodes, a record at offset 0 gives 21.
      v[b] = child >= 0 ? static_cast<uint32_t>(child)
             : child == kEmpty ? nodeCount
                               : nodeCount + 16 + static_cast<uint32_t>(offsetOf[LeafNetwork(child)]);
    }
    PutRecords(out, v[0], v[1], shape.recordSize);
  }
  // These 16 zero bytes between tree and data are the 16 added to every leaf value.
  out += std::string(16, '\0');
  out += data.out;
  out += "\xAB\xCD\xEFMaxMind.com";
  DataWriter meta;
  // The meta map declares five entries, which matches the five keys written below.
  meta.pointers = false;
  meta.control(7, 5);
  meta.key("node_count"), meta.unsignedValue(6, nodeCount);
  meta.key("record_size"), meta.unsignedValue(5, static_cast<uint32_t>(shape.recordSize));
  meta.key("ip_version"), meta.unsignedValue(5, static_cast<uint32_t>(shape.ipVersion));
  meta.key("database_type"), meta.string("GeoLite2-Country");
  meta.key("binary_format_major_version"), meta.unsignedValue(5, 2);
  out += meta.out;
  return out;
}

}  // namespace gavrix::test
