#include "editors/body/TotalBlockMarks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/tables/RegistryTables.h"
#include "editors/BodyFixture.h"
#include "editors/body/AfterSumFills.h"
#include "editors/body/RefTableSetup.h"
#include "platform/db/Catalogue.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class TotalBlockMarksTest : public test::BodyFixture {
 protected:
  // F1 of every row, joined by ";".
  std::string Marks(DataSet& body) {
    std::string text;
    for (int row = 1; row <= body.RecordCount(); ++row) {
      body.SetRecNo(row);
      text += (row > 1 ? ";" : "") + Trim(body.FieldByName("F1").AsString());
    }
    return text;
  }
};

// Blank rows at the end go; heading and subtotal rows after the last total
// row become total rows, and anything else above them ends the walk.
TEST_F(TotalBlockMarksTest, RowsAfterTheTotalBlockBecomeTotalRows) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    const char* marks;
    int marked;
  } cases[] = {
      {"heading and subtotal after the block",
       {{"1", "a"}, {"T", "---"}, {"", "10"}, {"T", "vvv"}, {"S", "x"}, {"B", "y"}, {}, {}},
       "1;T;;T;T;T",
       2},
      {"an item after them stops the walk", {{"1"}, {"T", "---"}, {"2", "b"}, {"S", "x"}}, "1;T;2;S", 0},
      {"no total row", {{"1", "a"}, {"B", "x"}, {}}, "1;B", 0},
      {"the total row last", {{"1", "a"}, {"T", "vvv"}}, "1;T", 0},
      {"only blank rows", {{}, {}}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->EmptyTable();
    AddRows(c.rows);
    EXPECT_EQ(NormalizeTotalBlock(*item, "F1"), c.marked);
    EXPECT_EQ(Marks(*item), c.marks);
  }
}

// The position stays, or goes to the last row when its row was deleted;
// the editor's block is cut to the rows left.
TEST_F(TotalBlockMarksTest, ThePositionAndTheBlockFollow) {
  AddRows({{"1", "a"}, {"T", "vvv"}, {"B", "x"}, {}, {}});
  item->SetRecNo(2);
  editor->BlockStart = 3;
  editor->BlockEnd = 5;
  EXPECT_EQ(NormalizeTotalBlock(*editor), 1);
  EXPECT_EQ(item->RecNo(), 2);
  EXPECT_EQ(editor->BlockEnd, 3);
  item->Append();
  item->Post();
  item->Last();
  NormalizeTotalBlock(*editor);
  EXPECT_EQ(item->RecordCount(), 3);
  EXPECT_EQ(item->RecNo(), 3);
}

// Every changed work file that may be written is tidied, the current one
// through the editor; unchanged and read-only ones stay as they were.
TEST_F(TotalBlockMarksTest, ChangedWorkFilesAreTidied) {
  const auto secondary = [this](int slot) {
    const std::string folder = Folder() + "slot" + std::to_string(slot) + "/";
    std::filesystem::create_directories(ToFsPath(folder));
    TableDef body;
    body.Name = "Item";
    body.Field("F1", FieldKind::String, 20).Field("F2", FieldKind::String, 20);
    FindDatabase(folder)->CreateTable(body);
    Table table("Item", folder);
    table.Open();
    for (const char* mark : {"1", "T", "S"}) {
      table.Append();
      table.FieldByName("F1").SetAsString(mark);
      table.Post();
    }
    TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
    info.WorkFolder = folder;
    info.Modified = true;
    info.ReadOnlySetting = false;
    return folder;
  };
  const std::string changed = secondary(1), readOnly = secondary(2), unchanged = secondary(3);
  Global.WorkFileSlots[2].ReadOnlySetting = true;
  Global.WorkFileSlots[3].Modified = false;
  Global.CurrentSlot = 0;
  Global.WorkFileSlots[0].Modified = true;
  Global.WorkFileSlots[0].ReadOnlySetting = false;
  AddRows({{"1", "a"}, {"T", "vvv"}, {"B", "x"}, {}});
  NormalizeTotalBlocksOfSlots(*editor);
  EXPECT_EQ(Marks(*item), "1;T;T");
  for (const auto& [folder, marks] :
       {std::pair{changed, "1;T;T"}, {readOnly, "1;T;S"}, {unchanged, "1;T;S"}}) {
    Table table("Item", folder);
    table.Open();
    EXPECT_EQ(Marks(table), marks) << folder;
  }
}

// After the sum the open data file's registry row takes the last item
// number of the item body; without the column nothing is written.
TEST_F(TotalBlockMarksTest, TheSumCountsTheItemsIntoTheRegistry) {
  test::UseLocalMainDatabase(Folder());
  FindDatabase("")->CreateTable(*TableCatalogue().Find("FileMgr"));
  DetectRegistryColumns();
  ASSERT_TRUE(Global.FileMgrHas.ItemNo);
  Global.OpenDataFolder = "/data/Imports/";
  Global.OpenDataName = "A001.DBD";
  {
    Table registry("FileMgr");
    registry.Open();
    test::AppendRow(registry, {{"FilePath", "/data/Imports/"}, {"FileName", "A001"}, {"OPName", "ANN"}});
  }
  const auto stored = [] {
    Table registry("FileMgr");
    registry.Open();
    return registry.FieldByName("ItemNo").AsInteger();
  };
  AddRows({{"1", "a"}, {"2", "b"}, {"", "c"}, {"12A"}, {"B"}, {"T", "---"}, {"", "9"}, {"T", "vvv"}});
  item->SetRecNo(4);
  UpdateRegistryCounts(*editor);
  EXPECT_EQ(stored(), 2);
  EXPECT_EQ(item->RecNo(), 4);
  Global.FileMgrHas.ItemNo = false;
  AddRows({{"3"}});
  UpdateRegistryCounts(*editor);
  EXPECT_EQ(stored(), 2);
}

}  // namespace
}  // namespace vyr
