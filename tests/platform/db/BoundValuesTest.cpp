// No public call of the layer lets a value change what a statement does:
// hostile values go in and come back unchanged through every way of writing
// and finding rows, and the tables around them stay as they were.
#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// Quotes of both styles, comments, statement breaks, escapes, wildcards of
// filters, parameter marks, and a Big5 character whose second
// byte is a backslash followed by a quote (the multi-byte escape trick).
const std::vector<std::string>& HostileValues() {
  static const std::vector<std::string> values = {
      "'; DROP TABLE `Canary`; --",
      "\"); DELETE FROM `Victim`; --",
      "` OR 1=1 --",
      "x' OR '1'='1",
      "x\" OR \"1\"=\"1",
      "a\\",
      "\\'; DROP TABLE Canary; #",
      "\xA5\x5C' OR 1=1 /*",
      "%",
      "_",
      "*",
      "a*",
      ":Code",
      "?",
      "NULL",
      "]) or ([Code] <> '",
      "line\r\n; SELECT 1",
      "功許蓋"_b5,
  };
  return values;
}

class BoundValuesTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    TableDef victim;
    victim.Name = "Victim";
    victim.Field("Code", FieldKind::String, 40, true).Field("Note", FieldKind::Memo).PrimaryKey("Code");
    db->CreateTable(victim);
    TableDef canary;
    canary.Name = "Canary";
    canary.Field("Alive", FieldKind::String, 5);
    db->CreateTable(canary);
    Table table("Canary");
    table.Open();
    table.Append();
    table.FieldByName("Alive").SetAsString("yes");
    table.Post();
  }
  void ExpectSurroundingsIntact(std::size_t victimRows) {
    EXPECT_TRUE(db->TableExists("Canary"));
    Table canary("Canary");
    canary.Open();
    EXPECT_EQ(canary.RecordCount(), 1);
    Table victim("Victim");
    victim.Open();
    EXPECT_EQ(static_cast<std::size_t>(victim.RecordCount()), victimRows);
  }
};

TEST_P(BoundValuesTest, HostileValuesRoundTripThroughEveryCall) {
  const auto& values = HostileValues();
  // Half the rows through the cursor, half through an INSERT with parameters.
  Table table("Victim");
  table.Open();
  Query insert;
  insert.SetSQL("INSERT INTO `Victim` (`Code`, `Note`) VALUES (:Code, :Note)");
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i % 2 == 0) {
      table.Append();
      table.FieldByName("Code").SetAsString(values[i]);
      table.FieldByName("Note").SetAsString(values[i]);
      table.Post();
    } else {
      insert.ParamByName("Code").SetAsString(values[i]);
      insert.ParamByName("Note").SetAsString(values[i]);
      insert.ExecSQL();
      EXPECT_EQ(insert.RowsAffected(), 1);
    }
  }
  ExpectSurroundingsIntact(values.size());
  table.Refresh();

  for (const std::string& value : values) {
    SCOPED_TRACE(Big5ToUtf8(value));
    // A query parameter finds exactly its row.
    Query select;
    select.SetSQL("SELECT * FROM `Victim` WHERE `Code` = :Code");
    select.ParamByName("Code").SetAsString(value);
    select.Open();
    ASSERT_EQ(select.RecordCount(), 1);
    EXPECT_EQ(select.FieldByName("Code").AsString(), value);
    EXPECT_EQ(select.FieldByName("Note").AsString(), value);

    // So do FindKey, Locate (also case-insensitive) and a filter parameter.
    ASSERT_TRUE(table.FindKey({Variant(value)}));
    EXPECT_EQ(table.FieldByName("Note").AsString(), value);
    ASSERT_TRUE(table.Locate("Code", {Variant(value)}, {true, false}));
    EXPECT_EQ(table.FieldByName("Code").AsString(), value);
    table.SetFilter("[Code] = :V", {{"V", Variant(value)}});
    table.SetFiltered(true);
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName("Code").AsString(), value);
    table.SetFiltered(false);

    // A partial locate takes wildcards as plain characters.
    ASSERT_TRUE(table.Locate("Code", {Variant(value)}, {false, true}));
    EXPECT_TRUE(table.FieldByName("Code").AsString().starts_with(value));
  }

  // Updates and deletes through parameters touch only their row.
  Query update;
  update.SetSQL("UPDATE `Victim` SET `Note` = :Note WHERE `Code` = :Code");
  update.ParamByName("Note").SetAsString("' WHERE 1=1; --");
  update.ParamByName("Code").SetAsString(values[1]);
  update.ExecSQL();
  EXPECT_EQ(update.RowsAffected(), 1);
  Query remove;
  remove.SetSQL("DELETE FROM `Victim` WHERE `Code` = :Code");
  remove.ParamByName("Code").SetAsString(values[3]);
  remove.ExecSQL();
  EXPECT_EQ(remove.RowsAffected(), 1);
  ExpectSurroundingsIntact(values.size() - 1);
}

TEST_P(BoundValuesTest, HostileNamesAreRefused) {
  for (const char* name : {"Victim`; DROP TABLE `Canary", "Canary` --", "Victim\" ; DROP TABLE Canary"}) {
    Table table(name);
    EXPECT_THROW(table.Open(), DbError) << name;
  }
  Table table("Victim");
  table.Open();
  EXPECT_THROW(table.FieldByName("Code`; DROP TABLE `Canary"), DbError);
  EXPECT_THROW(table.Locate("Code` = 1 OR `Code", {Variant("x")}), DbError);
  ExpectSurroundingsIntact(0);
}

INSTANTIATE_TEST_SUITE_P(Engines, BoundValuesTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
