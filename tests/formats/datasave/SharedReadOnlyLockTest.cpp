// The read-only lock of an open data file (SetDBDToReadOnly) between two
// workstations, each a process of its own: the lock is the file's (its
// write bits and the ".User" file naming its holder), so a save checks it on
// disk, only its holder lets it go, and a file made here is locked from its
// first save on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "SaveFixture.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "formats/datasave/DataFileSave.h"
#include "support/WorkstationProcesses.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLockFolderVariable = "VYR_LOCK_FOLDER";
constexpr const char* kLockStepVariable = "VYR_LOCK_STEP";

class SharedReadOnlyLockTest : public test::SaveFixture {
 protected:
  // This workstation as the program sets it up for a data file open in the
  // data folder, with the lock switches on.
  void OpenTheDataFile(const std::string& folder, const std::string& user) {
    Global.SetDBDToReadOnly = true;
    Global.RecordLoginUser = true;
    Global.OPName = user;
    Global.OpenDataFolder = folder;
    Global.OpenDataName = "A.DBD";
    Global.OpenDataPath = folder + "A.DBD";
    Global.WorkDataPath = work;
  }
  bool Save(const std::string& target, bool showFailures = true) {
    return datasave::WriteDBDFile(work, target, false, showFailures, false, false, false, false);
  }
  // The other workstation does step on the data file of this one's folder.
  void TheOtherWorkstation(const std::string& step) {
    const auto runs = test::RunWorkstations("SharedReadOnlyLockTest.DISABLED_OtherWorkstation", 1,
                                            {{kLockFolderVariable, data}, {kLockStepVariable, step}});
    ASSERT_EQ(runs[0].ExitCode, 0) << runs[0].Output;
  }
  static bool Writable(const std::string& path) {
    return (fs::status(ToFsPath(path)).permissions() & fs::perms::owner_write) != fs::perms::none;
  }
};

// The other workstation, John. "open": opens the file, answering the
// read-only question with Enter, and tries to save. "take": answers it
// with read-write (taking the file over) and saves.
TEST_F(SharedReadOnlyLockTest, DISABLED_OtherWorkstation) {
  const char* folder = std::getenv(kLockFolderVariable);
  const char* step = std::getenv(kLockStepVariable);
  if (folder == nullptr || step == nullptr) GTEST_SKIP() << "started by the parent only";
  OpenTheDataFile(folder, "John");
  const std::string target = Global.OpenDataPath;
  const bool takeOver = std::string(step) == "take";
  ui->Answer(takeOver ? mrOk : mrYes);
  int answer = mrNone;
  ASSERT_TRUE(AskReadOnlyDataFileMode(target, answer)) << "the file is locked: the question is asked";
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("Mary"), std::string::npos) << ui->Texts()[0];
  Global.DataFileReadOnly = answer == mrYes;
  RememberDataFileStamp(work, target);
  CreateDataFileUserLock();
  WriteEntryFieldIn(work, test::kDeclNoEntry, "JJ  0000000001");
  EXPECT_EQ(Save(target), takeOver);
  EXPECT_EQ(Contents(target) == Saved("JJ  0000000001"), takeOver);
}

TEST_F(SharedReadOnlyLockTest, AFileMadeHereIsLockedAtItsFirstSaveAndTheOtherWorkstationCannotSaveIt) {
  OpenTheDataFile(data, "Mary");
  const std::string target = Global.OpenDataPath;
  // A new file: nothing to lock when it is opened.
  CreateDataFileUserLock();
  ASSERT_TRUE(Save(target));
  EXPECT_FALSE(Writable(target));
  ASSERT_TRUE(HoldsUserLockOn(target));

  TheOtherWorkstation("open");
  if (HasFatalFailure()) return;
  EXPECT_EQ(Contents(target), Saved("AA  1234567890"));
  // The holder saves on, and the lock stays.
  WriteEntryFieldIn(work, test::kDeclNoEntry, "AA  1234567891");
  EXPECT_TRUE(Save(target));
  EXPECT_EQ(Contents(target), Saved("AA  1234567891"));
  EXPECT_FALSE(Writable(target));
  ReleaseDataFileUserLock();
  EXPECT_TRUE(Writable(target));
  EXPECT_FALSE(fs::exists(ToFsPath(DataFileUserFile(target))));
}

TEST_F(SharedReadOnlyLockTest, TheWorkstationThatWasTakenOverNeitherSavesNorLetsGoTheOthersLock) {
  OpenTheDataFile(data, "Mary");
  const std::string target = Global.OpenDataPath;
  ASSERT_TRUE(Save(target));
  ASSERT_TRUE(HoldsUserLockOn(target));

  TheOtherWorkstation("take");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(HoldsUserLockOn(target));
  EXPECT_FALSE(Save(target));
  EXPECT_EQ(Contents(target), Saved("JJ  0000000001"));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("John"), std::string::npos) << ui->Texts()[0];

  // Leaving the file leaves John's lock as it is.
  ReleaseDataFileUserLock();
  EXPECT_FALSE(Writable(target));
  ASSERT_TRUE(fs::exists(ToFsPath(DataFileUserFile(target))));
  EXPECT_NE(ReadOnlyUserText(target).find("John"), std::string::npos);

  // Opening the open file again asks as for any file another user holds,
  // rather than reading it read-write and taking John's lock.
  ui->Answer(mrYes);
  int answer = mrNone;
  EXPECT_TRUE(AskReadOnlyDataFileMode(target, answer));
  EXPECT_EQ(answer, mrYes);
  EXPECT_EQ(ui->Texts().size(), 2u);
}

}  // namespace
}  // namespace vyr
