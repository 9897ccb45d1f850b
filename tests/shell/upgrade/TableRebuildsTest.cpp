// The local tables' whole-table rebuilds: rows kept by column name, the
// table browser's captions following the new columns, and an old two-column
// customer list opened to every user.
#include <gtest/gtest.h>

#include <filesystem>

#include "UpgradeTestSupport.h"
#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/upgrade/TableRebuilds.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;
using K = FieldKind;

// Carries one UpgradePass, set up as the start-up would have it, which each test hands to
// RebuildTableIfNeeded. The pass keeps its Failed mark between calls, so a test reads it after the
// calls it means to judge.
class TableRebuildsTest : public UpgradeTest {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it is tested again here before
    // db is used.
    if (IsSkipped()) return;
    pass.Db = db;
    pass.Shared = Shared();
    // A shared database has no folder of its own, so the pass gets an empty one.
    pass.DatabaseFolder = Shared() ? "" : Folder();
  }
  UpgradePass pass;
};

TEST_P(TableRebuildsTest, OldCompanyAndCustomerTablesAreRebuiltWithTheirRows) {
  if (Shared()) GTEST_SKIP() << "local tables only";
  // The rebuild needs the Repair folder: WithoutRepairFolderNothingIsRebuilt shows it refused when
  // the folder is absent.
  std::filesystem::create_directories(ToFsPath(Folder() + "Repair/"));
  TableDef company{"Company", {}, {}};
  company.Field("Name", K::String, 40).Field("TelNo", K::String, 20);
  MakeTable(company, {{{"Name", "Alder"}, {"TelNo", "02-1234"}}});
  TableDef customers{"Customer", {}, {}};
  // No User column here, so the value read from it at the end can only come from the rebuild.
  customers.Field("Code", K::String, 10, true).Field("CName", K::String, 40).PrimaryKey("Code");
  MakeTable(customers, {{{"Code", "C1"}, {"CName", "Birch"}}, {{"Code", "C2"}, {"CName", "Cedar"}}});
  TableDef captions{"DBIndex", {}, {}};
  captions.Field("FilePath", K::String, 255, true).Field("FieldName", K::Memo).PrimaryKey("FilePath");
  std::string lines;
  // Joins C1 to C32 with line breaks and none after the last, so the expected text below must add
  // its own break before the first new caption.
  for (int i = 1; i <= 32; ++i) lines += "C" + std::to_string(i) + (i < 32 ? "\r\n" : "");
  MakeTable(captions, {{{"FilePath", "Company.DB"}, {"FieldName", lines}}});

  // Answers are queued before the questions come, one for each of the two tables to be rebuilt.
  AnswerRebuilds(2);
  // The stored table has 2 columns and 42 are asked for, so it is rebuilt.
  EXPECT_TRUE(RebuildTableIfNeeded(pass, {0, "Company", "Name", 42, "", 0}));
  EXPECT_TRUE(RebuildTableIfNeeded(pass, {4, "Customer", "Code", 4, "", 0}));
  EXPECT_FALSE(pass.Failed);

  EXPECT_EQ(Columns("Company").size(), 42u);
  EXPECT_EQ(FieldOf("Company", "TelNo", "Name", "Alder"), "02-1234");
  EXPECT_EQ(FieldOf("Customer", "User", "Code", "C2"), "全部"_b5);
  EXPECT_EQ(FieldOf("Customer", "CName", "Code", "C1"), "Birch");
  // The 32 old captions stay as they were and two new ones follow, 34 lines in all.
  EXPECT_EQ(FieldOf("DBIndex", "FieldName", "FilePath", "Company.DB"),
            lines + "\r\n" + "進口報關序號"_b5 + "\r\n" + "出口報關序號"_b5);
  auto repair = FindDatabase(Folder() + "Repair/");
  // The repair copy takes the catalogue's customer table, as the rebuilt one does.
  EXPECT_EQ(repair->Describe("Customer").Fields.size(), TableCatalogue().Find("Customer")->Fields.size());

  // Rebuilt: nothing more to ask.
  EXPECT_TRUE(RebuildTableIfNeeded(pass, {0, "Company", "Name", 42, "", 0}));
}

TEST_P(TableRebuildsTest, WithoutRepairFolderNothingIsRebuilt) {
  if (Shared()) GTEST_SKIP() << "local tables only";
  TableDef units{"SayUnits", {}, {}};
  units.Field("Unit", K::String, 8, true).PrimaryKey("Unit");
  MakeTable(units, {{{"Unit", "PCE"}}});
  AnswerRebuilds(1);
  // One column against the three asked for calls for a rebuild, and the question is answered OK,
  // yet the call returns false and the table keeps its single column.
  EXPECT_FALSE(RebuildTableIfNeeded(pass, {6, "SayUnits", "Note", 3, "", 0}));
  EXPECT_EQ(Columns("SayUnits").size(), 1u);
}

TEST_P(TableRebuildsTest, FirmTableKeepsItsStructureAndGetsColumnsByStatements) {
  TableDef firms{"TWCO", {}, {}};
  firms.Field("Code", K::String, 10, true).PrimaryKey("Code");
  // Code and F1 to F20 make 21 columns. Fields[3] is therefore F3, which is renamed and widened
  // below without changing the count.
  for (int i = 1; i < 21; ++i) firms.Field("F" + std::to_string(i), K::String, 4);
  firms.Fields[3].Name = "DOCID";
  firms.Fields[3].Size = 12;
  MakeTable(firms);
  // 21 columns and DOCID 12 wide: no rebuild, no question.
  EXPECT_TRUE(RebuildTableIfNeeded(pass, {2, "TWCO", "Code", 21, "DOCID", 12}));
  // Without AutoUpgradeTable the start-up never calls the rebuilds; the
  // firm columns come by the statements alone.
  AnswerRebuilds(1);
  // 21 columns fall short of 25. The call returns true although the pass is marked failed, so the
  // return value alone does not tell that the rebuild went through.
  EXPECT_TRUE(RebuildTableIfNeeded(pass, {10, "TWCO", "Code", 25, "", 0}));
  EXPECT_TRUE(pass.Failed);
  for (const char* column : {"BanOf", "ForAir", "NX101EDate"})
    EXPECT_NE(db->Describe("TWCO").FieldIndex(column), -1) << column;
}

INSTANTIATE_TEST_SUITE_P(Engines, TableRebuildsTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
