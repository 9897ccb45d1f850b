/*
 * Checks which leftover temporaries a clean-up deletes, with an flock marking those still in use.
 * One function sweeps the folder of a target for names built on the target's own; the other takes
 * a single path and tells whether it removed that file.
 */
#include "platform/system/StaleTemporaries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

class StaleTemporariesTest : public ProgramTest {
 protected:
  // Holds the file locked as a running save holds its temporary.
  int Hold(const std::string& path) {
    // The caller closes the descriptor, which is what ends the lock.
    const int fd = open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(flock(fd, LOCK_EX), 0);
    return fd;
  }
};

TEST_F(StaleTemporariesTest, OnlyTheProgramsOwnTemporariesThatNoSaveHoldsGo) {
  const std::string target = WriteFile("A1150001.DBD", "data");
  const std::string killed = WriteFile(".A1150001.DBD.Ab12Cd", "killed save");
  const std::string running = WriteFile(".A1150001.DBD.Zz99Yy", "running save");
  // Each name misses one part of the pattern: the six-character ending, the target's name or the
  // leading dot.
  const std::string others[] = {WriteFile(".A1150001.DBD.old", "the user's"),
                                WriteFile(".B1150001.DBD.Ab12Cd", "another file's"),
                                WriteFile("A1150001.DBD.Ab12Cd", "not hidden")};
  const int held = Hold(running);
  RemoveStaleTemporariesBeside(target);
  EXPECT_FALSE(fs::exists(ToFsPath(killed)));
  EXPECT_TRUE(fs::exists(ToFsPath(running)));
  EXPECT_TRUE(fs::exists(ToFsPath(target)));
  for (const std::string& other : others) EXPECT_TRUE(fs::exists(ToFsPath(other))) << other;

  // A master form's temporary: one a save holds stays, a folder is no file.
  const std::string formTemporary = WriteFile("A1234$x$", "form");
  const int formHeld = Hold(formTemporary);
  EXPECT_FALSE(RemoveUnheldTemporary(formTemporary));
  // With the lock gone the same call now succeeds, so the lock alone had kept the file.
  close(formHeld);
  EXPECT_TRUE(RemoveUnheldTemporary(formTemporary));
  EXPECT_FALSE(fs::exists(ToFsPath(formTemporary)));
  fs::create_directories(FolderPath() / "B1234$x$");
  EXPECT_FALSE(RemoveUnheldTemporary(Folder() + "B1234$x$"));
  close(held);
}

}  // namespace
}  // namespace vyr::test
