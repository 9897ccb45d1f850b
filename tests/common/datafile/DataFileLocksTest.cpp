/*
 * Checks how an open data file is marked as in use: its write permission is taken away and a .User
 * file beside it names the user. Global says which file is open, in which slot and which marks are
 * wanted, and the lock functions take no other input for the current file. Each slot remembers its
 * own lock, so create and release must run with the slot and name they belong to. The last cases
 * cover the read-only question and the DataPath.INI list of workstations and their folders.
 */
#include "common/datafile/DataFileLocks.h"

#include <sys/stat.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/files/LineFiles.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/Big5.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

// Starts no process and only keeps each request, so a case can check what would have been
// launched.
class RecordingLauncher : public ProcessLauncher {
 public:
  ProcessResult Run(const ProcessRequest& request) override {
    Requests.push_back(request);
    return {true, false, false, -1, {}};
  }
  std::vector<ProcessRequest> Requests;
};

class DataFileLocksTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    dataFile = WriteFile("ABC.DBD");
    // Set outright, so the starting mode does not depend on the umask of the test run.
    fs::permissions(ToFsPath(dataFile), fs::perms(0644));
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "ABC.DBD";
    Global.OPName = "Mary";
    Global.SetDBDToReadOnly = true;
    Global.RecordLoginUser = true;
  }
  bool Writable() const {
    // Looks at the owner's bit instead of opening the file, because root may write to a read-only
    // file.
    return (fs::status(ToFsPath(dataFile)).permissions() & fs::perms::owner_write) != fs::perms::none;
  }
  bool HasUserFile() const { return fs::exists(FolderPath() / "ABC.User"); }

  std::string dataFile;
};

TEST_F(DataFileLocksTest, LockMarksTheFileAndNamesTheUser) {
  CreateDataFileUserLock();
  EXPECT_EQ(Global.UserLockPath, dataFile);
  EXPECT_FALSE(Writable());
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Folder() + "ABC.User", text));
  EXPECT_EQ(text, "UserName=Mary\r\nHolder=" + UserLockHolder() + "\r\n");
  ReleaseDataFileUserLock();
  EXPECT_TRUE(Writable());
  // The umask can be read only by setting it, so it is set to 0 and put back at once. Release
  // gives write permission as the umask allows: 022 leads to 0644, and 002 to 0664.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(fs::status(ToFsPath(dataFile)).permissions(), fs::perms(0444 | (0222 & ~mask)));
  EXPECT_FALSE(HasUserFile());
}

TEST_F(DataFileLocksTest, SwitchesDecideWhatIsTouched) {
  Global.RecordLoginUser = false;
  CreateDataFileUserLock();
  EXPECT_FALSE(Writable());
  EXPECT_FALSE(HasUserFile()) << "only the mark without RecordLoginUser";
  ReleaseDataFileUserLock();
  EXPECT_TRUE(Writable());

  // Opened read-only: another user's lock stays as it is.
  Global.RecordLoginUser = true;
  WriteFile("ABC.User", "UserName=John\r\n");
  fs::permissions(ToFsPath(dataFile), fs::perms(0444));
  // With this flag set, neither create nor release touches the mark or John's file, though both
  // switches are on.
  Global.DataFileReadOnly = true;
  CreateDataFileUserLock();
  ReleaseDataFileUserLock();
  EXPECT_FALSE(Writable());
  std::string text;
  ReadWholeFile(Folder() + "ABC.User", text);
  EXPECT_EQ(text, "UserName=John\r\n");

  Global.DataFileReadOnly = false;
  fs::permissions(ToFsPath(dataFile), fs::perms(0644));
  Global.SetDBDToReadOnly = false;
  CreateDataFileUserLock();
  EXPECT_TRUE(Writable());
}

TEST_F(DataFileLocksTest, EachSlotKeepsTheLockOfItsOwnFile) {
  const std::string second = WriteFile("XYZ.DBD");
  fs::permissions(ToFsPath(second), fs::perms(0644));
  const auto writable = [](const std::string& path) {
    return (fs::status(ToFsPath(path)).permissions() & fs::perms::owner_write) != fs::perms::none;
  };
  CreateDataFileUserLock();
  // Slot 1 becomes current and its file is locked too: slot 0's lock stays.
  Global.CurrentSlot = 1;
  Global.OpenDataName = "XYZ.DBD";
  CreateDataFileUserLock();
  EXPECT_FALSE(Writable());
  EXPECT_FALSE(writable(second));
  EXPECT_TRUE(SlotHoldsUserLock(0, dataFile));
  EXPECT_TRUE(fs::exists(FolderPath() / "XYZ.User"));

  // Back in slot 0 the file's own lock is taken up again, not mistaken for
  // a file opened read-only.
  Global.CurrentSlot = 0;
  Global.OpenDataName = "ABC.DBD";
  // The file is read-only at this moment through slot 0's own mark. Taking that for the file's
  // earlier state would make it look as if it had been opened read-only.
  CreateDataFileUserLock();
  EXPECT_FALSE(Global.UserLockWasReadOnly);

  ReleaseSlotUserLock(1);
  EXPECT_TRUE(writable(second));
  EXPECT_FALSE(fs::exists(FolderPath() / "XYZ.User"));
  EXPECT_FALSE(Writable()) << "closing slot 1 leaves slot 0 locked";
  ReleaseAllUserLocks();
  EXPECT_TRUE(Writable());
  EXPECT_FALSE(HasUserFile());
}

// A new data file is locked once its first save put it on disk: the call
// before the file existed took no lock and must not count as one.
TEST_F(DataFileLocksTest, ANewFileGetsItsLockAfterItsFirstSave) {
  fs::remove(ToFsPath(dataFile));
  CreateDataFileUserLock();
  EXPECT_FALSE(HasUserFile());
  WriteFile("ABC.DBD");
  fs::permissions(ToFsPath(dataFile), fs::perms(0644));
  // The slot and path are the same as in the first call, so a path remembered from that call must
  // not make this one return early.
  CreateDataFileUserLock();
  EXPECT_FALSE(Writable());
  EXPECT_TRUE(HasUserFile());
  EXPECT_TRUE(HoldsUserLockOn(dataFile));
  ReleaseDataFileUserLock();
  EXPECT_TRUE(Writable());
}

// Enter on the question before a file another user has open reads it
// read-only; read-write is a choice the user makes with the mouse or Tab.
TEST_F(DataFileLocksTest, TheReadOnlyQuestionDefaultsToReadingReadOnly) {
  fs::permissions(ToFsPath(dataFile), fs::perms(0444));
  WriteFile("ABC.User", "UserName=Paul\r\n");
  // With no file open in the program, the mark and the .User file can only belong to someone else.
  Global.OpenDataName.clear();
  ui->Answer(mrYes);
  int answer = mrNone;
  ASSERT_TRUE(AskReadOnlyDataFileMode(dataFile, answer));
  EXPECT_EQ(answer, mrYes);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].DefaultButton, mbYes);
  EXPECT_EQ(DefaultAnswer(ui->Messages()[0]), mrYes);
  EXPECT_NE(ui->Texts()[0].find("是 Paul 正在使用"), std::string::npos) << ui->Texts()[0];
}

TEST_F(DataFileLocksTest, DataPathListKeepsOneLinePerWorkstation) {
  // The case keeps a share of the launcher to read its requests after installing it.
  auto launcher = std::make_shared<RecordingLauncher>();
  InstallProcessLauncher(launcher);
  const std::string file = Folder() + "DataPath.INI";
  const std::string folder = Folder();
  Global.ComputerName = "PC1";
  // The key is always 30 bytes, three of name and 27 blanks here, and a longer name is cut. A
  // line's folder therefore starts at byte 30.
  EXPECT_EQ(DataPathKey(), "PC1" + std::string(27, ' '));
  Global.ComputerName = std::string(35, 'N');
  EXPECT_EQ(DataPathKey(), std::string(30, 'N'));

  Global.DatabaseMode = 1;
  CheckDataPathINI(folder);
  EXPECT_FALSE(fs::exists(ToFsPath(file))) << "nothing in the shared mode";

  Global.DatabaseMode = 2;
  CheckDataPathINI(folder);
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLineFile(file, lines));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(30), folder);

  // Another workstation names the folder with other letter case: warned.
  const std::string other = "PC2" + std::string(27, ' ') + Big5UpperCase(folder);
  // The second line is this workstation's own, with an outdated folder. It is replaced where it
  // stands, while the other workstation's line stays unchanged.
  WriteLineFile(file, {other, std::string(30, 'N') + "/old/"});
  ui->Answer(mrYes);
  CheckDataPathINI(folder);
  ASSERT_TRUE(ReadLineFile(file, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{other, std::string(30, 'N') + folder}));
  ASSERT_EQ(ui->Messages().size(), 1u);
  // The answer Yes to the warning opens the list, with the file as the only argument.
  ASSERT_EQ(launcher->Requests.size(), 1u);
  EXPECT_EQ(launcher->Requests[0].Arguments, std::vector<std::string>{file});

  // Only the line with this workstation's key goes, although the other one names the same folder
  // in capitals.
  RemoveFromDataPathINI(folder);
  ASSERT_TRUE(ReadLineFile(file, lines));
  EXPECT_EQ(lines, std::vector<std::string>{other});
}

}  // namespace
}  // namespace vyr
