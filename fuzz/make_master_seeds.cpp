// Writes a small seed corpus for the master list fuzz target: series of
// batches, silences and the end marker, and cached list files.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "input_format.h"
#include "master/master_cache.h"
#include "support/master_replies.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fm = gavrix::fuzz::master;
using gavrix::MasterAddress;
using gavrix::test::Ip;
using gavrix::test::ListedServers;
using gavrix::test::MasterReply;

// The 16-bit head holds the reply length, with kTickFirst (bit 15) set when the clock should move
// on before the reply. Replies must stay under 0x8000 bytes or their length would run into that
// flag.
void Record(Bytes& input, const Bytes& reply, bool tickFirst = false) {
  const uint16_t head = static_cast<uint16_t>(reply.size() | (tickFirst ? fm::kTickFirst : 0));
  input.push_back(static_cast<uint8_t>(head));
  input.push_back(static_cast<uint8_t>(head >> 8));
  input.insert(input.end(), reply.begin(), reply.end());
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> seeds;
  const std::vector<MasterAddress> odd = {{Ip(10, 0, 0, 1), 0}, {Ip(127, 0, 0, 1), 27015}, {Ip(169, 254, 3, 3), 27015},
                                          {Ip(230, 1, 1, 1), 27015}, {Ip(0, 9, 9, 9), 27015}, {Ip(10, 0, 0, 2), 27015},
                                          {Ip(10, 0, 0, 2), 27015}};
  // Byte 0 is 0, so the target reads replies; the second byte runs once off loopback and once with
  // kLoopbackMaster set, and ListedServers is told the same.
  for (uint8_t flags : {uint8_t{0}, fm::kLoopbackMaster}) {
    Bytes s = {0, flags};
    Record(s, MasterReply(ListedServers(40, flags != 0)));
    Record(s, MasterReply(odd));
    Record(s, MasterReply(ListedServers(40, flags != 0)), true);  // a late copy after a silence
    Record(s, MasterReply(ListedServers(10, flags != 0, 40), true));
    seeds.push_back(s);
  }
  // Eight five-byte replies, each preceded by a 3 s tick, then the addresses above in a final
  // reply built with MasterReply's second argument set.
  Bytes silent = {0, 0};
  for (int i = 0; i < 8; ++i) Record(silent, {0xFF, 0xFF, 0xFF, 0xFF, 0x66}, true);
  Record(silent, MasterReply(odd, true));
  seeds.push_back(silent);
  // With byte 0 set to kCacheText, the target parses the rest as a cached list: one text written
  // by FormatMasterCache with 20 servers, and one typed by hand with a line x before an address.
  for (const std::string& text : {gavrix::FormatMasterCache(fm::kCacheKey, ListedServers(20)),
                                  std::string("gavrix master list 1\r\nkey ") + fm::kCacheKey + "\r\nx\r\n1.2.3.4:5"}) {
    Bytes s = {fm::kCacheText};
    s.insert(s.end(), text.begin(), text.end());
    seeds.push_back(s);
  }
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::vector<Bytes> seeds = Seeds();
  for (size_t i = 0; i < seeds.size(); ++i) {
    std::ofstream out(std::string(argv[1]) + "/master-seed-" + std::to_string(i), std::ios::binary);
    out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
  }
  return 0;
}
