// libFuzzer target: any bytes as a country database file of either format, looked up at
// fixed and input-derived addresses, and as a MaxMind data section walked value by value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "geo/country_db.h"
#include "geo/mmdb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  gavrix::CountryDatabase db;
  db.loadBytes(bytes);
  uint32_t ip = 0x08080808;
  for (int i = 0; i < 64; ++i) {
    const std::string code = db.lookup(ip);
    if (!code.empty() && code.size() != 2) __builtin_trap();
    ip = ip * 1664525u + 1013904223u;
  }
  for (size_t i = 0; i + 4 <= size && i < 64; i += 4)
    db.lookup(static_cast<uint32_t>(data[i]) << 24 | static_cast<uint32_t>(data[i + 1]) << 16 |
              static_cast<uint32_t>(data[i + 2]) << 8 | data[i + 3]);

  const std::string_view section(bytes);
  for (size_t pos = 0; pos < section.size() && pos < 256;) {
    gavrix::mmdb::FindKey(section, pos, "country");
    gavrix::mmdb::ReadString(section, pos);
    gavrix::mmdb::ReadUnsigned(section, pos);
    const auto next = gavrix::mmdb::Skip(section, pos);
    if (!next || *next <= pos) break;
    pos = *next;
  }
  return 0;
}
