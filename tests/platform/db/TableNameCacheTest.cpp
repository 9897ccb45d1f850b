// A database keeps the names of its tables and the columns it read, and
// must still answer as the engine would: after changes through this
// connection, through another one (another workstation), and after a
// rollback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Schema.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class TableNameCacheTest : public DbEngineTest {
 protected:
  static TableDef Named(const std::string& name) {
    TableDef def;
    def.Name = name;
    def.Field("Code", FieldKind::String, 10, true).Field("Qty", FieldKind::Integer).PrimaryKey("Code");
    return def;
  }

  // What a connection opened now says, which no kept name can colour.
  bool ExistsFreshly(const std::string& table) const { return SecondConnection()->TableExists(table); }
};

TEST_P(TableNameCacheTest, ATableAnotherConnectionCreatesIsFoundAtOnce) {
  ASSERT_FALSE(db->TableExists("Late")) << "the names are now kept";
  db->CreateTable(Named("Kept"));
  ASSERT_TRUE(db->TableExists("Kept"));

  SecondConnection()->CreateTable(Named("Late"));
  EXPECT_TRUE(db->TableExists("late.DB"));
  EXPECT_EQ(db->Describe("Late").Name, "Late");
  EXPECT_EQ(ListTables(*db), (std::vector<std::string>{"Kept", "Late"}));
}

TEST_P(TableNameCacheTest, ATableAnotherConnectionDropsIsNeitherUsedNorKeptInTheWay) {
  db->CreateTable(Named("Gone"));
  ASSERT_TRUE(db->TableExists("Gone"));
  SecondConnection()->DeleteTable("Gone");

  // The local file shows the change at once; the server is only asked again
  // where a kept name would mislead: opening the table, or making it anew.
  if (!Shared()) {
    EXPECT_FALSE(db->TableExists("Gone"));
  }
  try {
    db->Describe("Gone");
    FAIL() << "a dropped table is missing, not a table without fields";
  } catch (const DbError& error) {
    EXPECT_EQ(error.Kind(), DbErrorKind::TableMissing);
  }
  EXPECT_FALSE(db->TableExists("Gone"));
  try {
    db->DeleteTable("Gone");
    FAIL() << "dropping a table that is gone says so";
  } catch (const DbError& error) {
    EXPECT_EQ(error.Kind(), DbErrorKind::TableMissing);
  }

  db->CreateTable(Named("Again"));
  ASSERT_TRUE(db->TableExists("Again"));
  SecondConnection()->DeleteTable("Again");
  db->CreateTable(Named("Again"));  // replaces nothing: it is gone
  EXPECT_TRUE(ExistsFreshly("Again"));
  EXPECT_EQ(db->Describe("Again").Fields.size(), 2u);
}

TEST_P(TableNameCacheTest, ARenameThroughThisConnectionMovesTheNameAtOnce) {
  db->CreateTable(Named("Before"));
  ASSERT_TRUE(db->TableExists("Before"));
  ASSERT_FALSE(db->TableExists("After"));
  db->RenameTable("Before", "After");
  EXPECT_FALSE(db->TableExists("Before"));
  EXPECT_TRUE(db->TableExists("AFTER"));
  EXPECT_EQ(ListTables(*db), (std::vector<std::string>{"After"}));
  db->DeleteTable("After");
  EXPECT_FALSE(db->TableExists("After"));
  EXPECT_TRUE(ListTables(*db).empty());
}

TEST_P(TableNameCacheTest, AChangeThroughTheConnectionItselfAndARollbackAreSeen) {
  db->CreateTable(Named("Plain"));
  ASSERT_TRUE(db->TableExists("Plain"));
  // Whoever drops a table behind the layer's back forgets what it keeps; the
  // local file needs not even that.
  db->Conn().Execute("DROP TABLE " + db->GetDialect().Quote("Plain"));
  if (Shared()) db->ForgetSchema();
  EXPECT_FALSE(db->TableExists("Plain"));

  // A table made in a transaction that is rolled back: the local engine
  // undoes it, the server has committed it; either way as the engine says.
  ASSERT_FALSE(db->TableExists("Undone"));
  db->StartTransaction();
  db->CreateTable(Named("Undone"));
  EXPECT_TRUE(db->TableExists("Undone"));
  db->Rollback();
  EXPECT_EQ(db->TableExists("Undone"), ExistsFreshly("Undone"));
  EXPECT_EQ(db->TableExists("Undone"), Shared());
}

TEST_P(TableNameCacheTest, ColumnsAnotherConnectionAddsAreRead) {
  db->CreateTable(Named("Wide"));
  ASSERT_EQ(db->Describe("Wide").Fields.size(), 2u);
  const std::size_t before = db->Columns("Wide").size();
  SecondConnection()->AddColumns("Wide", {FieldDef{"Note", FieldKind::String, 20}});
  const std::vector<ColumnInfo> after = db->Columns("Wide");
  ASSERT_EQ(after.size(), before + 1);
  bool found = false;
  for (const ColumnInfo& column : after) found = found || SameName(column.Def.Name, "Note");
  EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Engines, TableNameCacheTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
