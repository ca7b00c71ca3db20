// gavrix-scan --master as a whole process: a fake master on loopback lists
// 20,000 fake servers (127.x.y.z, none answering) in batches of 231, and the
// program lists and queries every one; against a minimal program that reads
// the same batches and sends the same 20,000 queries.
// usage: master_tool_bench [ROUNDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "process_run.h"
#include "support/fake_server.h"
#include "support/master_replies.h"

namespace {

using gavrix::bench::Median;
using gavrix::bench::Run;
using gavrix::bench::Spawn;

constexpr int kServers = 20000;

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const auto list = gavrix::test::ListedServers(kServers, true);  // 127.2.1.1 on
  gavrix::test::FakeServers fakes;
  const int master = fakes.add("127.0.0.9", 0, [&list](const gavrix::test::Received& r) {
    std::vector<gavrix::test::Datagram> out;
    auto reply = gavrix::test::ServeBatch(list, 231, r.bytes);
    if (!reply.empty()) out.push_back(reply);
    return out;
  });
  fakes.start();
  const std::string port = std::to_string(fakes.port(master));
  const std::string expect = "master list: " + std::to_string(kServers) + " listed";

  std::vector<double> scan, floor;
  for (int i = 0; i < rounds; ++i) {
    Run f = Spawn({MASTER_FLOOR_PATH, "127.0.0.9", port}, true);
    Run s = Spawn({GAVRIX_SCAN_PATH, "--master", "127.0.0.9:" + port, "--game", "CSS", "--no-cache", "--wait", "0"}, true);
    if (f.code != 0 || std::atoi(f.out.c_str()) != kServers || s.out.find(expect) == std::string::npos) {
      std::fprintf(stderr, "round %d: floor exit %d (%s), gavrix-scan exit %d: %s\n", i, f.code, f.out.c_str(), s.code,
                   s.out.c_str());
      continue;
    }
    floor.push_back(f.ms);
    scan.push_back(s.ms);
  }
  if (scan.empty()) return 1;
  const double ms = Median(scan), fl = Median(floor);
  std::printf("gavrix-scan --master, %d servers in batches of 231, whole process: median %.1f ms (best %.1f)\n",
              kServers, ms, *std::min_element(scan.begin(), scan.end()));
  std::printf("floor (read the batches, sendto each): median %.1f ms (best %.1f)\n", fl,
              *std::min_element(floor.begin(), floor.end()));
  std::printf("ratio %.2f\n", ms / fl);
  return 0;
}
