// The older GeoIP country file: tree walk and the fixed country table.
#include "geo/geoip_legacy.h"

namespace gavrix {

namespace {

// Country indices as the file's leaves count them.
constexpr std::string_view kCodes[kLegacyCountryCount] = {
    "--", "AP", "EU", "AD", "AE", "AF", "AG", "AI", "AL", "AM", "CW", "AO", "AQ", "AR", "AS", "AT", "AU", "AW",
    "AZ", "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BM", "BN", "BO", "BR", "BS", "BT", "BV", "BW",
    "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO", "CR", "CU", "CV", "CX",
    "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE", "EG", "EH", "ER", "ES", "ET", "FI", "FJ", "FK",
    "FM", "FO", "FR", "SX", "GA", "GB", "GD", "GE", "GF", "GH", "GI", "GL", "GM", "GN", "GP", "GQ", "GR", "GS",
    "GT", "GU", "GW", "GY", "HK", "HM", "HN", "HR", "HT", "HU", "ID", "IE", "IL", "IN", "IO", "IQ", "IR", "IS",
    "IT", "JM", "JO", "JP", "KE", "KG", "KH", "KI", "KM", "KN", "KP", "KR", "KW", "KY", "KZ", "LA", "LB", "LC",
    "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MD", "MG", "MH", "MK", "ML", "MM", "MN", "MO",
    "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NA", "NC", "NE", "NF", "NG", "NI", "NL",
    "NO", "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG", "PH", "PK", "PL", "PM", "PN", "PR", "PS", "PT",
    "PW", "PY", "QA", "RE", "RO", "RU", "RW", "SA", "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL",
    "SM", "SN", "SO", "SR", "ST", "SV", "SY", "SZ", "TC", "TD", "TF", "TG", "TH", "TJ", "TK", "TM", "TN", "TO",
    "TL", "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UM", "US", "UY", "UZ", "VA", "VC", "VE", "VG", "VI", "VN",
    "VU", "WF", "WS", "YE", "YT", "RS", "ZA", "ZM", "ME", "ZW", "A1", "A2", "O1", "AX", "GG", "IM", "JE", "BL",
    "MF", "BQ", "SS"};

// A record is a 3-byte little-endian number; a node is two of them, the first followed for a 0 bit
// and the second for a 1 bit.
constexpr size_t kRecordBytes = 3;
constexpr size_t kNodeBytes = 2 * kRecordBytes;
// The edition mark: three 0xFF bytes and the edition, within this many bytes of the end.
constexpr size_t kStructureInfoReach = 20;
constexpr int kCountryEdition = 1;
constexpr int kEditionBias = 105;  // later files store the edition plus this

}  // namespace

std::string_view LegacyCountryCode(int index) {
  // Indices 0 to 254 map into the table; any other, negative included, gives an empty view.
  return index >= 0 && index < kLegacyCountryCount ? kCodes[index] : std::string_view();
}

bool LegacyCountryReader::open(std::string_view file) {
  // Cleared first, so a failed open leaves a reader whose lookups answer empty.
  file_ = {};
  if (file.size() < kNodeBytes) return false;
  // Tries end positions from the last four bytes backwards, at most 20 of them: in a 100-byte file
  // the first try looks for the mark at bytes 96 to 98 and the edition at 99.
  for (size_t back = 0; back < kStructureInfoReach && back + 4 <= file.size(); ++back) {
    const size_t at = file.size() - 4 - back;
    if (file.substr(at, 3) != "\xFF\xFF\xFF") continue;
    int edition = static_cast<uint8_t>(file[at + 3]);
    if (edition >= kEditionBias) edition -= kEditionBias;
    // The first mark found decides; another edition ends the open without looking further back.
    if (edition != kCountryEdition) return false;
    file_ = file;
    return true;
  }
  return false;
}

std::string_view LegacyCountryReader::lookup(uint32_t ip) const {
  size_t node = 0;
  for (int depth = 31; depth >= 0; --depth) {
    // Node n starts at byte 6n, and a 1 bit selects its second record: bit 31 set at node 0 reads
    // bytes 3 to 5.
    const size_t at = node * kNodeBytes + (((ip >> depth) & 1) ? kRecordBytes : 0);
    // A record past the end, from a short file or a node index too large, ends the walk with no
    // answer.
    if (at + kRecordBytes > file_.size()) return {};
    const uint32_t x = static_cast<uint32_t>(static_cast<uint8_t>(file_[at])) |
                       static_cast<uint32_t>(static_cast<uint8_t>(file_[at + 1])) << 8 |
                       static_cast<uint32_t>(static_cast<uint8_t>(file_[at + 2])) << 16;
    // Below the country base a record is the next node's index; from the base up it is a leaf.
    if (x >= kLegacyCountryBegin) {
      const std::string_view code = LegacyCountryCode(static_cast<int>(x - kLegacyCountryBegin));
      // Index 0 and the proxy, satellite and "other" marks name no country.
      if (code == "--" || code == "A1" || code == "A2" || code == "O1") return {};
      return code;
    }
    node = x;
  }
  // Thirty-two levels with no leaf give no answer.
  return {};
}

}  // namespace gavrix
