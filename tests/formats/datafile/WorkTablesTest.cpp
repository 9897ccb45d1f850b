/*
 * Tests the building of the work tables in a folder from the master form's field definitions, the
 * rebuilding over older tables, and the ways a build can fail. A test normally writes a master
 * form through the fixture, calls MakeWorkTables on a folder, then opens the tables or looks at
 * Global and the recorded messages. Failures are brought about with a plain file in the place of a
 * folder, or with a second cursor that holds one table exclusively.
 */
#include "formats/datafile/WorkTables.h"

#include <filesystem>
#include "common/Global.h"
#include "formats/datafile/DataFileFixture.h"

#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

using datafile::MakeWorkTables;
using StringList = std::vector<std::string>;

class WorkTablesTest : public test::DataFileTest {};

TEST_F(WorkTablesTest, BuildsTheWorkingSetFromTheMasterFormFields) {
  MakeMasterForm(test::StandardFields());
  // Both settings start with the opposite of the expected value, so the two checks after the build
  // prove that it resets them.
  Global.ItemJumper = "^ ^";
  Global.DataFileReadOnly = true;
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  EXPECT_TRUE(Global.ItemJumper.empty());
  EXPECT_FALSE(Global.DataFileReadOnly);
  EXPECT_EQ(Columns(work, "Item"), (StringList{"F1", "F2", "F12", "F999", "FA"}));
  EXPECT_EQ(Columns(work, "Packing"), (StringList{"F1", "F2", "FA"}));
  // A body type without definitions gets the single column F1.
  EXPECT_EQ(Columns(work, "Statis"), (StringList{"F1", "FA"}));
  EXPECT_EQ(Columns(work, "eTrade"), (StringList{"F1"}));
  EXPECT_EQ(Columns(work, "Body"), (StringList{"F1", "F2"}));
  Table item("Item", work);
  item.Open();
  EXPECT_EQ(item.FieldByName("F2").Size(), 20);
  EXPECT_EQ(item.FieldByName("F999").Size(), 5);
  Table cb22d("CB22D", work);
  cb22d.Open();
  EXPECT_EQ(cb22d.RecordCount(), 7);
  EXPECT_EQ(cb22d.FieldCount(), 20);
  // FindKey takes its values in key order, the letter before the number. ASSERT is used because
  // the two reads below need the cursor on the found row.
  ASSERT_TRUE(cb22d.FindKey({Variant("I"), Variant(12)}));
  EXPECT_EQ(cb22d.FieldByName("FieldLength").AsInteger(), 10);
  EXPECT_EQ(cb22d.FieldByName("Attribute").AsString(), "R");
}

TEST_F(WorkTablesTest, HeaderOnlyMakesAnEmptyCB22DAndEntryOnly) {
  MakeMasterForm(test::StandardFields());
  ASSERT_TRUE(MakeWorkTables(work, true, false));
  Table cb22d("CB22D", work);
  cb22d.Open();
  EXPECT_TRUE(cb22d.IsEmpty());
  EXPECT_TRUE(Table("Entry", work).Exists());
  EXPECT_FALSE(Table("Item", work).Exists());
}

TEST_F(WorkTablesTest, RebuildingDropsTheOldRowsAndColumns) {
  MakeMasterForm(test::StandardFields());
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  // One row goes into Entry and one into Item, so the rebuild has something to lose in both
  // tables.
  PutEntry(work, 10001, "old");
  AppendRow(work, "Item", {"1", "old"});
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  EXPECT_EQ(EntryText(work, 10001), "<missing>");
  EXPECT_TRUE(Rows(work, "Item").empty());
}

TEST_F(WorkTablesTest, AFailingMainBuildMovesToTheNextFreeDataExtFolder) {
  // Without a master form the work data folder cannot be built; neither can
  // any DataExt folder, so the setting returns and the user is told.
  SubFolder("DataExt01");
  EXPECT_FALSE(MakeWorkTables(work, false, false));
  EXPECT_EQ(Global.WorkDataPath, work);
  // One message covers the whole run, however many folders were tried. ASSERT guards the index on
  // the next line.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("工作的暫時資料庫沒有建立成功"), std::string::npos);
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

TEST_F(WorkTablesTest, AMainWorkFolderThatCannotBeBuiltMovesToTheNextFreeDataExtFolder) {
  MakeMasterForm(test::StandardFields());
  // The work data folder's name is taken by a file.
  const std::string blocked = Folder() + "blocked/";
  WriteFile("blocked", "not a folder");
  Global.WorkDataPath = blocked;
  SubFolder("DataExt01");
  // DataExt01 exists, so the first free name is DataExt02. The result is true although the given
  // folder stays unusable: the real place must be read from Global.WorkDataPath.
  EXPECT_TRUE(MakeWorkTables(blocked, false, false));
  const std::string moved = Folder() + "DataExt02/";
  EXPECT_EQ(Global.WorkDataPath, moved);
  // The slots have to follow the move, slot 0 with the folder itself and slot 10 with its Data10
  // subfolder, or later work files would still point to the blocked path.
  EXPECT_EQ(Global.WorkFileSlots[0].WorkFolder, moved);
  EXPECT_EQ(Global.WorkFileSlots[10].WorkFolder, moved + "Data10/");
  EXPECT_TRUE(Table("Item", moved).Exists());
  EXPECT_TRUE(std::filesystem::is_directory(ToFsPath(moved + "DataX")));
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

TEST_F(WorkTablesTest, AnEntryTableThatCannotBeRemovedFailsTheBuild) {
  MakeMasterForm(test::StandardFields());
  const std::string other = SubFolder("other");
  ASSERT_TRUE(MakeWorkTables(other, false, false));
  PutEntry(other, 10001, "old");
  // Another cursor holds Entry exclusively: it can be neither deleted nor emptied.
  Table held("Entry", other);
  held.SetOpenMode(OpenMode::Exclusive);
  held.Open();
  EXPECT_FALSE(datafile::RemoveWorkTable(other, "Entry"));
  // The failure is returned for this folder and not answered with a move: a build in a DataExt
  // folder would have succeeded here, as the master form exists.
  EXPECT_FALSE(MakeWorkTables(other, false, false));
  // Closed before the check, since the exclusive hold would keep EntryText from opening the table.
  held.Close();
  EXPECT_EQ(EntryText(other, 10001), "old");
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

TEST_F(WorkTablesTest, ABodyTableThatCannotBeRemovedFailsTheBuildWithoutAWord) {
  MakeMasterForm(test::StandardFields());
  const std::string other = SubFolder("other");
  ASSERT_TRUE(MakeWorkTables(other, false, false));
  AppendRow(other, "Packing", {"1", "old"});
  Table held("Packing", other);
  held.SetOpenMode(OpenMode::Exclusive);
  held.Open();
  EXPECT_FALSE(MakeWorkTables(other, false, false));
  // Only a table that could not be created is told of.
  EXPECT_TRUE(ui->Messages().empty());
  held.Close();
  // The old row is still there, so the failed build neither deleted nor emptied the table.
  EXPECT_EQ(Rows(other, "Packing").size(), 1u);
}

}  // namespace
}  // namespace vyr
