/*
 * Checks that one copy of the program stays open and that later starts pass it their parameters.
 * First and second copy live in the same process as two TMainInstance objects sharing a server
 * name, and a counting callback shows when a start is told to end. The constructor settles the
 * role of each copy, while the first copy receives the parameters later through the event loop.
 */
#include "shell/instance/ui/MainInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QUuid>
#include <QWidget>

#include <memory>

#include "shell/instance/InstanceLock.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class MainInstanceTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A fresh random name for each test keeps it apart from other tests and from a copy of the
    // program running on the same machine.
    serverName = "vyr-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    window.show();
  }
  void TearDown() override {
    QLocalServer::removeServer(serverName);
    // removeServer deals with the socket only, so the lock file has to be deleted separately.
    QFile::remove(QString::fromStdString(LockFile()));
    ProgramTest::TearDown();
  }
  // Must give the same path as the one TMainInstance locks, because tests take that lock
  // themselves to play another copy.
  std::string LockFile() const {
    return InstanceLockFile(serverName.toStdString(), QDir::tempPath().toStdString());
  }

  QString serverName;
  QWidget window;
};

TEST_F(MainInstanceTest, SecondStartHandsItsParametersToTheFirstAndEnds) {
  int firstEnded = 0;
  TMainInstance first(&window, {}, serverName, [&] { ++firstEnded; });
  ASSERT_TRUE(first.IsFirstCopy());
  EXPECT_EQ(firstEnded, 0);
  // The spy has to watch before the second copy starts, or the signal could be missed.
  QSignalSpy received(&first, &TMainInstance::ParametersReceived);

  QWidget secondWindow;
  int secondEnded = 0;
  TMainInstance second(&secondWindow, {"/usr/bin/vyr.exe", "A", "B"}, serverName, [&] { ++secondEnded; });
  // The callback has already run when the constructor returns, so no event loop is needed on this
  // side.
  EXPECT_EQ(secondEnded, 1);
  EXPECT_FALSE(second.IsFirstCopy());

  // The first copy reads its socket in the event loop, which wait runs for up to five seconds.
  ASSERT_TRUE(received.wait(5000));
  // The program path, ending in .exe, is dropped and each remaining parameter is followed by a
  // blank.
  EXPECT_EQ(received.at(0).at(0).toByteArray(), QByteArray("A B "));
}

TEST_F(MainInstanceTest, SecondStartWithoutParametersStillRestoresTheFirstWindow) {
  TMainInstance first(&window, {}, serverName, [] {});
  window.showMinimized();
  QSignalSpy received(&first, &TMainInstance::ParametersReceived);
  int secondEnded = 0;
  TMainInstance second(nullptr, {}, serverName, [&] { ++secondEnded; });
  EXPECT_EQ(secondEnded, 1);
  ASSERT_TRUE(received.wait(5000));
  // An empty text is still sent and signalled, for the message itself is what brings the window
  // back.
  EXPECT_TRUE(received.at(0).at(0).toByteArray().isEmpty());
  EXPECT_FALSE(window.isMinimized());
}

TEST_F(MainInstanceTest, AStaleSocketOfAnEndedCopyDoesNotStopTheFirstStart) {
  // A crashed copy leaves its socket file behind; nobody answers on it.
  QFile stale(QDir::tempPath() + "/" + serverName);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  int ended = 0;
  TMainInstance first(&window, {"A"}, serverName, [&] { ++ended; });
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(first.IsFirstCopy());
}

TEST_F(MainInstanceTest, AStartThatFindsTheLockHeldEndsEvenBeforeTheOtherListens) {
  // The other start took the lock a moment ago and does not listen yet.
  auto other = std::make_unique<InstanceLock>(LockFile());
  ASSERT_TRUE(other->Held());
  int ended = 0;
  {
    TMainInstance second(&window, {"A"}, serverName, [&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(second.IsFirstCopy());
    EXPECT_GT(clock->Waits, 0);  // it was asked again before this start gave way
  }
  // Once the other has ended, the next start is the first copy and holds the lock.
  other.reset();
  TMainInstance next(&window, {}, serverName, [&] { ++ended; });
  // Still 1 from the earlier start: the same counter is used again, and this copy was not told to
  // end.
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(next.IsFirstCopy());
  // Being refused from outside proves that the running copy keeps the lock after its constructor
  // is done.
  EXPECT_EQ(InstanceLock(LockFile()).Result(), InstanceLock::State::Refused);
}

}  // namespace
}  // namespace vyr
