// Entry point of the tests that need a real X server: run inside
// tests/x11/xsession.sh (Xvfb, openbox, trayer), one X session per test.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "query/udp_endpoint_qt.h"
#include "support/loopback_net.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "x11_tests: no DISPLAY; run through tests/x11/xsession.sh\n");
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  // An empty home of the run's own, inherited by the programs the tests start:
  // nothing finds this machine's Steam or writes into the user's folders.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  qputenv("HOME", home.path().toLocal8Bit());
  gavrix::UdpEndpoint::SetDefaultResolver([](const QString&) { return std::optional<QHostAddress>(); });
  // The local address and the interface list stay on loopback, as in every test program.
  gavrix::test::KeepNetworkOnLoopback();
  return RUN_ALL_TESTS();
}
