// Table structures read from either engine, the DDL of a definition and the
// check of the names that go into it.
#include "platform/db/Schema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

// Creates tables from a TableDef, reads their structure back as a TableSchema and compares the
// two, on SQLite and on MariaDB. Goods supplies a definition that mixes field kinds, a two-field
// key and two indexes. The tests go on to what the engine's own catalogue says about the table,
// and to listing tables and reaching them through an alias. The two suites at the end need no
// database: they check which names may be quoted into a statement and which definitions are
// refused before any DDL is made.
class SchemaTest : public DbEngineTest {
 protected:
  // A table as a transfer from an old table file makes one: fixed and
  // varying texts, a two-field key, a numbered field, a unique and a plain
  // index.
  static TableDef Goods() {
    TableDef def;
    def.Name = "Goods.DB";
    def.Field("Customer", FieldKind::String, 10, true)
        .Field("ItemCode", FieldKind::String, 20)
        .Field("C.C. Code", FieldKind::String, 14)
        .Field("Serial", FieldKind::AutoInc)
        .Field("Price", FieldKind::Float)
        .Field("Qty", FieldKind::Integer)
        .Field("Day", FieldKind::Date)
        .Field("Taxed", FieldKind::Boolean)
        .Field("Note", FieldKind::Memo)
        .PrimaryKey("Customer;ItemCode")
        .Index("BySerial", "Serial", false, false, true)
        .Index("ByCode", "C.C. Code");
    // Field has no argument for this in the calls above, so the flag is set on the finished entry.
    // It makes Customer a CHAR(10), while ItemCode becomes a VARCHAR(20).
    def.Fields[0].Fixed = true;
    return def;
  }
};

TEST_P(SchemaTest, ATableReadsBackAsItWasDefinedAndCreatesItsTwinOnEitherEngine) {
  CreateCheckedTable(*db, Goods());
  // The name differs from the defined "Goods.DB" in case and still carries the suffix. Both
  // spellings lead to the table Goods, and the schema reports that stored name.
  const TableSchema schema = ReadTableSchema(*db, "GOODS.db");
  EXPECT_EQ(schema.Name, "Goods");
  ASSERT_EQ(schema.Columns.size(), 9u) << "the hidden row columns stay out";
  const ColumnSchema& customer = schema.Columns[0];
  EXPECT_EQ(customer.Kind, FieldKind::String);
  EXPECT_EQ(customer.Size, 10);
  EXPECT_TRUE(customer.Fixed);
  EXPECT_FALSE(customer.Nullable);
  EXPECT_EQ(customer.KeyPosition, 1);
  const ColumnSchema* item = schema.FindColumn("itemcode");
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->Fixed);
  EXPECT_EQ(item->Size, 20);
  EXPECT_TRUE(item->Nullable) << "an optional key part may stay blank";
  EXPECT_EQ(item->KeyPosition, 2);
  EXPECT_EQ(schema.FindColumn("Serial")->Kind, FieldKind::AutoInc);
  EXPECT_EQ(schema.FindColumn("Price")->Kind, FieldKind::Float);
  EXPECT_EQ(schema.FindColumn("Day")->Kind, FieldKind::Date);
  EXPECT_EQ(schema.FindColumn("Taxed")->Kind, FieldKind::Boolean);
  EXPECT_EQ(schema.FindColumn("Note")->Kind, FieldKind::Memo);
  EXPECT_TRUE(schema.FindColumn("Note")->Nullable);
  EXPECT_EQ(schema.PrimaryKey, (std::vector<std::string>{"Customer", "ItemCode"}));
  ASSERT_EQ(schema.Indexes.size(), 2u);
  // The expected values are chosen by index name, so the check does not depend on the order in
  // which an engine lists its indexes.
  for (const IndexDef& index : schema.Indexes) {
    EXPECT_EQ(index.Unique, index.Name == "BySerial") << index.Name;
    EXPECT_EQ(index.Fields, index.Name == "BySerial" ? "Serial" : "C.C. Code");
  }

  // The definition read back makes the same table again.
  TableDef twin = schema.Definition();
  // The first table still exists in the same database, so the copy needs a name of its own.
  twin.Name = "GoodsTwin";
  CreateCheckedTable(*db, twin);
  TableSchema again = ReadTableSchema(*db, "GoodsTwin");
  ASSERT_EQ(again.Columns.size(), schema.Columns.size());
  for (std::size_t i = 0; i < schema.Columns.size(); ++i) {
    EXPECT_EQ(again.Columns[i].Name, schema.Columns[i].Name);
    EXPECT_EQ(again.Columns[i].Kind, schema.Columns[i].Kind) << schema.Columns[i].Name;
    EXPECT_EQ(again.Columns[i].Size, schema.Columns[i].Size) << schema.Columns[i].Name;
    EXPECT_EQ(again.Columns[i].Fixed, schema.Columns[i].Fixed) << schema.Columns[i].Name;
    EXPECT_EQ(again.Columns[i].Nullable, schema.Columns[i].Nullable) << schema.Columns[i].Name;
  }
  EXPECT_EQ(again.PrimaryKey, schema.PrimaryKey);
  EXPECT_EQ(again.Indexes.size(), 2u);

  // The numbered field is numbered by the layer on both engines.
  Table goods("Goods");
  goods.Open();
  // Serial is left unset on purpose. The rows are posted as A, then B, and get 1 and 2. Last goes
  // to the end of the key order, which is C1 with B, so 2 is expected there.
  for (const char* code : {"A", "B"}) {
    goods.Append();
    goods.FieldByName("Customer").SetAsString("C1");
    goods.FieldByName("ItemCode").SetAsString(code);
    goods.Post();
  }
  goods.Last();
  EXPECT_EQ(goods.FieldByName("Serial").AsInteger(), 2);
}

TEST_P(SchemaTest, TheEngineKeepsWhatTheDdlSaid) {
  CreateCheckedTable(*db, Goods());
  Query query;
  // The two engines keep the definition in different places: MariaDB answers from
  // information_schema, column by column, while SQLite hands back the text of the CREATE TABLE
  // statement, which is searched for its parts.
  if (Shared()) {
    query.SetSQL(
        "SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = "
        "'Goods'");
    query.Open();
    EXPECT_EQ(query.Fields(0).AsString(), "InnoDB");
    query.Close();
    query.SetSQL(
        "SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
        "DATABASE() AND TABLE_NAME = 'Goods' AND COLUMN_NAME IN ('Customer', 'ItemCode') ORDER BY "
        "ORDINAL_POSITION");
    query.Open();
    EXPECT_EQ(query.Fields(1).AsString(), "char(10)");
    // ORDINAL_POSITION puts Customer first and ItemCode second, so one step moves from the fixed
    // text to the varying one. Field 1 is COLUMN_TYPE in both rows.
    query.Next();
    EXPECT_EQ(query.Fields(1).AsString(), "varchar(20)");
  } else {
    query.SetSQL("SELECT sql FROM sqlite_master WHERE name = 'Goods'");
    query.Open();
    const std::string sql = query.Fields(0).AsString();
    EXPECT_NE(sql.find("`Customer` CHAR(10) NOT NULL"), std::string::npos) << sql;
    EXPECT_NE(sql.find("`ItemCode` VARCHAR(20)"), std::string::npos) << sql;
    EXPECT_NE(sql.find("PRIMARY KEY (`Customer`, `ItemCode`)"), std::string::npos) << sql;
  }
}

TEST_P(SchemaTest, TablesAreListedAndFoundThroughAnAlias) {
  CreateCheckedTable(*db, Goods());
  TableDef plain;
  plain.Name = "Plain";
  plain.Field("A", FieldKind::String, 5);
  CreateCheckedTable(*db, plain);
  db->NextCounterValue("Any");  // makes the layer's counter table

  // The counter table made just above must not appear in the list. The pattern in the next check
  // is lower case and still finds Goods.
  EXPECT_EQ(ListTables(*db), (std::vector<std::string>{"Goods", "Plain"}));
  EXPECT_EQ(ListTables(*db, "g*"), (std::vector<std::string>{"Goods"}));

  // OTHER is registered with the fixture's own parameters, so the alias leads to the database that
  // already holds both tables. The prefix in brackets then selects it within the table name
  // itself.
  RegisterDatabase("OTHER", params);
  const TableSchema viaAlias = ReadTableSchema("[OTHER]plain.db", "");
  EXPECT_EQ(viaAlias.Name, "Plain");
  EXPECT_TRUE(viaAlias.PrimaryKey.empty());
  ASSERT_EQ(viaAlias.Columns.size(), 1u) << "the order column of a table without key stays hidden";
  EXPECT_EQ(ReadTableSchema("Goods", "").Columns.size(), 9u);
  try {
    ReadTableSchema(*db, "Missing");
    FAIL() << "a missing table is an error";
  } catch (const DbError& error) {
    EXPECT_EQ(error.Kind(), DbErrorKind::TableMissing);
  }
  UnregisterDatabase("OTHER");
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

TEST(SafeIdentifier, OnlyNamesThatCannotLeaveTheirQuotes) {
  struct Case {
    std::string Name;
    bool Safe;
  };
  // The length limit lies between 64 and 65 bytes. A backslash passes only as the second byte of a
  // two-byte character and is refused alone, as in A\B. A backtick is refused even as a second
  // byte, because a reader that takes single bytes would see the closing quote there.
  const std::vector<Case> cases = {
      {"Goods", true},
      {"C.C. Code", true},
      {"Tax_Rate$2", true},
      {"No#(1)/2%&+-", true},
      {"\xB3\xC6\xB5\xF9", true},  // two Chinese characters
      {"\xB3\\x5C", true},         // a second byte that is a backslash
      {std::string(64, 'A'), true},
      {"", false},
      {std::string(65, 'A'), false},
      {" Lead", false},
      {"Trail ", false},
      {"A`B", false},
      {"\xA5`", false},  // a second byte that would end the quotes
      {"A'B", false},
      {"A\"B", false},
      {"A;DROP", false},
      {"A\tB", false},
      {"A\\B", false},
      {"A*B", false},
      {"\xB3", false},  // a character cut in half
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeIdentifier(c.Name), c.Safe) << c.Name;
  MariaDbDialect dialect;
  EXPECT_EQ(QuoteIdentifier(dialect, "C.C. Code"), "`C.C. Code`");
  // An unsafe name raises an error; it is not escaped and passed on.
  EXPECT_THROW(QuoteIdentifier(dialect, "A`B"), DbError);
}

TEST(TableDefinitionCheck, RefusesWhatWouldBreakTheDdl) {
  // Turns the outcome into a word, so that accepted and refused definitions are compared in the
  // same way. A DbError of another kind fails the check inside, even though the word is still
  // "refused".
  auto refused = [](const TableDef& def) {
    try {
      CheckTableDefinition(def);
      return std::string("accepted");
    } catch (const DbError& error) {
      EXPECT_EQ(error.Kind(), DbErrorKind::InvalidName);
      return std::string("refused");
    }
  };
  TableDef good;
  good.Name = "Goods.DB";
  good.Field("Code", FieldKind::String, 10).Field("Name", FieldKind::String, 20).PrimaryKey("Code");
  good.Index("ByName", "Name");
  EXPECT_EQ(refused(good), "accepted");

  // Each copy of the good definition gets exactly one fault, so a refusal can be traced to it.
  // CODE clashes with Code because field names are compared without regard to case, and VyrOrder
  // is refused although its characters are harmless.
  TableDef twice = good;
  twice.Field("CODE", FieldKind::Integer);
  TableDef badTable = good;
  badTable.Name = "Goods`; DROP TABLE x";
  TableDef badField = good;
  badField.Field("A;B", FieldKind::Integer);
  TableDef hidden = good;
  hidden.Field("VyrOrder", FieldKind::Integer);
  TableDef missingKey = good;
  missingKey.Index("ByNothing", "Nothing");
  TableDef badIndex = good;
  badIndex.Index("By`Name", "Name");
  for (const TableDef& def : {twice, badTable, badField, hidden, missingKey, badIndex})
    EXPECT_EQ(refused(def), "refused") << def.Name;

  // The first statement makes the table and the second its one index. A find result of 0 means the
  // text begins with the given words, so the .DB suffix is already gone from the table name.
  const std::vector<std::string> ddl = TableDdl(MariaDbDialect(), good);
  ASSERT_EQ(ddl.size(), 2u);
  EXPECT_EQ(ddl[0].find("CREATE TABLE `Goods` ("), 0u);
  EXPECT_NE(ddl[0].find("ENGINE=InnoDB"), std::string::npos);
  EXPECT_EQ(ddl[0].find("MyISAM"), std::string::npos);
  // The server's index ends in the row identity the table has.
  EXPECT_EQ(ddl[1], "CREATE INDEX `ByName` ON `Goods` (`Name`, `VyrRowId`)");
}

}  // namespace
}  // namespace vyr::test
