/*
 * Checks the warning about database folders on network file systems: the naming of a file system
 * by its magic number, and the silence for local folders, asked for directly or through the VYR
 * alias.
 */
#include "common/db/DatabaseFolderCheck.h"

#include <gtest/gtest.h>

#include "platform/db/Database.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class DatabaseFolderCheckTest : public ProgramTest {};

TEST_F(DatabaseFolderCheckTest, NetworkFileSystemsByMagicNumber) {
  struct Case {
    unsigned long long Magic;
    const char* Name;
  } const cases[] = {
      {0x6969, "NFS"},  {0x517B, "SMB"}, {0xFF534D42, "CIFS"}, {0xFE534D42, "SMB"}, {0xEF53, ""},  // ext4
      {0x01021994, ""},                                                                            // tmpfs
  };
  // An empty name means that the file system is not a network one. A failure prints the number in
  // hex, as in the table.
  for (const Case& c : cases) EXPECT_EQ(NetworkFileSystemName(c.Magic), c.Name) << std::hex << c.Magic;
}

TEST_F(DatabaseFolderCheckTest, ALocalFolderGivesNoWarning) {
  // The test folders are local; a folder not made yet is judged by its parent.
  EXPECT_EQ(LocalDatabaseFolderWarning(Folder()), "");
  // Neither of the two last folders is made by this test.
  EXPECT_EQ(LocalDatabaseFolderWarning(Folder() + "Database/Later/"), "");
  DatabaseParams params;
  params.Folder = Folder();
  RegisterDatabase("VYR", params);
  EXPECT_EQ(CheckLocalDatabaseFolder(), "");
  UnregisterDatabase("VYR");
  // Without the alias there is no folder to judge, and the check stays silent.
  EXPECT_EQ(CheckLocalDatabaseFolder(), "");
}

}  // namespace
}  // namespace vyr::test
