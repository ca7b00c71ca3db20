// gavrix-scan over 250 fake servers on 127.0.0.1 .. 127.0.0.250, every one
// answering: the whole process from start to exit, against the floor of a
// minimal program that sends the 250 queries with sendto() and reads the 250
// replies. Goals: under 15 ms, and at most 3 times the floor.
// usage: scan_tool_bench [ROUNDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "process_run.h"
#include "support/fake_server.h"
#include "support/replies.h"

namespace {

using gavrix::bench::Median;
using gavrix::bench::Run;
using gavrix::bench::Spawn;

constexpr int kServers = 250;

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  gavrix::test::FakeServers fakes;
  uint16_t port = 0;
  for (int i = 1; i <= kServers; ++i) {
    gavrix::test::SourceInfo info;
    info.name = "bench " + std::to_string(i);
    const int s = fakes.add("127.0.0." + std::to_string(i), port, gavrix::test::AnswerInfo(gavrix::test::Build(info)));
    port = fakes.port(s);
  }
  fakes.start();
  const std::string p = std::to_string(port);

  std::vector<double> scan, floor, startup;
  int listed = 0;
  for (int i = 0; i < rounds; ++i) {
    Run f = Spawn({SENDTO_FLOOR_PATH, p, std::to_string(kServers)});
    Run s = Spawn({GAVRIX_SCAN_PATH, "--port", p, "--wait", "500", "127.0.0.1-127.0.0." + std::to_string(kServers)});
    // The same program doing nothing: what loading Qt and starting costs on this machine.
    startup.push_back(Spawn({GAVRIX_SCAN_PATH, "--help"}).ms);
    if (f.code != 0 || s.code != 0) {
      std::fprintf(stderr, "round %d: floor exit %d, gavrix-scan exit %d\n", i, f.code, s.code);
      continue;
    }
    listed = static_cast<int>(std::count(s.out.begin(), s.out.end(), '\n')) - 1;  // minus the header
    floor.push_back(f.ms);
    scan.push_back(s.ms);
  }
  if (scan.empty()) return 1;
  const double ms = Median(scan), fl = Median(floor);
  std::printf("gavrix-scan, %d fake servers on loopback, whole process: median %.2f ms (best %.2f), %d listed\n",
              kServers, ms, *std::min_element(scan.begin(), scan.end()), listed);
  std::printf("sendto floor, whole process: median %.2f ms (best %.2f)\n", fl,
              *std::min_element(floor.begin(), floor.end()));
  std::printf("gavrix-scan --help (start and exit only): median %.2f ms (best %.2f)\n", Median(startup),
              *std::min_element(startup.begin(), startup.end()));
  std::printf("ratio %.2f (goal <= 3), goal under 15 ms: %s\n", ms / fl, ms < 15 ? "met" : "missed");
  return 0;
}
