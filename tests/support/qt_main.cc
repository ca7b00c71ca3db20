// Test entry point for widget tests: one QApplication for the whole run, offscreen.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "master/master_list_qt.h"
#include "query/udp_endpoint_qt.h"
#include "support/loopback_net.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // An empty home of the run's own, inherited by the programs the tests start:
  // nothing finds this machine's Steam or writes into the user's folders.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  qputenv("HOME", home.path().toLocal8Bit());
  // No test may reach a real network: names never go to a name server, and the
  // local address and the interface list (and so the broadcast) stay on
  // loopback unless a test says otherwise.
  gavrix::UdpEndpoint::SetDefaultResolver([](const QString&) { return std::optional<QHostAddress>(); });
  // Masters are named by loopback addresses only.
  gavrix::MasterList::SetDefaultResolver([](const QString& name) {
    QHostAddress a;
    return a.setAddress(name) && a.isLoopback() ? std::optional<QHostAddress>(a) : std::nullopt;
  });
  gavrix::test::KeepNetworkOnLoopback();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
