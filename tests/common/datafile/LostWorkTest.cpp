/*
 * Drives RecoverLostWork on a scratch folder holding a name file, DataName.SYS, and seven work
 * tables, with the data file writer replaced by a hook. The hook notes the folder and the Global
 * values as they stand during the save, so a test can compare them with what is left once recovery
 * returns. SetUp makes only the folder; the tables and the name file are left to the tests,
 * because a set without tables is a case of its own.
 */
#include "common/datafile/LostWork.h"

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/db/TableRepair.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/system/FileSystem.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

class LostWorkTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    work = Folder() + "work/";
    fs::create_directories(ToFsPath(work));
    hooks.Install(&DataFileHooks::WriteDBDFile, [this](const std::string& folder, const std::string& path,
                                                       bool, bool, bool, bool, bool, bool) {
      savedFolder = folder;
      seenIEType = Global.DataIEType;
      seenTables = Global.DataTables;
      seenTag = Global.SaveOriginTag;
      std::ofstream(ToFsPath(path)) << "saved";
      return writerSucceeds;
    });
  }
  void TearDown() override {
    // The hook captures this fixture, so it is taken out before the fixture's members are
    // destroyed.
    hooks.Reset();
    CloseAllDatabases();
    ProgramTest::TearDown();
  }
  void MakeWorkTables() {
    DatabaseParams params;
    params.Folder = work;
    auto db = Database::Open(work, params);
    for (const char* table : {"Entry", "Item", "Packing", "eTrade", "Body", "Statis", "CB22D"})
      db->Conn().Execute(std::string("CREATE TABLE ") + table + " (F1 TEXT)");
  }

  std::string work;
  bool writerSucceeds = true;
  std::string savedFolder, seenIEType, seenTag;
  std::vector<std::string> seenTables;
  test::ScopedHooks hooks;
};

TEST_F(LostWorkTest, RecoversIntoTheFirstFreeNumberedName) {
  MakeWorkTables();
  WriteFile("work/DataName.SYS", Folder() + "data/ABC.DBD\r\nI\r\n/forms/M.DBT\r\n");
  fs::create_directories(FolderPath() / "data");
  WriteFile("data/ABC-1.DBD");
  WriteFile("data/ABC-2.DBD");
  Global.DataIEType = "E";
  ui->Answer(mrYes);
  RecoverLostWork(work);
  EXPECT_EQ(savedFolder, work);
  EXPECT_EQ(seenTag, "Tools.SaveLastDBDFile");
  EXPECT_EQ(seenIEType, "I");
  EXPECT_EQ(seenTables, std::vector<std::string>{"/forms/M.DBT"});
  EXPECT_EQ(Global.DataIEType, "E");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find(Folder() + "data/ABC-3.DBD"), std::string::npos);
  EXPECT_TRUE(fs::exists(FolderPath() / "data/ABC-3.DBD"));
}

TEST_F(LostWorkTest, OneLineNameFileRecoversWithEmptyTypeAndAnswerNoDeletes) {
  MakeWorkTables();
  WriteFile("work/DataName.SYS", Folder() + "ABC.DBD");
  Global.DataIEType = "E";
  Global.DataTables = {"kept"};
  ui->Answer(mrNo);
  RecoverLostWork(work);
  EXPECT_EQ(seenIEType, "");
  // The earlier list {"kept"} must not reach the writer when the name file has no table lines.
  EXPECT_TRUE(seenTables.empty());
  EXPECT_EQ(Global.DataIEType, "E");
  EXPECT_EQ(Global.DataTables, std::vector<std::string>{"kept"});
  EXPECT_FALSE(fs::exists(FolderPath() / "ABC-1.DBD"));
}

TEST_F(LostWorkTest, NothingHappensWithoutAWholeSetOrWhenTheSaveFails) {
  WriteFile("work/DataName.SYS", Folder() + "ABC.DBD");
  RecoverLostWork(work);
  EXPECT_EQ(savedFolder, "") << "no work tables";
  MakeWorkTables();
  writerSucceeds = false;
  RecoverLostWork(work);
  EXPECT_EQ(savedFolder, work);
  EXPECT_TRUE(ui->Messages().empty()) << "a failed save asks nothing";

  // With ABC-1 to ABC-200 all taken, the answer is an empty name and not an existing one.
  for (int n = 1; n <= 200; ++n) WriteFile("ABC-" + std::to_string(n) + ".DBD");
  EXPECT_EQ(NumberedRecoveryName(Folder() + "ABC.DBD"), "");
}

TEST_F(LostWorkTest, TableRepairReportsTheRealResult) {
  EXPECT_FALSE(VerifyEntryTable(work)) << "no database file";
  MakeWorkTables();
  EXPECT_TRUE(VerifyEntryTable(work));
  // This call takes the folder and the table name joined in one path, unlike VerifyEntryTable,
  // which takes the folder alone.
  EXPECT_FALSE(VerifyAndRebuildTable(work + "Missing.DB"));
  EXPECT_TRUE(TableExistsIn("Entry.DB", work));
  EXPECT_FALSE(TableExistsIn("Entry", Folder() + "nowhere/"));

  // A file that is no database at all cannot be repaired.
  WriteFile("work/" + std::string(kFolderDatabaseFile), std::string(4096, 'x'));
  EXPECT_FALSE(VerifyEntryTable(work));
}

}  // namespace
}  // namespace vyr
