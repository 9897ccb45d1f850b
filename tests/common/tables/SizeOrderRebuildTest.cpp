#include "common/tables/SizeOrderRebuild.h"

#include <gtest/gtest.h>

#include "common/db/TableRoutines.h"
#include "common/tables/BreakDownTables.h"
#include "platform/db/Database.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class SizeOrderRebuildTest : public test::DbEngineTest {
 protected:
  // A size-order table as an older program made it: sizes only.
  void MakeTableWithoutSEQ(const std::vector<std::string>& sizes) {
    TableDef def{"SOrder", {}, {}};
    def.Field("SizeOrder", FieldKind::String, 5);
    db->CreateTable(def);
    Table rows("SOrder", MainDatabaseName());
    rows.Open();
    for (const std::string& size : sizes) {
      rows.Append();
      rows.FieldByName("SizeOrder").SetAsString(size);
      rows.Post();
    }
  }
  static std::vector<std::pair<int, std::string>> Rows() {
    Table rows("SOrder", MainDatabaseName());
    rows.Open();
    std::vector<std::pair<int, std::string>> values;
    for (rows.First(); !rows.Eof(); rows.Next())
      values.emplace_back(static_cast<int>(rows.FieldByName("SEQ").AsInteger()),
                          rows.FieldByName("SizeOrder").AsString());
    return values;
  }
};

// The sizes keep the order they were read in, a quote among them included;
// a left-over table of an earlier attempt is no obstacle.
TEST_P(SizeOrderRebuildTest, ATableWithoutSEQIsRebuiltInTheOrderItsRowsAreRead) {
  MakeTableWithoutSEQ({"XL", "S", "5'\"", "M"});
  db->CreateTable(SizeOrderTableDef("SOrderNew"));
  ASSERT_FALSE(SizeOrderTableHasSEQ("SOrder"));
  ASSERT_TRUE(RebuildSizeOrderTable("SOrder"));
  EXPECT_TRUE(SizeOrderTableHasSEQ("SOrder"));
  EXPECT_EQ(Rows(),
            (std::vector<std::pair<int, std::string>>{{10, "XL"}, {20, "S"}, {30, "5'\""}, {40, "M"}}));
  EXPECT_FALSE(db->TableExists("SOrderNew"));
  EXPECT_FALSE(db->TableExists("SOrderOld"));

  // A table that has SEQ is left alone.
  {
    Table rows("SOrder", MainDatabaseName());
    rows.Open();
    rows.First();
    rows.Delete();
  }
  ASSERT_TRUE(RebuildSizeOrderTable("SOrder"));
  EXPECT_EQ(Rows().size(), 3u);
}

// A swap that fails (the name for the old table is taken by a view) leaves
// the user's table whole under its own name and no new table behind.
TEST_P(SizeOrderRebuildTest, AFailedSwapLeavesTheUsersTableWhole) {
  MakeTableWithoutSEQ({"XL", "S"});
  {
    Query view(MainDatabaseName());
    view.SetSQL("CREATE VIEW `SOrderOld` AS SELECT 1 AS `X`");
    view.ExecSQL();
  }
  EXPECT_ANY_THROW(RebuildSizeOrderTable("SOrder"));
  EXPECT_FALSE(db->TableExists("SOrderNew"));
  EXPECT_FALSE(SizeOrderTableHasSEQ("SOrder"));
  Table rows("SOrder", MainDatabaseName());
  rows.Open();
  std::vector<std::string> sizes;
  for (rows.First(); !rows.Eof(); rows.Next()) sizes.push_back(rows.FieldByName("SizeOrder").AsString());
  EXPECT_EQ(sizes, (std::vector<std::string>{"XL", "S"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, SizeOrderRebuildTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
