/*
 * Checks moving registry rows from FileMgr to the query table FileBak and back, on both engines.
 * AddRow posts a row and may write its data file, SelectAll opens a query over the rows and
 * collects their bookmarks, MoveToQueryFile does the move, and Names reads a table back to show
 * where the rows ended up. The fourth argument of the move is 1 where only rows change tables and
 * 2 where the data files go along to the folder given last. The tests also lean on the prompts
 * queued in ui and on switches in Global.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/QueryFile.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using test::EngineName;

class QueryFileTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip raised in the base SetUp only ends that function, so it is asked for again here;
    // without this return the tables would still be created for a skipped engine.
    if (IsSkipped()) return;
    db->CreateCataloguedTables();
    // FileBak takes over the whole definition of FileMgr under a new name, so a moved row finds
    // the same columns there.
    TableDef archive = db->Definition("FileMgr");
    archive.Name = "FileBak";
    db->CreateTable(archive);
    DetectRegistryColumns();
    std::filesystem::create_directories(FolderPath() / "old");
    std::filesystem::create_directories(FolderPath() / "new");
  }
  void AddRow(const std::string& name, int year, bool withFile) {
    Table table("FileMgr");
    table.Open();
    table.Append();
    table.FieldByName("FilePath").SetAsString(Folder() + "old/");
    table.FieldByName("FileName").SetAsString(name);
    table.FieldByName("OPName").SetAsString("ANN");
    // The digit of the name ends the number: B1 gives "AA  0000000001", the DeclNo the EDIBase row
    // carries in the test that moves files.
    table.FieldByName("AppNo").SetAsString("AA  000000000" + name.substr(1));
    table.FieldByName("CreateDate").SetAsDateTime(EncodeDate(year, 5, 1));
    table.Post();
    if (withFile) WriteFile("old/" + name + ".DBD", "data " + name);
  }
  std::string Names(const std::string& table) {
    Query q("");
    q.SetSQL("Select `FileName`, `FilePath` From `" + table + "` Order By `FileName`");
    q.Open();
    std::string out;
    for (q.First(); !q.Eof(); q.Next())
      out += (out.empty() ? "" : " ") + q.FieldByName("FileName").AsString();
    return out;
  }
  // Every row of FileMgr selected.
  std::vector<std::string> SelectAll(Query& rows) {
    rows.SetSQL("Select * From `FileMgr` Order By `FileName`");
    rows.Open();
    std::vector<std::string> marks;
    // Bookmarks belong to this open query, so the same rows object has to be handed to the move,
    // still open.
    for (rows.First(); !rows.Eof(); rows.Next()) marks.push_back(rows.GetBookmark());
    return marks;
  }
};

// A new shared database has no query table yet: the first move makes it
// with the registry's columns instead of failing.
TEST_P(QueryFileTest, TheFirstMoveMakesAMissingQueryTable) {
  AddRow("N1", 2026, true);
  Query drop("");
  drop.SetSQL("Drop Table `FileBak`");
  drop.ExecSQL();
  ASSERT_FALSE(db->TableExists("FileBak"));
  Query rows("");
  EXPECT_EQ(MoveToQueryFile(rows, SelectAll(rows), "FileBak", 1, {}).Moved, 1);
  EXPECT_EQ(Names("FileBak"), "N1");
}

TEST_P(QueryFileTest, RowsWithoutDataFileStayAndAreCounted) {
  AddRow("A1", 2026, true);
  AddRow("A2", 2026, false);
  AddRow("A3", 2026, true);
  Query rows("");
  const QueryFileMoveResult result = MoveToQueryFile(rows, SelectAll(rows), "FileBak", 1, {});
  EXPECT_EQ(result.Moved, 2);
  // A2 has no data file and is counted in the first sentence, A1 and A3 in the second. The text is
  // compared in Big5, including the line break between them.
  EXPECT_EQ(result.Report, "有 1 筆資料因 DBD 不存在而沒有移動。\r\n移動了 2 筆資料。"_b5);
  EXPECT_EQ(Names("FileMgr"), "A2");
  EXPECT_EQ(Names("FileBak"), "A1 A3");
  EXPECT_TRUE(rows.Active());
  // And back.
  rows.Close();
  rows.SetSQL("Select * From `FileBak`");
  rows.Open();
  rows.First();
  // With no bookmarks the move takes just the current row. First() stands on A1, so A1 goes back
  // and A3 stays in FileBak.
  EXPECT_EQ(MoveToQueryFile(rows, {}, "FileMgr", 1, {}).Moved, 1);
  EXPECT_EQ(Names("FileMgr"), "A1 A2");
}

TEST_P(QueryFileTest, MovingFilesAsksBeforeReplacingAndKeepsRowsOfFilesNotMoved) {
  AddRow("B1", 2026, true);
  AddRow("B2", 2026, true);
  // A file of the same name already lies in the target folder, so moving B2 raises the question
  // that mrNo answers. B1 meets no such file and moves without asking.
  WriteFile("new/B2.DBD", "someone else's");
  Table edi("EDIBase");
  edi.Open();
  edi.Append();
  edi.FieldByName("DeclNo").SetAsString("AA  0000000001");
  edi.FieldByName("DBDFileName").SetAsString("B1");
  edi.FieldByName("DBDFilePath").SetAsString(Folder() + "old/");
  edi.Post();
  edi.Close();
  ui->Answer(mrNo);
  Query rows("");
  const QueryFileMoveResult result = MoveToQueryFile(rows, SelectAll(rows), "FileBak", 2, Folder() + "new");
  EXPECT_EQ(result.Moved, 1);
  EXPECT_EQ(result.Failed, 1);
  EXPECT_EQ(Names("FileMgr"), "B2");
  EXPECT_EQ(Names("FileBak"), "B1");
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "old/B1.DBD"));
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "new/B1.DBD"));
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "old/B2.DBD"));
  edi.Open();
  // The EDIBase row follows its file: the stored folder changes from old/ to new/, ending in a
  // slash although the target was passed without one.
  EXPECT_EQ(edi.FieldByName("DBDFilePath").AsString(), Folder() + "new/");
}

TEST_P(QueryFileTest, AFolderUnderAnotherNameKeepsTheFileInPlace) {
  AddRow("C1", 2026, true);
  std::filesystem::create_directory_symlink(FolderPath() / "old", FolderPath() / "alias");
  EXPECT_TRUE(IsSameFolderPlace(Folder() + "old/C1.DBD", Folder() + "alias/C1.DBD"));
  EXPECT_FALSE(IsSameFolderPlace(Folder() + "old/C1.DBD", Folder() + "new/C1.DBD"));
  Query rows("");
  // The target is the folder the file already lies in, reached through a link. The row moves, but
  // the file must be neither moved nor taken for one that would be replaced.
  EXPECT_EQ(MoveToQueryFile(rows, SelectAll(rows), "FileBak", 2, Folder() + "alias").Moved, 1);
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "old/C1.DBD"));
  EXPECT_TRUE(ui->Messages().size() == 1u);  // only the report
}

TEST_P(QueryFileTest, YearlyTablesOnTheServer) {
  if (!Shared()) GTEST_SKIP() << "yearly query files are a server feature";
  Global.Settings.Switches["FileBakByYear"] = true;
  AddRow("D1", 2026, true);
  AddRow("D2", 2025, true);
  Query rows("");
  // FileBak is asked for, yet with the switch on the rows go to FileBak_2026. D2, dated 2025, does
  // not belong there: it is counted in WrongYear and stays in FileMgr.
  const QueryFileMoveResult result = MoveToQueryFile(rows, SelectAll(rows), "FileBak", 1, {});
  EXPECT_EQ(Global.QueryFileTable, "FileBak_2026");
  EXPECT_EQ(result.WrongYear, 1);
  EXPECT_EQ(Names("FileBak_2026"), "D1");
  EXPECT_EQ(Names("FileMgr"), "D2");
  EXPECT_FALSE(EnsureFileBakYearTable(1999));
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryFileTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr
