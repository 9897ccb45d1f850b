/*
 * Checks replacing a file by a whole write, by a callback that fills a temporary and by a move,
 * with real files in the fixture's folder. The tests judge by what is on disk afterwards: the
 * target's bytes and permissions, and the names left in the folder, where a forgotten temporary
 * shows as an extra entry. A temporary here is a hidden file named after its target plus six
 * letters or digits, and an flock held on it tells a running save from a killed one.
 */
#include "platform/system/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/OtherFileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;
using namespace literals;

class AtomicFileTest : public test::ProgramTest {
 protected:
  // Hidden names are listed too, as directory_iterator leaves out only "." and "..", so a leftover
  // temporary cannot go unseen.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(FolderPath()))
      names.insert(entry.path().filename().string());
    return names;
  }
  std::string Read(const std::string& path) const {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    return bytes;
  }
};

TEST_F(AtomicFileTest, AReadOnlyFileIsRefusedBeforeAnythingIsWritten) {
  const std::string path = WriteFile("唯讀.DBD"_b5, "old");
  // Sets the whole mode, to 0444. Renaming over a file needs write permission on its folder only,
  // so the refusal has to come from a look at the file's own mode.
  fs::permissions(ToFsPath(path), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  const AtomicWriteResult result = WriteFileAtomically(path, "new", Folder() + "A.BAK");
  EXPECT_FALSE(result.Ok);
  EXPECT_NE(result.Error.find("read-only"), std::string::npos) << result.Error;
  // The callback would report success, so a false result can only come from the refusal itself.
  EXPECT_FALSE(WriteFileThroughTemporary(path, [](const std::string&) {
    ADD_FAILURE() << "the writer must not run";
    return true;
  }));
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"唯讀.DBD"});  // no temporary, no backup

  fs::permissions(ToFsPath(path), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(WriteFileAtomically(path, "new").Ok);
  EXPECT_EQ(Read(path), "new");
}

// A file of secrets is owner-only whatever the file it replaces allowed,
// while a usual save keeps the permissions it finds.
TEST_F(AtomicFileTest, AFileOfSecretsIsOwnerOnly) {
  const fs::perms readable =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  const std::string path = WriteFile("secrets.INI", "old");
  fs::permissions(ToFsPath(path), readable);
  ASSERT_TRUE(WriteOwnerOnlyFileAtomically(path, "new").Ok);
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(fs::status(ToFsPath(path)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // With no file to replace there is no mode to start from, so this covers a newly made file.
  ASSERT_TRUE(WriteOwnerOnlyFileAtomically(Folder() + "new.INI", "fresh").Ok);
  EXPECT_EQ(fs::status(FolderPath() / "new.INI").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  // The owner-only save left 0600, so 0644 is set again; otherwise the usual save would have no
  // wider mode to keep.
  fs::permissions(ToFsPath(path), readable);
  ASSERT_TRUE(WriteFileAtomically(path, "usual").Ok);
  EXPECT_EQ(fs::status(ToFsPath(path)).permissions(), readable);
}

TEST_F(AtomicFileTest, AFolderOrAMissingFileIsNoFileToRead) {
  fs::create_directory(ToFsPath(Folder() + "Sub"));
  std::string bytes = "kept";
  EXPECT_FALSE(ReadWholeFile(Folder() + "Sub", bytes));
  EXPECT_FALSE(ReadWholeFile(Folder() + "missing.txt", bytes));
  EXPECT_EQ(Read(WriteFile("a.txt", "abc")), "abc");
}

TEST_F(AtomicFileTest, ASaveClearsTemporariesThatAKilledSaveLeftOfTheSameFile) {
  const std::string path = WriteFile("T.DBD", "old");
  // The endings differ in length: a1B2c3 has six characters, notOurs has seven.
  WriteFile(".T.DBD.a1B2c3", std::string(4096, 'x'));  // left by a killed save
  WriteFile(".T.DBD.notOurs", "x");                    // not the pattern of a temporary
  WriteFile(".U.DBD.a1B2c3", "x");                     // another file's
  WriteFile(".T.DBD.Live01", "x");                     // a save still running holds it
  // An flock belongs to the open file description, so a lock taken here blocks a second open in
  // the same process just as another process's lock would.
  const int live = open((FolderPath() / ".T.DBD.Live01").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  ASSERT_EQ(flock(live, LOCK_EX), 0);

  ASSERT_TRUE(WriteFileAtomically(path, "new").Ok);
  // Closing drops the lock but leaves the file, so Live01 is still listed below and counts as
  // stale for the next save.
  close(live);
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(Names(), (std::set<std::string>{"T.DBD", ".T.DBD.notOurs", ".U.DBD.a1B2c3", ".T.DBD.Live01"}));

  WriteFile(".T.DBD.Zz9Zz9", "x");
  EXPECT_TRUE(WriteFileThroughTemporary(path, [](const std::string& temporary) {
    std::ofstream(temporary, std::ios::binary) << "pdf";
    return true;
  }));
  EXPECT_EQ(Read(path), "pdf");
  EXPECT_FALSE(fs::exists(FolderPath() / ".T.DBD.Zz9Zz9"));
  EXPECT_FALSE(fs::exists(FolderPath() / ".T.DBD.Live01"));  // its save is gone now
}

// Moves within the test folder's file system and onto another one (a tmpfs):
// the file the move replaces goes only once the moved file is in place.
TEST_F(AtomicFileTest, AMoveReplacesTheTargetOnTheSameAndOnAnotherFileSystem) {
  test::OtherFileSystemFolder other(FolderPath());
  if (other.Folder().empty()) GTEST_SKIP() << other.Reason();
  for (const std::string& folder : {Folder() + "same/", other.Folder()}) {
    SCOPED_TRACE(folder);
    fs::create_directories(ToFsPath(folder));
    // Made anew in each round, since the move before it took the source away.
    const std::string source = WriteFile("報單.DBD"_b5, std::string(200000, 'd'));
    fs::permissions(ToFsPath(source), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Five hours back, so a copy stamped with the present time would not pass for the original. It
    // is set after the write, which would itself renew the time.
    const auto written = fs::last_write_time(ToFsPath(source)) - std::chrono::hours(5);
    fs::last_write_time(ToFsPath(source), written);
    const std::string target = folder + "報單.DBD"_b5;
    ASSERT_TRUE(WriteFileAtomically(target, "replaced").Ok);

    // A rename cannot cross file systems, so in the second round the bytes, mode 0640 and time
    // have to be carried over to a new file.
    const AtomicWriteResult result = MoveFileAtomically(source, target);
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_FALSE(fs::exists(ToFsPath(source)));
    EXPECT_EQ(Read(target), std::string(200000, 'd'));
    EXPECT_EQ(fs::status(ToFsPath(target)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::last_write_time(ToFsPath(target)), written);
    std::size_t names = 0;
    for (const auto& entry : fs::directory_iterator(ToFsPath(folder))) names += entry.is_regular_file();
    EXPECT_EQ(names, 1u) << "a temporary or the replaced file was left behind";
  }
}

TEST_F(AtomicFileTest, AMoveThatFailsLeavesBothPlacesAsTheyWere) {
  test::OtherFileSystemFolder other(FolderPath());
  if (other.Folder().empty()) GTEST_SKIP() << other.Reason();
  for (const std::string& folder : {Folder() + "same/", other.Folder()}) {
    SCOPED_TRACE(folder);
    // A folder of the file's name, which no file replaces.
    fs::create_directories(ToFsPath(folder + "A.DBD/inside"));
    const std::string source = WriteFile("A.DBD", "data");
    // A plain file cannot be renamed onto a folder, so the last step of the move fails and the
    // source must still be whole.
    const AtomicWriteResult result = MoveFileAtomically(source, folder + "A.DBD");
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.empty());
    EXPECT_EQ(Read(source), "data");
    EXPECT_TRUE(fs::is_directory(ToFsPath(folder + "A.DBD/inside")));
    // Counts entries of every kind one level deep: the folder A.DBD is the one expected, and
    // "inside" is not reached.
    std::size_t names = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(ToFsPath(folder))) ++names;
    EXPECT_EQ(names, 1u) << "a temporary was left behind";
  }
}

}  // namespace
}  // namespace vyr
