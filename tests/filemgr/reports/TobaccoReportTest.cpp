#include "filemgr/reports/TobaccoReport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

// The items of a declaration are kept with its number; they stand in for the
// data file until the file changes or moves.
class TobaccoItemCacheTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkDataPath = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    db->CreateTable(*TableCatalogue().Find("P98Index"));
    db->CreateTable(*TableCatalogue().Find("P98Data"));
    ASSERT_TRUE(MakeTobaccoReportTable());
    file = WriteFile("A1.DBD");
    Touch(std::chrono::hours(-24 * 400));
  }
  void Touch(std::chrono::hours fromNow) const {
    std::filesystem::last_write_time(ToFsPath(file), std::chrono::file_clock::now() + fromNow);
  }
  static int StoredItems() {
    Table rows("P98Data");
    rows.Open();
    int count = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) ++count;
    return count;
  }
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
  StoreItem();
  EXPECT_TRUE(TakeTobaccoItemsFromCache("AB12", Folder(), "A1", file));
  {
    Table work(kTobaccoReportTable, Global.WorkDataPath);
    work.Open();
    ASSERT_FALSE(work.IsEmpty());
    EXPECT_EQ(work.FieldByName("Description1").AsString(), "CIGARS");
    EXPECT_EQ(work.FieldByName("QTY").AsFloat(), 5.0);
  }
  // Another declaration keeps its own items apart.
  EXPECT_FALSE(TakeTobaccoItemsFromCache("CD34", Folder(), "A1", file));
  EXPECT_EQ(StoredItems(), 1);

  // A file moved to another folder: the stored items are dropped and the
  // file is read; the items read then serve the new place.
  const std::string moved = Folder() + "2026/";
  EXPECT_FALSE(TakeTobaccoItemsFromCache("AB12", moved, "A1", file));
  EXPECT_EQ(StoredItems(), 0);
  StoreItem();
  EXPECT_TRUE(TakeTobaccoItemsFromCache("AB12", moved, "A1", file));

  // A file changed since: the same.
  Touch(std::chrono::hours(1));
  EXPECT_FALSE(TakeTobaccoItemsFromCache("AB12", moved, "A1", file));
  EXPECT_EQ(StoredItems(), 0);
}

}  // namespace
}  // namespace vyr
