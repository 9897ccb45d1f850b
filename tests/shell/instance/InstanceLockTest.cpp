/*
 * Checks the file lock that decides which start is the first copy. The lock is tried from the same
 * process, from a separate flock command, and on paths that are no ordinary file. An InstanceLock
 * holds the lock for as long as the object lives, so the tests control it by creating and
 * destroying objects.
 */
#include "shell/instance/InstanceLock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "platform/system/ProcessLauncher.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

class InstanceLockTest : public test::ProgramTest {
 protected:
  std::string LockFile() const { return (FolderPath() / "DAZU.instance.lock").string(); }
};

TEST_F(InstanceLockTest, ASecondLockIsRefusedWhileTheFirstIsHeldAndGrantedAfter) {
  // Kept by pointer so that the lock can be released in the middle of the test.
  auto first = std::make_unique<InstanceLock>(LockFile());
  ASSERT_EQ(first->Result(), InstanceLock::State::Held);
  // The file may be read and written by its owner alone.
  EXPECT_EQ((fs::status(LockFile()).permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);
  {
    // Refused although it comes from the same process, so the lock belongs to the open file and
    // not to the process.
    InstanceLock second(LockFile());
    EXPECT_EQ(second.Result(), InstanceLock::State::Refused);
  }
  // Another process asks the same way (util-linux flock, not waiting).
  SystemProcessLauncher launcher;
  // With --nonblock the command ends with 1 if the lock is taken; otherwise it runs "true" and
  // ends with 0.
  EXPECT_EQ(launcher.Run({"flock", {"--nonblock", LockFile(), "true"}, {}, true, {}}).ExitCode, 1);

  first.reset();
  EXPECT_EQ(launcher.Run({"flock", {"--nonblock", LockFile(), "true"}, {}, true, {}}).ExitCode, 0);
  InstanceLock again(LockFile());
  EXPECT_TRUE(again.Held());
}

TEST_F(InstanceLockTest, ALinkOrAFolderInPlaceOfTheLockFileTakesNoLock) {
  // The target exists, so the failure comes from the link itself and not from a link that leads
  // nowhere.
  WriteFile("target");
  fs::create_symlink(FolderPath() / "target", LockFile());
  EXPECT_EQ(InstanceLock(LockFile()).Result(), InstanceLock::State::Failed);
  fs::remove(LockFile());
  fs::create_directory(LockFile());
  EXPECT_EQ(InstanceLock(LockFile()).Result(), InstanceLock::State::Failed);
}

TEST_F(InstanceLockTest, TheLockFileLiesBesideTheSocket) {
  EXPECT_EQ(InstanceLockFile("/run/user/1000/DAZU.instance", "/tmp"), "/run/user/1000/DAZU.instance.lock");
  // A bare server name has no folder of its own, so the lock goes into the given one, joined by
  // exactly one slash.
  EXPECT_EQ(InstanceLockFile("DAZU.instance-1000", "/tmp"), "/tmp/DAZU.instance-1000.lock");
  EXPECT_EQ(InstanceLockFile("DAZU.instance-1000", "/tmp/"), "/tmp/DAZU.instance-1000.lock");
}

}  // namespace
}  // namespace vyr
