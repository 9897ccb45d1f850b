/*
 * Checks how the program finds its database mode from an alias, 1 for MariaDB or MySQL and 2 for
 * local tables, and how it counts records. An unusable VYR setting falls back to mode 2 with a
 * warning, while the optional VYREDI2 alias gives 0 in silence. The counting tests run once for
 * each engine.
 */
#include "common/db/DatabaseMode.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class DatabaseModeTest : public ProgramTest {
 protected:
  // Removes the alias so that no later test finds MAIN registered.
  void TearDown() override {
    UnregisterDatabase("MAIN");
    ProgramTest::TearDown();
  }
};

TEST_F(DatabaseModeTest, ModeOfTheAliasEngine) {
  DatabaseParams local;
  local.Folder = Folder();
  RegisterDatabase("MAIN", local);
  EXPECT_EQ(DetectDatabaseMode("MAIN"), 2);
  DatabaseParams shared;
  shared.Engine = DatabaseParams::EngineKind::MariaDB;
  // Registering the same name again replaces the first entry, and the lower-case "main" below must
  // find it.
  RegisterDatabase("MAIN", shared);
  EXPECT_EQ(DetectDatabaseMode("main"), 1);  // nothing connects yet
  EXPECT_EQ(Global.DatabaseMode, 1);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(DatabaseModeTest, DriverNames) {
  struct Case {
    const char* Alias;
    const char* Driver;
    int Mode;
    bool Warned;
  } const cases[] = {
      {"VYR", "STANDARD", 2, false}, {"VYR", "MySQL ODBC", 1, false}, {"VYR", "mariadb", 1, false},
      {"VYR", "Oracle", 2, true},    {"VYREDI2", "Oracle", 0, false},
  };
  for (const Case& c : cases) {
    // Messages add up over the loop, so each case compares the count before and after its call.
    const std::size_t before = ui->Messages().size();
    EXPECT_EQ(DatabaseModeOfDriver(c.Alias, c.Driver), c.Mode) << c.Driver;
    EXPECT_EQ(ui->Messages().size() - before, c.Warned ? 1u : 0u) << c.Driver;
  }
  // Oracle under VYR is the one case that warns, so its message is the first in the list.
  EXPECT_EQ(
      ui->Messages()[0].Text,
      "VYR 別名的設定值不是 Paradox 或 MySQL !\r\n目前的設定是 [Oracle]。\r\n\r\n將以 Paradox 的方式執行。");
}

TEST_F(DatabaseModeTest, MissingAlias) {
  // Starts from 1 so that neither answer below, 0 or 2, can be the earlier mode carried over.
  Global.DatabaseMode = 1;
  EXPECT_EQ(DetectDatabaseMode("VYREDI2"), 0);
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(DetectDatabaseMode("NOSUCH"), 2);
  ASSERT_EQ(ui->Messages().size(), 1u);
  // The text speaks of VYR whatever alias was asked for.
  EXPECT_EQ(ui->Messages()[0].Text, "找不到 VYR 別名的設定值 !\r\n以 Paradox 的方式執行。");
  EXPECT_EQ(ui->Messages()[0].DialogType, mtWarning);
}

class RecordCountTest : public DbEngineTest {};

TEST_P(RecordCountTest, TablesAndQueries) {
  TableDef def;
  def.Name = "Port";
  def.Field("Code", FieldKind::String, 5, true).PrimaryKey("Code");
  db->CreateTable(def);
  Table table("Port");
  table.Open();
  for (const char* code : {"TWKHH", "TWTPE", "JPTYO"}) {
    table.Append();
    table.FieldByName("Code").SetAsString(code);
    table.Post();
  }
  // The .DB ending is dropped before counting. A table that is not there counts as 0, with no
  // exception.
  EXPECT_EQ(TableRecordCount("", "Port.DB"), 3);
  EXPECT_EQ(TableRecordCount("", "NoSuchTable"), 0);
  // A name with a backquote in it counts as 0, and the count of 3 below shows that the table is
  // still there.
  EXPECT_EQ(TableRecordCount("", "Port`; Drop Table `Port"), 0);

  Query query;
  query.SetSQL("Select * From `Port` Order By `Code`");
  EXPECT_EQ(QueryRecordCount(query), 3);
  // Counting must leave the query as it was: a closed one stays closed, and an open one keeps its
  // row. By code the rows are JPTYO, TWKHH, TWTPE, so after one Next the current row is TWKHH.
  EXPECT_FALSE(query.Active());
  query.Open();
  query.Next();
  EXPECT_EQ(QueryRecordCount(query), 3);
  EXPECT_EQ(query.FieldByName("Code").AsString(), "TWKHH");
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordCountTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
