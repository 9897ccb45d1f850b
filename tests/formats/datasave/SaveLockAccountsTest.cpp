// Two user accounts saving into one shared folder, each a process of its
// own acting as that account: each saves the other's declarations, the save
// lock file one account makes is one the other may open for writing (as a
// lock over NFS needs) and lock, and a lock file the other cannot take
// leaves the saves to the one every save holds. Acting as other accounts
// takes root; elsewhere the tests skip.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "SaveFixture.h"
#include "common/Global.h"
#include "common/datafile/DataFileStamps.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/SharedSaveGuard.h"
#include "platform/system/ExclusiveFileLock.h"

namespace vyr {
namespace {

// Accounts and a group no entry of the system names: a process may act as
// any number without one.
constexpr uid_t kFirstAccount = 64101;
constexpr uid_t kSecondAccount = 64102;
constexpr gid_t kSharingGroup = 64100;

class SaveLockAccountsTest : public test::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "acting as two user accounts needs root";
    // A folder every account may reach, given to the sharing group, writable
    // by it and with the set-group-id bit, as a firm's data folder is set up.
    char pattern[] = "/tmp/vyr-accounts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    top_ = pattern;
    ASSERT_EQ(chmod(top_.c_str(), 0755), 0);
    shared_ = top_ + "/shared/";
    ASSERT_EQ(mkdir(shared_.c_str(), 0775), 0);
    ASSERT_EQ(chown(shared_.c_str(), 0, kSharingGroup), 0);
    ASSERT_EQ(chmod(shared_.c_str(), 02775), 0);
    lockPath_ = shared_ + datasave::kSaveLockFileName;
  }
  void TearDown() override {
    if (!top_.empty()) std::filesystem::remove_all(top_);
    SaveFixture::TearDown();
  }

  // Runs body in a child process acting as account (its own group, the
  // sharing group besides, the umask given), its test folder (work folders,
  // logs) made its own; true when body returned true.
  bool AsAccount(uid_t account, const std::function<bool()>& body, mode_t mask = 022) const {
    const pid_t child = fork();
    if (child == 0) {
      std::error_code error;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(FolderPath(), error))
        if (lchown(entry.path().c_str(), account, account) != 0) _exit(3);
      const gid_t groups[] = {kSharingGroup};
      if (lchown(FolderPath().c_str(), account, account) != 0 || setgroups(1, groups) != 0 ||
          setgid(account) != 0 || setuid(account) != 0)
        _exit(3);
      umask(mask);
      _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string top_, shared_, lockPath_;
};

// A declaration one account makes, the other saves, and the first saves
// again, with either umask; so do the backup copies beside it.
TEST_F(SaveLockAccountsTest, EachAccountOfTheGroupSavesTheOthersDeclaration) {
  const std::string target = shared_ + "A1150001.DBD";
  Global.SaveDBDBackup = true;
  const struct {
    uid_t Account;
    mode_t Umask;
    const char* DeclNo;
  } saves[] = {{kFirstAccount, 022, "AA  1111111111"},
               {kSecondAccount, 022, "AA  2222222222"},
               {kFirstAccount, 002, "AA  3333333333"},
               {kSecondAccount, 002, "AA  4444444444"}};
  int second = 0;
  for (const auto& save : saves) {
    SCOPED_TRACE(save.DeclNo);
    clock->Set(test::kTestNow + ++second / 86400.0);
    const bool saved = AsAccount(
        save.Account,
        [&] {
          WriteEntryFieldIn(work, test::kDeclNoEntry, save.DeclNo);
          RememberDataFileStamp(work, target);
          return datasave::WriteDBDFile(work, target, false, true, false, false, false, false);
        },
        save.Umask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(Contents(target), Saved(save.DeclNo));
    struct stat file {};
    ASSERT_EQ(stat(target.c_str(), &file), 0);
    EXPECT_EQ(file.st_uid, save.Account);
    EXPECT_EQ(file.st_gid, kSharingGroup);
    EXPECT_EQ(file.st_mode & 07777, 0664u);
  }
  struct stat backups {};
  ASSERT_EQ(stat((shared_ + "DBDBackup").c_str(), &backups), 0);
  EXPECT_EQ(backups.st_gid, kSharingGroup);
  EXPECT_EQ(backups.st_mode & 07777, 02775u);
  int copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shared_ + "DBDBackup")) {
    ++copies;
    EXPECT_EQ(std::filesystem::status(entry.path()).permissions(), std::filesystem::perms(0664))
        << entry.path();
  }
  EXPECT_EQ(copies, 4);
}

TEST_F(SaveLockAccountsTest, TheLockFileOfOneAccountIsTakenInTurnByAnother) {
  // The first account holds the lock while the second tries it.
  int held[2], release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    const gid_t groups[] = {kSharingGroup};
    if (setgroups(1, groups) != 0 || setgid(kFirstAccount) != 0 || setuid(kFirstAccount) != 0) _exit(3);
    umask(022);
    ExclusiveFileLock lock(lockPath_);
    const char state = lock.Held() ? 'H' : 'N';
    if (write(held[1], &state, 1) != 1) _exit(4);
    char go = 0;
    if (read(release[0], &go, 1) != 1) _exit(5);
    _exit(0);
  }
  char state = 0;
  ASSERT_EQ(read(held[0], &state, 1), 1);
  ASSERT_EQ(state, 'H');

  struct stat made {};
  ASSERT_EQ(stat(lockPath_.c_str(), &made), 0);
  EXPECT_EQ(made.st_uid, kFirstAccount);
  EXPECT_EQ(made.st_gid, kSharingGroup);
  EXPECT_EQ(made.st_mode & 0777, 0660u);
  const bool waitsWhileHeld = AsAccount(kSecondAccount, [this] {
    // Open for writing: the kind of descriptor a lock over NFS is granted on.
    const int fd = open(lockPath_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    const ExclusiveFileLock lock(lockPath_, 0);
    return !lock.Held() && lock.Busy();
  });
  EXPECT_TRUE(waitsWhileHeld);

  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(AsAccount(kSecondAccount, [this] { return ExclusiveFileLock(lockPath_, 0).Held(); }));
  for (int fd : {held[0], held[1], release[0], release[1]}) close(fd);
}

// A lock file left narrower by an earlier version (its owner's alone)
// cannot be taken by the other account: its saves hold the turns file, which
// every save holds, and go on without a word; the owner's next save opens
// the file to the folder's group.
TEST_F(SaveLockAccountsTest, ALockFileAnotherAccountCannotTakeLeavesTheSavesToTheTurnsFile) {
  const int fd = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(fchown(fd, kFirstAccount, kFirstAccount), 0);
  ASSERT_EQ(fchmod(fd, 0600), 0);
  close(fd);
  const std::string target = shared_ + "A1150001.DBD";
  const bool guarded = AsAccount(kSecondAccount, [&target] {
    const auto lock = datasave::TakeSaveLock(target, 0);
    if (lock->Failed() || lock->Busy()) return false;
    return datasave::TakeSaveLock(target, 0)->Busy();
  });
  EXPECT_TRUE(guarded);
  struct stat turns {};
  ASSERT_EQ(stat((shared_ + datasave::kSaveTurnsFileName).c_str(), &turns), 0);
  EXPECT_EQ(turns.st_uid, kSecondAccount);
  EXPECT_EQ(turns.st_gid, kSharingGroup);
  EXPECT_EQ(turns.st_mode & 0777, 0660u);

  EXPECT_TRUE(AsAccount(kFirstAccount, [this] { return ExclusiveFileLock(lockPath_, 0).Held(); }));
  EXPECT_TRUE(AsAccount(kSecondAccount, [this] { return ExclusiveFileLock(lockPath_, 0).Held(); }));
}

}  // namespace
}  // namespace vyr
