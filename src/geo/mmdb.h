// MaxMind DB files: a binary search tree over the address bits, a data section of typed
// values (maps, strings, numbers, pointers) and a metadata map at the end of the file.
// Only what a country lookup needs is read: the tree and country.iso_code (or
// registered_country.iso_code when the country is absent).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gavrix {

class MmdbReader {
 public:
  // Reads the metadata and checks the tree's size against the file; false when the file
  // is not a usable database. The bytes must outlive the reader.
  bool open(std::string_view file);
  // The address's country code; empty when the database has none for it.
  std::string_view lookup(uint32_t ip) const;

  uint32_t nodeCount() const { return nodeCount_; }

 private:
  uint32_t record(uint32_t node, int bit) const;

  std::string_view file_;
  std::string_view data_;  // the data section, which pointers count from
  uint32_t nodeCount_ = 0;
  uint32_t recordSize_ = 0;  // bits: 24, 28 or 32
  uint32_t ipv4Start_ = 0;   // the node the IPv4 addresses start from
};

// The data section's value decoder, exposed for the tests and the fuzz target.
namespace mmdb {

enum Type : int {
  kPointer = 1, kString = 2, kDouble = 3, kBytes = 4, kUint16 = 5, kUint32 = 6, kMap = 7,
  kInt32 = 8, kUint64 = 9, kUint128 = 10, kArray = 11, kContainer = 12, kEndMarker = 13,
  kBoolean = 14, kFloat = 15
};

// One value's head: its type, its size (entries of a map or an array, bytes otherwise, the
// target of a pointer) and where its payload starts.
struct Field {
  int type = 0;
  uint32_t size = 0;
  size_t payload = 0;
};

std::optional<Field> ReadField(std::string_view section, size_t pos);
// The field at pos with pointers followed (at most a few in a row).
std::optional<Field> ReadResolved(std::string_view section, size_t pos);
// Where the value after the one at pos starts; nullopt when it does not fit or nests too deep.
std::optional<size_t> Skip(std::string_view section, size_t pos, int depth = 0);
// The value of a map's key, as the position of its field; nullopt when absent or malformed.
std::optional<size_t> FindKey(std::string_view section, size_t mapPos, std::string_view key);
std::optional<std::string_view> ReadString(std::string_view section, size_t pos);
std::optional<uint64_t> ReadUnsigned(std::string_view section, size_t pos);

}  // namespace mmdb

}  // namespace gavrix
