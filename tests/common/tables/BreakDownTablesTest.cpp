/*
 * Checks that EnsureBreakDownTables creates the missing size-order and style tables with their
 * default rows, and that a second call leaves existing tables as the user changed them. Each test
 * runs per database engine and reads single columns back through a fresh Table.
 */
#include "common/tables/BreakDownTables.h"

#include <gtest/gtest.h>

#include "common/db/TableRoutines.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class BreakDownTablesTest : public test::DbEngineTest {
 protected:
  static std::vector<std::string> Column(const std::string& table, const std::string& field) {
    Table rows(table, MainDatabaseName());
    rows.Open();
    std::vector<std::string> values;
    for (rows.First(); !rows.Eof(); rows.Next()) values.push_back(rows.FieldByName(field).AsString());
    return values;
  }
};

TEST_P(BreakDownTablesTest, MissingTablesComeWithTheirDefaultRowsAndUsersTablesStayAsTheyAre) {
  EnsureBreakDownTables();
  const std::vector<std::string> sizes = Column("SOrder", "SizeOrder");
  ASSERT_EQ(sizes.size(), 28u);
  EXPECT_EQ(sizes.front(), "XXS");
  EXPECT_EQ(sizes[7], "XXL");
  EXPECT_EQ(sizes.back(), "20M");
  EXPECT_TRUE(Column("SOrder4", "SizeOrder").empty());
  const std::vector<std::string> modes = Column("POStyle", "Mode");
  // 9 rows of mode P and 4 of mode S make up the 13 rows expected in the last test.
  EXPECT_EQ(std::count(modes.begin(), modes.end(), "P"), 9);
  EXPECT_EQ(std::count(modes.begin(), modes.end(), "S"), 4);

  // The user's own rows, a size with a quote among them, are never replaced.
  {
    // One row is deleted and one added, so the count stays 28 and only the content can reveal a
    // refill. SEQ 5 brings the new row to the front. The block closes the table before the next
    // call.
    Table order("SOrder", MainDatabaseName());
    order.Open();
    order.First();
    order.Delete();
    order.Append();
    order.FieldByName("SEQ").SetAsInteger(5);
    order.FieldByName("SizeOrder").SetAsString("5'\"");
    order.Post();
  }
  EnsureBreakDownTables();
  const std::vector<std::string> kept = Column("SOrder", "SizeOrder");
  ASSERT_EQ(kept.size(), 28u);
  EXPECT_EQ(kept.front(), "5'\"");
}

// A table that cannot be made does not keep the ones after it from being made.
TEST_P(BreakDownTablesTest, ATableThatCannotBeMadeLeavesTheOthersMade) {
  if (Shared()) GTEST_SKIP() << "the server keeps index names per table";
  db->CreateTable(SizeOrderTableDef("Sizes"));
  {
    Query index(MainDatabaseName());
    // In SQLite, tables and indexes share one set of names. An index called SOrder on another
    // table therefore blocks the creation of the SOrder table.
    index.SetSQL("CREATE INDEX `SOrder` ON `Sizes` (`SizeOrder`)");
    index.ExecSQL();
  }
  EnsureBreakDownTables();
  EXPECT_FALSE(DbTableExists("SOrder"));
  EXPECT_TRUE(DbTableExists("SOrder4"));
  EXPECT_EQ(Column("POStyle", "Mode").size(), 13u);
}

INSTANTIATE_TEST_SUITE_P(Engines, BreakDownTablesTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
