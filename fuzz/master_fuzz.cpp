// libFuzzer target: arbitrary replies through the master series logic (the
// batch decoder, the sieve, the pacing), and arbitrary cached list files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "input_format.h"
#include "master/master_cache.h"
#include "master/master_query.h"

namespace {

using namespace gavrix;
namespace fm = gavrix::fuzz::master;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// A request: 0x31, the region, a seed that reads as an address, NUL, the filter, NUL.
void CheckRequest(const std::vector<uint8_t>& r, std::string_view filter) {
  // Checks the request's shape: at least four bytes, 0x31, region 255, and a closing NUL.
  if (r.size() < 4 || r[0] != 0x31 || r[1] != 255 || r.back() != 0) Fail("request of another shape");
  // The text runs from byte 2 up to the closing NUL, so it holds the seed, a NUL and the filter.
  const std::string_view text(reinterpret_cast<const char*>(r.data()) + 2, r.size() - 3);
  const size_t nul = text.find('\0');
  // The part before the first NUL must parse as an address, and the part after it must equal the
  // filter exactly.
  if (nul == std::string_view::npos || !ParseAddress(text.substr(0, nul))) Fail("request without a seed");
  if (text.substr(nul + 1) != filter) Fail("request with another filter");
}

void Replies(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const bool loopback = data[0] & fm::kLoopbackMaster;
  const std::string filter = "\\appid\\10";
  MasterQuery q(255, filter, loopback);
  std::unordered_set<uint64_t> listed;
  int64_t now = 0;
  CheckRequest(q.start(now).send, filter);
  // In each record, the low 15 bits of the head give the length, cut to the bytes that remain; bit
  // 15 first moves the clock on by 3000 and ticks the series.
  for (size_t at = 1; at + 2 <= size;) {
    const uint16_t head = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
    at += 2;
    const size_t length = std::min<size_t>(head & 0x7FFF, size - at);
    // Read before the reply, so a reply that arrives after the series has finished must produce
    // neither a send nor listed addresses.
    const bool wasDone = q.done();
    if (head & fm::kTickFirst) {
      now += 3000;
      const auto tick = q.tick(now);
      if (!tick.send.empty()) CheckRequest(tick.send, filter);
    }
    const auto step = q.received(now, data + at, length);
    at += length;
    if (!step.send.empty()) CheckRequest(step.send, filter);
    if (wasDone && (!step.send.empty() || !step.listed.empty())) Fail("a finished series went on");
    for (const MasterAddress& a : step.listed) {
      const uint32_t top = a.ip >> 24;
      // Rejects port 0, a top byte of 0 or 224 and above, 169.254/16 (0xA9FE), and 127/8 unless
      // the master is on loopback.
      if (a.port == 0 || top == 0 || top >= 224 || a.ip >> 16 == 0xA9FE || (top == 127 && !loopback))
        Fail("an address no server can be at was listed");
      if (!listed.insert(a.key()).second) Fail("an address was listed twice");
    }
  }
  // The series' own listed count must equal the number of distinct addresses seen.
  if (q.counts().listed != static_cast<int>(listed.size())) Fail("listed count differs");
}

// Text that does not parse is ignored. A parsed list must not exceed kMaxCachedEntries and must
// read back equal after FormatMasterCache.
void CacheText(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto list = ParseMasterCache(text, fm::kCacheKey);
  if (!list) return;
  if (list->size() > kMaxCachedEntries) Fail("cache list too long");
  if (ParseMasterCache(FormatMasterCache(fm::kCacheKey, *list), fm::kCacheKey) != list) Fail("cache round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Bit 0 of byte 0 picks the branch, and the branch receives the input without that byte.
  if (data[0] & fm::kCacheText) CacheText(data + 1, size - 1);
  else Replies(data + 1, size - 1);
  return 0;
}
