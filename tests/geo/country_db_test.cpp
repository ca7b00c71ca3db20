// Country lookups over small databases of both formats, the address classes no country
// owns, damaged files and the search over the system's places.
#include "geo/country_db.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/temp_folder.h"
#include "support/geo_db_builder.h"

namespace gavrix {
namespace {

using test::GeoNetwork;
using test::MmdbShape;

// Later networks split earlier ones; the private, loopback, link-local and multicast
// entries prove those classes stay empty even when a database lists them.
const std::vector<GeoNetwork> kNetworks = {
    {0x51000000, 8, "DE"},         // 81.0.0.0/8
    {0x51020000, 16, "FR"},        // 81.2.0.0/16
    {0x08080800, 24, "US"},        // 8.8.8.0/24
    {0x01010101, 32, "AU"},        // 1.1.1.1/32
    {0xC1000000, 8, "NL", true},   // 193.0.0.0/8, registered country only
    {0x0A000000, 8, "GB"},         // 10.0.0.0/8
    {0x7F000000, 8, "GB"},         // 127.0.0.0/8
    {0xA9FE0000, 16, "GB"},        // 169.254.0.0/16
    {0xC0A80000, 16, "GB"},        // 192.168.0.0/16
    {0xAC100000, 12, "GB"},        // 172.16.0.0/12
    {0xE0000000, 4, "GB"},         // 224.0.0.0/4
    {0x02000000, 8, "A1"},         // 2.0.0.0/8, an anonymous-proxy mark
};

struct Case {
  const char* address;
  const char* code;
};

const Case kCases[] = {
    {"81.1.2.3", "DE"},   {"81.2.3.4", "FR"},   {"81.3.0.0", "DE"},  {"8.8.8.8", "US"},
    {"8.8.8.255", "US"},  {"8.8.9.1", ""},      {"1.1.1.1", "AU"},   {"1.1.1.2", ""},
    {"193.1.2.3", "NL"},  {"10.1.2.3", ""},     {"127.0.0.1", ""},   {"169.254.1.1", ""},
    {"192.168.1.1", ""},  {"172.20.0.1", ""},   {"172.32.0.1", ""},  {"224.0.0.1", ""},
    {"239.255.255.250", ""}, {"255.255.255.255", ""}, {"0.1.2.3", ""}, {"100.64.0.1", ""},
    {"", ""},             {"8.8.8", ""},        {"8.8.8.256", ""},   {"8.8.8.8 ", ""},
    {"8..8.8", ""},       {"a.b.c.d", ""},      {"8.8.8.8.8", ""},   {"0008.8.8.8", ""},
};

void ExpectCases(const CountryDatabase& db, const std::string& label) {
  for (const Case& c : kCases) EXPECT_EQ(db.lookup(std::string_view(c.address)), c.code) << label << " " << c.address;
}

TEST(CountryDb, LegacyFormat) {
  CountryDatabase db;
  ASSERT_TRUE(db.loadBytes(test::BuildLegacyCountryDb(kNetworks)));
  // The table's proxy mark names no country.
  EXPECT_EQ(db.lookup(std::string_view("2.1.1.1")), "");
  EXPECT_EQ(db.format(), CountryDatabase::Format::Legacy);
  ExpectCases(db, "legacy");
}

TEST(CountryDb, MaxMindShapes) {
  const MmdbShape shapes[] = {{24, 4, true}, {28, 6, true}, {32, 4, false}, {28, 4, false}, {24, 6, true}};
  for (const MmdbShape& shape : shapes) {
    CountryDatabase db;
    const std::string label = "mmdb " + std::to_string(shape.recordSize) + "/v" + std::to_string(shape.ipVersion);
    ASSERT_TRUE(db.loadBytes(test::BuildMmdbCountryDb(kNetworks, shape))) << label;
    EXPECT_EQ(db.format(), CountryDatabase::Format::MaxMind);
    ExpectCases(db, label);
    // A code that is not two letters names no country.
    EXPECT_EQ(db.lookup(std::string_view("2.1.1.1")), "") << label;
  }
}

TEST(CountryDb, NoDatabaseAnswersNothing) {
  CountryDatabase none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.lookup(std::string_view("8.8.8.8")), "");
  for (const std::string& bytes : {std::string(), std::string("not a database"), std::string(64, '\xFF')}) {
    CountryDatabase db;
    EXPECT_FALSE(db.loadBytes(bytes));
    EXPECT_TRUE(db.empty());
    EXPECT_EQ(db.lookup(0x08080808u), "");
  }
}

// Every cut of a database and every single damaged byte reads safely (the sanitizers
// watch) and never invents a code that is not two capital letters.
TEST(CountryDb, DamagedFilesReadSafely) {
  const std::vector<std::string> files = {test::BuildMmdbCountryDb(kNetworks, {28, 6, true}),
                                          test::BuildLegacyCountryDb(kNetworks)};
  const uint32_t probes[] = {0x08080808, 0x51020304, 0xC1010203, 0x01010101, 0x05060708};
  auto check = [&](const std::string& bytes) {
    CountryDatabase db;
    db.loadBytes(bytes);
    for (uint32_t ip : probes) {
      const std::string code = db.lookup(ip);
      EXPECT_TRUE(code.empty() || code.size() == 2) << code;
    }
  };
  for (const std::string& file : files) {
    for (size_t cut = 0; cut < file.size(); ++cut) check(file.substr(0, cut));
    for (size_t at = 0; at < file.size(); ++at) {
      std::string bent = file;
      bent[at] = static_cast<char>(bent[at] ^ 0xA5);
      check(bent);
    }
  }
}

TEST(MmdbFields, HeadsAndBounds) {
  struct FieldCase {
    std::string bytes;
    bool ok;
    int type;
    uint32_t size;
    size_t payload;
  };
  const FieldCase cases[] = {
      {"\x44" "abcd", true, mmdb::kString, 4, 1},
      {"\x5D\x01" + std::string(30, 'x'), true, mmdb::kString, 30, 2},
      {std::string("\x5E\x00\x01", 3) + std::string(286, 'x'), true, mmdb::kString, 286, 3},
      {std::string("\x20\x05", 2), true, mmdb::kPointer, 5, 2},
      {std::string("\x28\x00\x00", 3), true, mmdb::kPointer, 2048, 3},
      {std::string("\x30\x00\x00\x00", 4), true, mmdb::kPointer, 526336, 4},
      {std::string("\x38\x00\x00\x01\x00", 5), true, mmdb::kPointer, 256, 5},
      {std::string("\x04\x01", 2) + "abcd", true, mmdb::kInt32, 4, 2},
      {std::string("\xE3", 1), true, mmdb::kMap, 3, 1},
      {"\x44" "abc", false, 0, 0, 0},     // payload past the end
      {"\x5D", false, 0, 0, 0},           // size byte missing
      {std::string("\x28\x00", 2), false, 0, 0, 0},
      {std::string("\x00", 1), false, 0, 0, 0},      // extended type missing
      {std::string("\x00\x09", 2), false, 0, 0, 0},  // type 16 does not exist
      {"", false, 0, 0, 0},
  };
  for (const FieldCase& c : cases) {
    const std::optional<mmdb::Field> f = mmdb::ReadField(c.bytes, 0);
    ASSERT_EQ(f.has_value(), c.ok) << testing::PrintToString(c.bytes);
    if (!f) continue;
    EXPECT_EQ(f->type, c.type);
    EXPECT_EQ(f->size, c.size);
    EXPECT_EQ(f->payload, c.payload);
  }
}

TEST(MmdbFields, LoopsAndDepthEnd) {
  // A pointer to itself, and a chain of pointers longer than any real file uses.
  EXPECT_FALSE(mmdb::ReadResolved(std::string("\x20\x00", 2), 0));
  EXPECT_FALSE(mmdb::ReadString(std::string("\x20\x02\x20\x04\x20\x06\x20\x08\x20\x0A\x41x", 12), 0));
  EXPECT_EQ(mmdb::ReadString(std::string("\x20\x02\x20\x04\x41x", 6), 0), "x");
  // Arrays nested deeper than any real file: skipping gives up rather than recursing on.
  std::string nested;
  for (int i = 0; i < 40; ++i) nested += std::string("\x01\x04", 2);
  nested += "\x41x";
  EXPECT_FALSE(mmdb::Skip(nested, 0));
  EXPECT_EQ(mmdb::Skip(nested.substr(60), 0), nested.size() - 60);
  // A map claiming more entries than the bytes hold.
  EXPECT_FALSE(mmdb::FindKey(std::string("\xFD\xFF\xFF\xFF", 4), 0, "country"));
}

TEST(CountryDb, OpensTheFirstUsablePlace) {
  test::TempFolder dir;
  const std::string bad = dir.file("bad.mmdb"), good = dir.file("good.mmdb"), legacy = dir.file("GeoIP.dat");
  test::WriteFile(bad, "garbage");
  test::WriteFile(good, test::BuildMmdbCountryDb({{0x08080800, 24, "US"}}));
  test::WriteFile(legacy, test::BuildLegacyCountryDb({{0x08080800, 24, "CA"}}));
  EXPECT_TRUE(OpenCountryDatabase({dir.file("missing"), bad}).empty());
  EXPECT_TRUE(OpenCountryDatabase({}).empty());
  EXPECT_EQ(OpenCountryDatabase({dir.file("missing"), bad, good, legacy}).lookup(std::string_view("8.8.8.8")), "US");
  EXPECT_EQ(OpenCountryDatabase({bad, legacy, good}).lookup(std::string_view("8.8.8.8")), "CA");
  // A database survives being moved (the readers view its bytes).
  CountryDatabase moved = OpenCountryDatabase({legacy});
  CountryDatabase target = std::move(moved);
  EXPECT_EQ(target.lookup(std::string_view("8.8.8.8")), "CA");
}

// The database Debian's geoip-database installs, when present.
TEST(CountryDb, InstalledLegacyDatabase) {
  const std::string path = "/usr/share/GeoIP/GeoIP.dat";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "geoip-database is not installed";
  CountryDatabase db;
  ASSERT_TRUE(db.loadFile(path));
  EXPECT_EQ(db.format(), CountryDatabase::Format::Legacy);
  EXPECT_EQ(db.lookup(std::string_view("8.8.8.8")), "US");
  EXPECT_EQ(db.lookup(std::string_view("192.168.0.1")), "");
}

}  // namespace
}  // namespace gavrix
