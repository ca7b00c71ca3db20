// A fake master on loopback listing 20,000 servers in batches of 231 (no
// throttling): read by MasterClient, against the floor of a plain socket that
// asks and reads the same batches in a blocking loop.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

#include "master/master_client_qt.h"
#include "support/fake_server.h"
#include "support/loopback_net.h"
#include "support/master_replies.h"

using namespace gavrix;

namespace {

constexpr int kServers = 20000;
constexpr size_t kBatch = 231;
const std::string kFilter = "\\appid\\240";

struct FakeMaster {
  FakeMaster() {
    const auto list = test::ListedServers(kServers, true);
    index = fakes.add("127.0.0.5", 0, [list](const test::Received& r) -> std::vector<test::Datagram> {
      auto reply = test::ServeBatch(list, kBatch, r.bytes);
      if (reply.empty()) return {};
      return {reply};
    });
    fakes.start();
  }
  test::FakeServers fakes;
  int index = 0;
};

// As a function-local static, the master starts on first use only and is shared by both benchmarks
// and all their iterations.
FakeMaster& Master() {
  static FakeMaster m;
  return m;
}

// Each iteration starts the client and runs the local event loop until finished quits it. listed
// adds up the sizes of every listed signal.
void BM_MasterClient(benchmark::State& state) {
  FakeMaster& m = Master();
  MasterClient client;
  QEventLoop loop;
  int listed = 0;
  bool complete = false;
  QObject::connect(&client, &MasterClient::listed, &loop,
                   [&](const std::vector<MasterAddress>& a) { listed += static_cast<int>(a.size()); });
  QObject::connect(&client, &MasterClient::finished, &loop, [&](bool c, const MasterCounts&) {
    complete = c;
    loop.quit();
  });
  for (auto _ : state) {
    listed = 0;
    client.start(QHostAddress(QStringLiteral("127.0.0.5")), m.fakes.port(m.index), 255, kFilter);
    loop.exec();
    // A run that does not finish complete with exactly 20,000 addresses is reported as an error.
    if (!complete || listed != kServers) state.SkipWithError("the list is not whole");
  }
  state.counters["servers"] = listed;
}
BENCHMARK(BM_MasterClient)->Unit(benchmark::kMillisecond);

// The floor: one socket, a request, a blocking read, the next request from the last entry.
void BM_PlainSocketFloor(benchmark::State& state) {
  FakeMaster& m = Master();
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(m.fakes.port(m.index));
  ::inet_pton(AF_INET, "127.0.0.5", &to.sin_addr);
  int listed = 0;
  for (auto _ : state) {
    // A new socket per iteration with a 2-second receive timeout means a lost reply ends recv with
    // n < 6 instead of blocking forever.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    MasterAddress seed;
    listed = 0;
    uint8_t buf[2048];
    for (bool end = false; !end;) {
      // The first request carries a default MasterAddress, and each later request carries the last
      // entry read.
      const auto request = BuildMasterRequest(255, seed, kFilter);
      ::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n < 6) {
        state.SkipWithError("no answer");
        break;
      }
      for (ssize_t at = 6; at + 6 <= n; at += 6) {
        seed = {uint32_t{buf[at]} << 24 | uint32_t{buf[at + 1]} << 16 | uint32_t{buf[at + 2]} << 8 | buf[at + 3],
                static_cast<uint16_t>(buf[at + 4] << 8 | buf[at + 5])};
        // An entry equal to a default MasterAddress sets end, so no further request is sent once
        // this datagram is read. All other entries are counted.
        if (seed == MasterAddress{}) end = true;
        else ++listed;
      }
    }
    ::close(fd);
  }
  state.counters["servers"] = listed;
}
BENCHMARK(BM_PlainSocketFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  test::KeepNetworkOnLoopback();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
