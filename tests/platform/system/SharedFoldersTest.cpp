// What the program writes into a folder several accounts share (mode 2775,
// as a firm's data and database folders are set up) stays writable to the
// folder's group whatever the writer's umask; in a folder of one account
// the umask alone decides, as for any program.
#include "platform/system/SharedFolders.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

// Sets the umask for the life of the object.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
  ~ScopedUmask() { umask(old_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

mode_t ModeOf(const fs::path& path) { return StatOf(path).st_mode & 07777; }

class SharedFoldersTest : public test::ProgramTest {
 protected:
  // A folder of the test with the mode given (chmod, past the umask).
  fs::path MakeFolder(const std::string& name, mode_t mode) {
    const fs::path folder = FolderPath() / name;
    fs::create_directories(folder);
    EXPECT_EQ(chmod(folder.c_str(), mode), 0);
    return folder;
  }
};

TEST_F(SharedFoldersTest, FilesWrittenIntoAFolderTakeItsGroupsWriteBitsWhateverTheUmask) {
  const struct {
    const char* Name;
    mode_t Folder, Umask;
    int Existing;  // the mode of the file replaced, -1 none
    mode_t Expected;
  } cases[] = {
      {"group folder, umask 022", 02775, 022, -1, 0664},
      {"group folder, umask 002", 02775, 002, -1, 0664},
      {"group folder, umask 077", 02775, 077, -1, 0660},
      {"a file an earlier version made is opened to the group", 02775, 022, 0644, 0664},
      {"own folder, umask 022", 0755, 022, -1, 0644},
      {"own folder, umask 002", 0755, 002, -1, 0664},
      {"own folder keeps what it replaces", 0755, 022, 0600, 0600},
      {"world-writable folder", 0777, 022, -1, 0666},
      {"sticky world-writable folder: its group, not everyone", 01777, 022, -1, 0664},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path folder = MakeFolder("f" + std::to_string(n++), c.Folder);
    const ScopedUmask mask(c.Umask);
    const std::string path = FromFsPath(folder / "A.DBD");
    if (c.Existing >= 0) {
      ASSERT_TRUE(WriteFileAtomically(path, "old").Ok);
      ASSERT_EQ(chmod(ToFsPath(path).c_str(), static_cast<mode_t>(c.Existing)), 0);
    }
    ASSERT_TRUE(WriteFileAtomically(path, "new").Ok);
    EXPECT_EQ(ModeOf(ToFsPath(path)), c.Expected);
    // Writers that need a file name of their own (a PDF, a workbook) too.
    if (c.Existing < 0) {
      const std::string other = FromFsPath(folder / "A.PDF");
      ASSERT_TRUE(WriteFileThroughTemporary(
          other, [](const std::string& temporary) { return WriteFileAtomically(temporary, "%PDF").Ok; }));
      EXPECT_EQ(ModeOf(ToFsPath(other)), c.Expected);
    }
  }
}

// The folders a save makes (its backup folder) are the group's to write too,
// and a log appended there is; a folder of one account stays its own.
TEST_F(SharedFoldersTest, FoldersMadeInAGroupFolderAreTheGroupsToWrite) {
  const ScopedUmask mask(022);
  const fs::path shared = MakeFolder("shared", 02775);
  std::error_code error;
  ASSERT_TRUE(CreateSharedFolders(shared / "DBDBackup" / "2026", error)) << error.message();
  EXPECT_EQ(ModeOf(shared / "DBDBackup"), 02775u);
  EXPECT_EQ(ModeOf(shared / "DBDBackup" / "2026"), 02775u);
  ASSERT_TRUE(CreateSharedFolders(shared / "DBDBackup" / "2026", error)) << "a folder that is there";

  const fs::path own = MakeFolder("own", 0755);
  ASSERT_TRUE(CreateSharedFolders(own / "DBDBackup/", error));
  EXPECT_EQ(ModeOf(own / "DBDBackup"), 0755u);
  ASSERT_TRUE(WriteFileAtomically(FromFsPath(own / "A.DBD"), "x").Ok);
  EXPECT_FALSE(CreateSharedFolders(own / "A.DBD" / "x", error)) << "a file in the way";
  EXPECT_TRUE(error);
}

// Without the set-group-id bit a file would take its maker's own group: it
// is given the folder's, where the maker is of that group.
TEST_F(SharedFoldersTest, AFileTakesTheGroupOfAFolderWithoutTheSetGroupIdBit) {
  gid_t group = static_cast<gid_t>(-1);
  if (geteuid() == 0) {
    group = 64100;
  } else {
    std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
    getgroups(static_cast<int>(groups.size()), groups.data());
    for (gid_t g : groups)
      if (g != getegid()) group = g;
  }
  if (group == static_cast<gid_t>(-1)) GTEST_SKIP() << "this account is of no second group";
  const ScopedUmask mask(022);
  const fs::path shared = MakeFolder("shared", 0775);
  ASSERT_EQ(chown(shared.c_str(), static_cast<uid_t>(-1), group), 0);
  ASSERT_TRUE(WriteFileAtomically(FromFsPath(shared / "A.DBD"), "x").Ok);
  EXPECT_EQ(StatOf(shared / "A.DBD").st_gid, group);
  EXPECT_EQ(ModeOf(shared / "A.DBD"), 0664u);
}

// The registry's database file of a folder set-up, and the journals beside
// it, which take its permissions.
TEST_F(SharedFoldersTest, ADatabaseFileMadeInAGroupFolderIsTheGroupsToWrite) {
  const ScopedUmask mask(022);
  const fs::path shared = MakeFolder("database", 02775);
  DatabaseParams params;
  params.Folder = FromFsPath(shared) + "/";
  {
    const auto db = Database::Open("SHARED", params);
    db->Conn().Execute("CREATE TABLE `T` (`A` INTEGER)");
    EXPECT_EQ(ModeOf(shared / kFolderDatabaseFile), 0664u);
    for (const char* journal : {"-wal", "-shm"}) {
      const fs::path path = shared / (std::string(kFolderDatabaseFile) + journal);
      if (fs::exists(path)) {
        EXPECT_EQ(ModeOf(path), 0664u) << journal;
      }
    }
  }
}

}  // namespace
}  // namespace vyr
