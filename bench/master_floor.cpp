// The floor of the master list benchmark: reads a master's batches from one
// socket, each request seeded with the last address received, and sends the
// Source info query to every address listed, with nothing else around it.
// usage: master_floor MASTER_ADDRESS PORT; prints the number of queries sent.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  timeval tv{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in master{};
  master.sin_family = AF_INET;
  master.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[2])));
  inet_pton(AF_INET, argv[1], &master.sin_addr);
  static const char kQuery[] = "\xFF\xFF\xFF\xFFTSource Engine Query";
  std::string seed = "0.0.0.0:0";
  int sent = 0;
  for (;;) {
    std::string request = "\x31\xFF";
    request += seed;
    request.push_back('\0');
    request += "\\appid\\240";
    request.push_back('\0');
    sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&master), sizeof master);
    unsigned char buf[1500];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 6) break;
    bool end = false;
    for (ssize_t i = 6; i + 6 <= n; i += 6) {
      sockaddr_in to{};
      to.sin_family = AF_INET;
      std::memcpy(&to.sin_addr, buf + i, 4);
      std::memcpy(&to.sin_port, buf + i + 4, 2);
      if (to.sin_addr.s_addr == 0 && to.sin_port == 0) {
        end = true;
        break;
      }
      sendto(fd, kQuery, sizeof kQuery, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
      ++sent;
      char text[32];
      inet_ntop(AF_INET, &to.sin_addr, text, sizeof text);
      seed = std::string(text) + ":" + std::to_string(ntohs(to.sin_port));
    }
    if (end) break;
  }
  std::printf("%d\n", sent);
  close(fd);
  return 0;
}
