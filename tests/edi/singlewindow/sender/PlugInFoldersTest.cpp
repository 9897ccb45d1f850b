/*
 * Checks that SetupPlugInFolders places the plug-in's exchange and log files under XDG_DATA_HOME,
 * which the fixture points into the test's folder, while the program folder is write-protected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "common/datafile/WorkFolders.h"
#include "edi/singlewindow/sender/ScopedDataHome.h"
#include "platform/system/AtomicFile.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

// The files the program writes for the plug-in live in the user's data
// folder: a read-only program folder does not stop them.
class PlugInFoldersTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    dataHome_ = std::make_unique<ScopedDataHome>(Folder() + "data");
  }
  void TearDown() override {
    dataHome_.reset();
    // Gives back the write permission the test took away. This overload throws when the path is
    // missing, so a test on this fixture has to create "program" first.
    fs::permissions(FolderPath() / "program", fs::perms::owner_all);
    ProgramTest::TearDown();
  }

 private:
  std::unique_ptr<ScopedDataHome> dataHome_;
};

TEST_F(PlugInFoldersTest, PlugInFilesLeaveTheProgramFolder) {
  fs::create_directories(FolderPath() / "program");
  fs::create_directories(FolderPath() / "plugin");
  fs::permissions(FolderPath() / "program", fs::perms::owner_read | fs::perms::owner_exec);
  Global.ProgramPath = Folder() + "program/";
  Global.PlugInPath = Folder() + "plugin";
  SetupPlugInFolders();
  EXPECT_EQ(Global.PlugInTurnBigFile, Folder() + "data/vyr/TurnBig.txt");
  EXPECT_EQ(Global.PlugInLogFile, Folder() + "data/vyr/VYRPlugIn.log");
  // The test never creates data/vyr itself, so a successful write also shows that the folder was
  // made along the way.
  EXPECT_TRUE(WriteFileAtomically(Global.PlugInTurnBigFile, "FA40\r\n").Ok);
}

}  // namespace
}  // namespace vyr::test
