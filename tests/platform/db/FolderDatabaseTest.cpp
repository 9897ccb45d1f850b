// Work folders: one SQLite file per folder, found again after the folder was emptied.
#include <gtest/gtest.h>

#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class FolderDatabaseTest : public ProgramTest {
 protected:
  void TearDown() override {
    CloseAllDatabases();
    ProgramTest::TearDown();
  }
};

TEST_F(FolderDatabaseTest, FolderTablesLiveInOneFileThatAnEmptiedFolderLoses) {
  TableDef def;
  def.Name = "Entry.DB";
  def.Field("EntryNo", FieldKind::Integer, 0, true).Field("Data", FieldKind::Memo).PrimaryKey("EntryNo");
  FindDatabase(Folder())->CreateTable(def);
  {
    Table entry("Entry.DB", Folder());
    entry.Open();
    entry.Append();
    entry.FieldByName("EntryNo").SetAsInteger(1);
    entry.Post();
  }
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / kFolderDatabaseFile));
  EXPECT_NE(std::string(kFolderDatabaseFile).find(".DB"), std::string::npos);
  // Emptying a work folder deletes the file; the next use starts afresh.
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(FolderPath() / (std::string(kFolderDatabaseFile) + suffix));
  EXPECT_FALSE(Table("Entry", Folder()).Exists());
  // "[alias]table" names reach a registered alias from any database.
  DatabaseParams params;
  params.Folder = Folder();
  RegisterDatabase("WORK", params);
  FindDatabase("WORK")->CreateTable(def);
  EXPECT_TRUE(Table("[WORK]Entry", "somewhere-else").Exists());
  UnregisterDatabase("WORK");
}

// The fuzz harnesses' main database: no file, the same tables by alias and
// by folder, and kept when every database is closed.
TEST_F(FolderDatabaseTest, AnAliasInMemoryStandsForItsFolderAndOutlivesClosing) {
  TableDef def;
  def.Name = "FileMgr";
  def.Field("AppNo", FieldKind::String, 14, true).PrimaryKey("AppNo");
  DatabaseParams params;
  params.Folder = Folder();
  params.InMemory = true;
  RegisterDatabase("MEMORY", params);
  FindDatabase("MEMORY")->CreateTable(def);
  CloseAllDatabases();
  EXPECT_TRUE(Table("FileMgr", Folder()).Exists());
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / kFolderDatabaseFile));
  UnregisterDatabase("MEMORY");
  EXPECT_FALSE(Table("FileMgr", Folder()).Exists());
}

}  // namespace
}  // namespace vyr::test
