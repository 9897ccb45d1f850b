/*
 * Runs the making and removal of the work folder tree inside the test folder. SetUp points the
 * program, database and user data paths there and installs a probe that reports a chosen amount of
 * free space, so the result does not hang on the real disk. SetupWorkFolders derives its paths
 * from the Global settings, which therefore have to be set before the call, and CleanupWorkFolders
 * takes the tree away again. The last test covers the message exchange and plug-in folders,
 * including places where no folder can be made.
 */
#include "common/datafile/WorkFolders.h"

#include <cstdlib>
#include <filesystem>

#include "common/Global.h"
#include "edi/singlewindow/sender/ScopedDataHome.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

class WorkFoldersTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.ProgramPath = Folder() + "prog/";
    Global.BaseDatabasePath = Folder() + "db/Database/";
    Global.DatabasePath = Global.BaseDatabasePath;
    // The user's data folder stands for the work drive: kept inside the test.
    if (const char* data = std::getenv("XDG_DATA_HOME")) savedDataHome = data;
    // The environment belongs to the whole process, so the former value is kept above and put back
    // in TearDown for the tests that follow.
    setenv("XDG_DATA_HOME", (Folder() + "xdg").c_str(), 1);
    // Notes which folder was asked about; returning false stands for a drive whose free space
    // cannot be read.
    InstallFreeSpaceProbe([this](const std::string& folder, std::uint64_t& freeBytes) {
      probed = folder;
      freeBytes = freeSpace;
      return readable;
    });
  }
  void TearDown() override {
    // The probe captures this fixture and must not outlive it.
    InstallFreeSpaceProbe(nullptr);
    if (savedDataHome.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    ProgramTest::TearDown();
  }
  static bool IsFolder(const std::string& folder) { return fs::is_directory(ToFsPath(folder)); }

  std::uint64_t freeSpace = 1ull << 40;
  bool readable = true;
  std::string probed;
  std::string savedDataHome;
};

TEST_F(WorkFoldersTest, FreeSpaceMustExceedThirtyMegabytes) {
  // The limit is 30 * 1024 * 1024 = 31457280 bytes. Exactly that much is refused and one byte more
  // is enough. In the third case the amount is ample, but the failed reading decides.
  const struct {
    std::uint64_t Free;
    bool Readable;
    bool Enough;
  } cases[] = {{31457280, true, false}, {31457281, true, true}, {1ull << 40, false, false}};
  for (const auto& c : cases) {
    freeSpace = c.Free;
    readable = c.Readable;
    Global.IsSpecifyWorkPath = true;
    Global.SpecifyWorkPath = Folder() + "work";
    EXPECT_TRUE(SetupWorkFolders()) << "a specified work folder is not checked";
    Global.IsSpecifyWorkPath = false;
    // Messages pile up over the loop, so each case counts only those added after this point: one
    // for a refusal, none otherwise.
    const std::size_t shown = ui->Messages().size();
    EXPECT_EQ(SetupWorkFolders(), c.Enough) << c.Free;
    EXPECT_EQ(probed, UserDataFolder());
    EXPECT_EQ(ui->Messages().size() - shown, c.Enough ? 0u : 1u);
    CleanupWorkFolders();
  }
}

TEST_F(WorkFoldersTest, SetupBuildsTheTreeAndCleanupRemovesIt) {
  Global.IsSpecifyWorkPath = true;
  // Given without a closing slash; the derived paths below still have their separators in place.
  Global.SpecifyWorkPath = Folder() + "work";
  ASSERT_TRUE(SetupWorkFolders());
  const std::string root = Folder() + "work/VYR/Works/";
  EXPECT_EQ(Global.WorkRootPath, root);
  EXPECT_EQ(Global.WorkDataPath, root + "Data/");
  EXPECT_EQ(Global.WorkDataXPath, root + "Data/DataX/");
  // Slot 0 uses the Data folder itself, while slot 10 has its own subfolder below it.
  EXPECT_EQ(Global.WorkFileSlots[0].WorkFolder, root + "Data/");
  EXPECT_EQ(Global.WorkFileSlots[10].WorkFolder, root + "Data/Data10/");
  for (const std::string& folder : {Global.WorkMainPath, Global.WorkUpgradePath, Global.WorkDataXPath,
                                    Global.WorkFileSlots[10].WorkFolder})
    EXPECT_TRUE(IsFolder(folder)) << folder;
  EXPECT_FALSE(IsFolder(Global.WorkDXPrintPath)) << "made only when printing";
  // The message folders lie beside the Database folder, not in it: db/Database/ leads to
  // db/XMLEDI/Output/.
  EXPECT_EQ(Global.XMLEDIOutputPath, Folder() + "db/XMLEDI/Output/");
  EXPECT_EQ(Global.XMLEDISenderPath, UserDataFolder() + "XMLEDI/Sender/");
  EXPECT_TRUE(IsFolder(Global.XMLEDIAttachPath));
  EXPECT_EQ(Global.RegistryDatabasePath, Global.DatabasePath);

  // Work tables go at exit; the per-user settings and extra data folders too.
  WriteFile("work/VYR/Works/Data/VYRDATA.DB");
  WriteFile("work/VYR/Works/Data/VYRTemp.INI");
  fs::create_directories(FolderPath() / "work/VYR/Works/DataExt01/DataX");
  WriteFile("work/VYR/Works/DataExt01/VYRTemp.INI");
  EXPECT_TRUE(CleanupWorkFolders());
  EXPECT_FALSE(IsFolder(root));
}

TEST_F(WorkFoldersTest, TheTemporaryOfAKilledSaveInTheWorkRootGoesAtStart) {
  Global.IsSpecifyWorkPath = true;
  Global.SpecifyWorkPath = Folder() + "work";
  fs::create_directories(FolderPath() / "work/VYR/Works");
  WriteFile("work/VYR/Works/tmp_A1150001.DBD", "half a save");
  // Shows that the clearing picks out single files and does not empty the work root.
  WriteFile("work/VYR/Works/notes.txt", "the user's");
  ASSERT_TRUE(SetupWorkFolders());
  EXPECT_FALSE(fs::exists(FolderPath() / "work/VYR/Works/tmp_A1150001.DBD"));
  EXPECT_TRUE(fs::exists(FolderPath() / "work/VYR/Works/notes.txt"));
}

TEST_F(WorkFoldersTest, DataFilesInAWorkFolderSurviveAndKeepItFromBeingRemoved) {
  const std::string folder = Folder() + "w/";
  fs::create_directories(ToFsPath(folder));
  WriteFile("w/VYRDATA.DB");
  for (const char* kept : {"w/A.DBD", "w/B.DBT", "w/C.DBL"}) WriteFile(kept);
  // Preparing a folder removes the old work table but leaves the three data file kinds, .DBD, .DBT
  // and .DBL.
  PrepareWorkFolder(folder);
  EXPECT_FALSE(fs::exists(FolderPath() / "w/VYRDATA.DB"));
  for (const char* kept : {"w/A.DBD", "w/B.DBT", "w/C.DBL"})
    EXPECT_TRUE(fs::exists(FolderPath() / kept)) << kept;
  EXPECT_FALSE(ForceRemoveDir(folder));
  EXPECT_TRUE(IsFolder(folder));
  // A folder that does not exist counts as removed.
  EXPECT_TRUE(ForceRemoveDir(Folder() + "never/"));
}

TEST_F(WorkFoldersTest, RemoteDesktopUsersGetSeparateTrees) {
  Global.RemoteDesktopMode = true;
  Global.IsSpecifyWorkPath = true;
  Global.SpecifyWorkPath = Folder() + "work/";
  SetupWorkFolders();
  // The user name becomes a level below Works, so two users of one machine do not share work
  // tables. The air edition changes the level above it to WorksAir.
  EXPECT_EQ(Global.WorkRootPath, Folder() + "work/VYR/Works/" + Global.WindowsUserName + "/");
  Global.AirEdition = true;
  SetupWorkFolders();
  EXPECT_EQ(Global.WorkRootPath, Folder() + "work/VYR/WorksAir/" + Global.WindowsUserName + "/");
}

TEST_F(WorkFoldersTest, MessageExchangeFolders) {
  std::string variable;
  Global.XMLEDIOutputPath = Folder() + "set/";
  // The second argument is both input and result: a path already set is kept and its folder made,
  // while an empty one is derived from BaseDatabasePath.
  EnsureXMLEDIFolder("Output", Global.XMLEDIOutputPath, 1);
  EXPECT_EQ(Global.XMLEDIOutputPath, Folder() + "set/") << "a set folder is kept";
  EXPECT_TRUE(IsFolder(Folder() + "set/"));

  // A read-only installation: the sender folder and its attachments go to
  // the user's data folder, without a warning.
  const test::ScopedDataHome home(Folder() + "home");
  fs::create_directories(FolderPath() / "program");
  // Without the write bit an ordinary user can make nothing in program/.
  fs::permissions(FolderPath() / "program", fs::perms::owner_read | fs::perms::owner_exec);
  Global.ProgramPath = Folder() + "program/";
  SetupPlugInFolders();
  EXPECT_EQ(Global.XMLEDISenderPath, Folder() + "home/vyr/XMLEDI/Sender/");
  EXPECT_TRUE(IsFolder(Global.XMLEDIAttachPath));
  EXPECT_TRUE(ui->Messages().empty());
  fs::permissions(FolderPath() / "program", fs::perms::owner_all);

  // Folders cannot be created under /proc, so the variable stays empty and one message is shown.
  Global.BaseDatabasePath = "/proc/no-such/db/";
  EnsureXMLEDIFolder("Input", variable, 1);
  EXPECT_EQ(variable, "");
  ASSERT_EQ(ui->Messages().size(), 1u);
  Global.XMLEDISenderPath.clear();

  // Plug-in folders only for an existing plug-in folder; debug mode says why not.
  Global.VYRDebugMode = true;
  // The folder does not exist yet, so the first call leaves the plug-in paths empty; the same call
  // fills them once it has been made.
  Global.PlugInPath = Folder() + "plugin";
  {
    // The inner scope limits the unusable data home to this one call.
    const test::ScopedDataHome nowhere("/proc/no-such");
    SetupPlugInFolders();
  }
  EXPECT_EQ(Global.PlugInRecvErrPath, "");
  EXPECT_EQ(Global.XMLEDIAttachPath, "") << "no sender folder, no attachment folder";
  fs::create_directories(FolderPath() / "plugin");
  SetupPlugInFolders();
  EXPECT_EQ(Global.PlugInRecvErrPath, Folder() + "plugin/Data/RecvErr/");
  EXPECT_TRUE(IsFolder(Global.PlugInSendTargetPath));
}

}  // namespace
}  // namespace vyr
