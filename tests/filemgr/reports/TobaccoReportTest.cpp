/*
 * Checks how the items of a data file reach the work table named by kTobaccoReportTable in
 * Global.WorkDataPath. The first fixture asks TakeTobaccoItemsFromCache for items kept in P98Data:
 * true means the stored rows were copied to the work table, false leaves the caller to read the
 * file. The second takes the long way: it writes work tables, packs them into a DBD file, lists
 * that file in FileMgr and lets FillTobaccoReportTable turn the listing into report rows. In both,
 * the paths in Global and the folders behind them must stand before the report code runs.
 */
#include "filemgr/reports/TobaccoReport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/datasave/SecondaryFolders.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// The items of a declaration are kept with its number; they stand in for the
// data file until the file changes or moves.
class TobaccoItemCacheTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The report table is later opened from this folder, so the path is set and the folder made
    // before MakeTobaccoReportTable runs.
    Global.WorkDataPath = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    db->CreateTable(*TableCatalogue().Find("P98Index"));
    db->CreateTable(*TableCatalogue().Find("P98Data"));
    ASSERT_TRUE(MakeTobaccoReportTable());
    file = WriteFile("A1.DBD");
    // Backdated by 9600 hours, which is 400 days, so the later touch to one hour ahead of now
    // gives a plainly different write time.
    Touch(std::chrono::hours(-24 * 400));
  }
  // The offset counts from the present moment: negative hours put the write time in the past,
  // positive ones in the future.
  void Touch(std::chrono::hours fromNow) const {
    std::filesystem::last_write_time(ToFsPath(file), std::chrono::file_clock::now() + fromNow);
  }
  // Counts the rows of the whole table, whichever declaration they belong to, so 0 means that
  // nothing at all is left.
  static int StoredItems() {
    Table rows("P98Data");
    rows.Open();
    int count = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) ++count;
    return count;
  }
  // Plays the part of the file reader, which would store what it read after a false answer. The
  // row carries the number AB12, so it can serve that declaration only.
  static void StoreItem() {
    Table stored("P98Data");
    stored.Open();
    test::AppendRow(stored, {{"DeclNo", Variant("AB12")},
                             {"SEQ", Variant(1)},
                             {"ItemNo", Variant(1)},
                             {"Description1", Variant("CIGARS")},
                             {"QTY", Variant(5.0)}});
  }
  std::string file;
};

TEST_F(TobaccoItemCacheTest, StoredItemsServeUntilTheDataFileChangesOrMoves) {
  // First sight of the declaration: its index row is made, the file is read.
  EXPECT_FALSE(TakeTobaccoItemsFromCache("AB12", Folder(), "A1", file));
  // The call above found no items and stored none itself; from here on one item exists under AB12.
  StoreItem();
  EXPECT_TRUE(TakeTobaccoItemsFromCache("AB12", Folder(), "A1", file));
  {
    // A true answer must also have filled the work table, so the item is looked up there and not
    // in P98Data.
    Table work(kTobaccoReportTable, Global.WorkDataPath);
    work.Open();
    ASSERT_FALSE(work.IsEmpty());
    EXPECT_EQ(work.FieldByName("Description1").AsString(), "CIGARS");
    EXPECT_EQ(work.FieldByName("QTY").AsFloat(), 5.0);
  }
  // Another declaration keeps its own items apart.
  EXPECT_FALSE(TakeTobaccoItemsFromCache("CD34", Folder(), "A1", file));
  // The row of AB12 is still there: asking for CD34 neither took it nor dropped it.
  EXPECT_EQ(StoredItems(), 1);

  // A file moved to another folder: the stored items are dropped and the
  // file is read; the items read then serve the new place.
  const std::string moved = Folder() + "2026/";
  // Only the folder argument differs. The file on disk stays where it is with the same write time,
  // so the change of place alone must drop the items.
  EXPECT_FALSE(TakeTobaccoItemsFromCache("AB12", moved, "A1", file));
  EXPECT_EQ(StoredItems(), 0);
  StoreItem();
  EXPECT_TRUE(TakeTobaccoItemsFromCache("AB12", moved, "A1", file));

  // A file changed since: the same.
  Touch(std::chrono::hours(1));
  // The folder is now the one last accepted, which leaves the new write time as the only reason
  // for a false answer.
  EXPECT_FALSE(TakeTobaccoItemsFromCache("AB12", moved, "A1", file));
  EXPECT_EQ(StoredItems(), 0);
}

// A data file saved by the program's own writer and listed by the registry
// query: its numbered items become report rows, headings and continuation
// rows do not; the description joins two columns or falls back to the goods
// text after "S/N:", the quantity gives its unit, and the expiry date comes
// from a continuation row.
class TobaccoItemRulesTest : public test::MainDatabaseTest {
 protected:
  // Prepares what the writer and the report both look up: the folders, the registry table, the
  // item columns and the roles that say which column holds what.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    InstallDataFileServices();
    Global.WorkRootPath = Folder() + "root/";
    Global.WorkDataPath = Folder() + "work/";
    Global.WorkSourcePath = Folder() + "root/Source/";
    Global.WorkMainPath = Folder() + "main/";
    for (const std::string& folder : {Global.WorkRootPath, Global.WorkDataPath, Global.WorkSourcePath,
                                      Global.WorkMainPath, Folder() + "make/", Folder() + "data/"})
      std::filesystem::create_directories(ToFsPath(folder));
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    // The field definitions go into the database of WorkMainPath, while FileMgr goes into the main
    // one.
    FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB22"));
    Table cb22("CB22", Global.WorkMainPath);
    cb22.Open();
    // Gives columns F1, F3 to F8 and F35, the very ones the test fills in the Item table.
    for (int field : {1, 3, 4, 5, 6, 7, 8, 35})
      test::AppendRow(cb22, {{"Type", Variant("I")},
                             {"FieldNo", Variant(field)},
                             {"FieldName", Variant("F" + std::to_string(field))},
                             {"FieldLength", Variant(40)}});
    // The report finds its values through these roles. Judging by the expected rows, F4 holds the
    // description, F5 the quantity with its unit, F6 the unit price, F7 the tax and F8 the
    // country.
    for (const auto& [role, column] :
         {std::pair{"IV03", "F4"}, std::pair{"IV09", "F5"}, std::pair{"IV02", "F6"}, std::pair{"IV44", "F7"},
          std::pair{"IV59", "F8"}})
      *Global.Roles.TextRole(role) = column;
  }
  // The services installed in SetUp are reset before the base class takes down its database, so
  // later tests don't inherit them.
  void TearDown() override {
    test::ResetDataFileServices();
    MainDatabaseTest::TearDown();
  }
};

TEST_F(TobaccoItemRulesTest, NumberedItemsBecomeRowsWithTheirDescriptionUnitAndExpiry) {
  const std::string work = Folder() + "make/";
  ASSERT_TRUE(datafile::MakeWorkTables(work, false, false));
  ASSERT_TRUE(WriteEntryFieldIn(work, 16004, "AB12"));
  ASSERT_TRUE(WriteEntryFieldIn(work, 16020, "2026/12/01"));
  {
    Table items("Item", work);
    items.Open();
    // Appends one Item row from column and text pairs; columns not named are left unset, which is
    // how the rows below differ in kind.
    const auto row = [&](std::vector<std::pair<std::string, std::string>> cells) {
      std::vector<std::pair<std::string, Variant>> values;
      for (auto& [column, text] : cells) values.push_back({column, Variant(text)});
      test::AppendRow(items, values);
    };
    // Item 1 has a full set of values. F3 and F35 join to "CIGARS CUBAN", F4 becomes the second
    // description, and "1,000" must come out as 1000.
    row({{"F1", "1"},
         {"F3", "CIGARS"},
         {"F35", " CUBAN"},
         {"F4", "BOX OF 20"},
         {"F5", "10PCS"},
         {"F6", "12.5"},
         {"F7", "1,000"},
         {"F8", "CU"}});
    // Without a number in F1 this row continues item 1, so its date ends up in that item's
    // ExpDate.
    row({{"F4", "有效日期: 2027/06/30"_b5}});
    // F1 is filled but is no number, so the row is a heading and yields nothing.
    row({{"F1", "NOTE"}, {"F4", "A HEADING"}});
    // F3 and F35 are empty here, so the first description is the part of F4 after "S/N:", and the
    // second stays blank.
    row({{"F1", "2"}, {"F4", "LOT 7 S/N:PIPE TOBACCO"}, {"F5", "3KGM"}});
  }
  const std::string file = Folder() + "data/A1.DBD";
  ASSERT_TRUE(datasave::SaveFolderToDBD(work, file, false, false, false, true, false, false));
  Table registry("FileMgr");
  registry.Open();
  // The registry names the file in two parts, the folder with its closing slash and the name
  // without extension, which together lead to data/A1.DBD.
  test::AppendRow(registry, {{"FilePath", Variant(Folder() + "data/")},
                             {"FileName", Variant("A1")},
                             {"OPName", Variant("OP")},
                             {"AppNo", Variant("AB12")}});
  registry.Close();

  Query query;
  query.SetSQL("Select * From `FileMgr`\r\nOrder By `FileName`");
  ASSERT_TRUE(FillTobaccoReportTable(query, {}));
  Table report(kTobaccoReportTable, Global.WorkDataPath);
  report.Open();
  // Flattens a report row into one text for comparison. Quantity and unit have no bar between
  // them, so 10 and PCS read as "10PCS".
  std::vector<std::string> rows;
  for (report.First(); !report.Eof(); report.Next())
    rows.push_back(
        report.FieldByName("ItemNo").AsString() + "|" + report.FieldByName("Description1").AsString() + "|" +
        report.FieldByName("Description2").AsString() + "|" + report.FieldByName("QTY").AsString() +
        report.FieldByName("QTYUnit").AsString() + "|" + report.FieldByName("UnitPrice").AsString() + "|" +
        report.FieldByName("TWTax").AsString() + "|" + report.FieldByName("Country").AsString() + "|" +
        report.FieldByName("ExpDate").AsString() + "|" + report.FieldByName("DeclNo").AsString());
  // Four Item rows give two report rows. Item 2 shows 0 for the missing price and tax, and its
  // empty date proves that the one found for item 1 isn't carried over.
  EXPECT_EQ(rows, (std::vector<std::string>{"1|CIGARS CUBAN|BOX OF 20|10PCS|12.5|1000|CU|2027/06/30|AB12",
                                            "2|PIPE TOBACCO||3KGM|0|0|||AB12"}));
}

}  // namespace
}  // namespace vyr
