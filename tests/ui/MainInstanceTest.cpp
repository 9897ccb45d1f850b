/*
 * Checks how a second program start finds the first one through a local server name, passes its
 * parameters on and ends. Both copies live in one process here, so an end callback that counts
 * calls stands in for quitting, and a signal spy on the first copy shows what arrived.
 */
#include "shell/instance/ui/MainInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QUuid>
#include <QWidget>

namespace vyr {
namespace {

class MainInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh name per test keeps parallel runs, and a real running copy, from answering each
    // other.
    serverName = "vyr-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    window.show();
  }
  void TearDown() override { QLocalServer::removeServer(serverName); }

  QString serverName;
  QWidget window;
};

TEST_F(MainInstanceTest, SecondStartHandsItsParametersToTheFirstAndEnds) {
  int firstEnded = 0;
  TMainInstance first(&window, {}, serverName, [&] { ++firstEnded; });
  ASSERT_TRUE(first.IsFirstCopy());
  EXPECT_EQ(firstEnded, 0);
  // The spy has to be connected before the second copy starts, or it could miss the signal.
  QSignalSpy received(&first, &TMainInstance::ParametersReceived);

  QWidget secondWindow;
  int secondEnded = 0;
  TMainInstance second(&secondWindow, {"/usr/bin/vyr.exe", "A", "B"}, serverName, [&] { ++secondEnded; });
  EXPECT_EQ(secondEnded, 1);
  EXPECT_FALSE(second.IsFirstCopy());

  // Waiting runs the event loop, which the first copy needs to receive the data.
  ASSERT_TRUE(received.wait(5000));
  // The leading program path is dropped and each parameter is followed by a space.
  EXPECT_EQ(received.at(0).at(0).toByteArray(), QByteArray("A B "));
}

TEST_F(MainInstanceTest, SecondStartWithoutParametersStillRestoresTheFirstWindow) {
  TMainInstance first(&window, {}, serverName, [] {});
  window.showMinimized();
  QSignalSpy received(&first, &TMainInstance::ParametersReceived);
  int secondEnded = 0;
  // The second copy gets no window at all, so the restored window can only be the first one's.
  TMainInstance second(nullptr, {}, serverName, [&] { ++secondEnded; });
  EXPECT_EQ(secondEnded, 1);
  ASSERT_TRUE(received.wait(5000));
  EXPECT_TRUE(received.at(0).at(0).toByteArray().isEmpty());
  EXPECT_FALSE(window.isMinimized());
}

TEST_F(MainInstanceTest, AStaleSocketOfAnEndedCopyDoesNotStopTheFirstStart) {
  // A crashed copy leaves its socket file behind; nobody answers on it.
  QFile stale(QDir::tempPath() + "/" + serverName);
  // An ordinary file at the path where Qt puts a local socket of this name on Unix occupies the
  // name without a listener.
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  int ended = 0;
  TMainInstance first(&window, {"A"}, serverName, [&] { ++ended; });
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(first.IsFirstCopy());
}

}  // namespace
}  // namespace vyr
