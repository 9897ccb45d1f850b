// The lock a save must hold, under NFS's rule that a lock is only granted on
// a descriptor open for writing: a lock file of earlier versions that no
// save can write (another account's narrower file; here a folder in its
// place, which not even root may open for writing) leaves the saves to the
// turns file, which keeps them apart; where no lock can be taken at all the
// save is refused and says why, never going on unguarded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "NfsLockRule.h"
#include "SaveFixture.h"
#include "common/datafile/DataFileStamps.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/SharedSaveGuard.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

class SaveTurnsLockTest : public test::SaveFixture {
 protected:
  // A lock file of the data folder that cannot be opened for writing.
  void Unwritable(const char* name) { fs::create_directories(ToFsPath(data + name)); }
  bool Save(const std::string& target, bool showFailures) {
    return datasave::WriteDBDFile(work, target, false, showFailures, false, false, false, false);
  }
};

TEST_F(SaveTurnsLockTest, ALockFileOfEarlierVersionsNoSaveCanWriteLeavesTheSavesToTheTurnsFile) {
  const test::NfsLockRule nfs;
  Unwritable(datasave::kSaveLockFileName);
  const std::string target = WriteFile("data/A.DBD", "old");
  {
    const auto first = datasave::TakeSaveLock(target, 0);
    EXPECT_FALSE(first->Busy());
    EXPECT_FALSE(first->Failed());
    // Another save meanwhile waits for its turn.
    const auto second = datasave::TakeSaveLock(target, 0);
    EXPECT_TRUE(second->Busy());
  }
  RememberDataFileStamp(work, target);
  ASSERT_TRUE(Save(target, true));
  EXPECT_EQ(Contents(target), Saved("AA  1234567890"));
  EXPECT_TRUE(ui->Messages().empty()) << "the save was guarded: nothing to tell";
  EXPECT_NE(ReadWriteLog().find(datasave::kSaveLockFileName), std::string::npos);
}

TEST_F(SaveTurnsLockTest, ASaveThatCannotTakeTheTurnsFileIsRefusedAndTold) {
  const test::NfsLockRule nfs;
  Unwritable(datasave::kSaveLockFileName);
  Unwritable(datasave::kSaveTurnsFileName);
  const std::string target = WriteFile("data/A.DBD", "old");
  RememberDataFileStamp(work, target);
  ui->Answer(mrOk);
  EXPECT_FALSE(Save(target, true));
  EXPECT_EQ(Contents(target), "old");
  ASSERT_EQ(ui->Texts().size(), 1u);
  const std::string told = ui->Texts()[0];
  EXPECT_NE(told.find(datasave::kSaveTurnsFileName), std::string::npos) << told;
  EXPECT_NE(told.find("所以沒有存檔"), std::string::npos) << told;
  // A save nobody watches is refused all the same, in the log.
  EXPECT_FALSE(Save(target, false));
  EXPECT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(Contents(target), "old");
  EXPECT_FALSE(fs::exists(ToFsPath(datasave::SaveTemporaryPath(target))));
}

}  // namespace
}  // namespace vyr
