// The SQL each engine is given: golden texts.
#include "platform/db/Dialect.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

// SQLite has to understand SQL written for the server. Each text goes through AdaptSql with no
// database open, and only the first statement it returns is compared.
TEST(DialectTest, LocalEngineAdaptsTheServerStatements) {
  const SqliteDialect sqlite;
  struct Case {
    const char* in;
    const char* out;
  };
  // A string in double quotes comes out in apostrophes with its doubled quote undone: "a""b" turns
  // into 'a"b'. LIKE gets ESCAPE char(92), the backslash, after its whole pattern, so Upper(:p) is
  // passed over to its closing bracket first. A statement that names its own escape character
  // keeps it.
  const Case cases[] = {
      {"Select * from `CB20` where Name = \"a\"\"b\"", "Select * from `CB20` where Name = 'a\"b'"},
      {"Select SubString(`AppNo` from 3 for 2) from T", "Select substr(`AppNo`, 3, 2) from T"},
      {"Select SubString(Upper(x) from :a) from T", "Select substr(Upper(x), :a) from T"},
      {"Select * from T Order By CAST(`Name` as Binary)", "Select * from T Order By CAST(`Name` as BLOB)"},
      {"Select * from T where Name Like :p", "Select * from T where Name Like :p ESCAPE char(92)"},
      {"Select * from T where A Like Upper(:p) and B = :q",
       "Select * from T where A Like Upper(:p) ESCAPE char(92) and B = :q"},
      {"Select * from T where Name Like :p Escape '!'", "Select * from T where Name Like :p Escape '!'"},
      {"Create Table T (A Char(5)) TYPE=MyISAM", "Create Table T (A Char(5)) "},
      {"Select * from T Limit 10", "Select * from T Limit 10"},
      {"Optimize Table `T`", "VACUUM"},
  };
  for (const Case& c : cases) EXPECT_EQ(sqlite.AdaptSql(c.in).front(), c.out) << c.in;
  EXPECT_NE(sqlite.AdaptSql("Show Fields from `FileMgr`").front().find("pragma_table_info('FileMgr')"),
            std::string::npos);
  EXPECT_NE(sqlite.AdaptSql("Show Index from FileMgr").front().find("pragma_index_list('FileMgr')"),
            std::string::npos);
  EXPECT_NE(sqlite.AdaptSql("Show Tables Like \"CB%\"").front().find("name LIKE 'CB%' ESCAPE"),
            std::string::npos);
}

TEST(DialectTest, ServerGetsInnoDbAndApostrophes) {
  const MariaDbDialect maria;
  EXPECT_EQ(maria.AdaptSql("Create Table T (A Char(5)) TYPE=MyISAM").front(),
            "Create Table T (A Char(5)) ENGINE=InnoDB");
  EXPECT_EQ(maria.AdaptSql("Select * from T where A = \"x\"").front(), "Select * from T where A = 'x'");
  EXPECT_EQ(maria.AdaptSql("Select SubString(`A` from 3 for 2) from T").front(),
            "Select SubString(`A` from 3 for 2) from T");
}

TEST(DialectTest, SqlServerGetsBracketsApostrophesAndTheBinaryCollation) {
  const SqlServerDialect server;
  // Backticks turn into brackets only outside strings, so 'x`y' keeps its own. The apostrophe in
  // "it's" has to be doubled when the quotes change, or the string would end after "it".
  EXPECT_EQ(server.AdaptSql("Select `A`, [B] from `T` where `C` = \"it's\" and D = 'x`y'").front(),
            "Select [A], [B] from [T] where [C] = 'it''s' and D = 'x`y'");
  FieldDef text{"NAME", FieldKind::String, 20, false};
  EXPECT_EQ(server.ColumnType(text), "VARCHAR(20) COLLATE Chinese_Taiwan_Stroke_BIN");
}

TEST(DialectTest, CreateTableTextsPerEngine) {
  TableDef def;
  def.Name = "CB22D";
  def.Field("Type", FieldKind::String, 1, true)
      .Field("FieldNo", FieldKind::SmallInt, 0, true)
      .Field("Hide", FieldKind::Boolean)
      .Field("Data", FieldKind::Memo)
      .PrimaryKey("Type;FieldNo")
      .Index("FieldNoR", "Type;FieldNo", true, true);
  // Index names in SQLite are shared by the whole database, so the table name and a $ go in front.
  // The two true flags of the index give NOCASE and DESC on each field.
  EXPECT_EQ(SqliteDialect().CreateTableSql(def),
            (std::vector<std::string>{"CREATE TABLE `CB22D` (`Type` VARCHAR(1) NOT NULL, `FieldNo` SMALLINT "
                                      "NOT NULL, `Hide` BOOLEAN, `Data` "
                                      "TEXT, PRIMARY KEY (`Type`, `FieldNo`))",
                                      "CREATE INDEX `CB22D$FieldNoR` ON `CB22D` (`Type` COLLATE NOCASE DESC, "
                                      "`FieldNo` COLLATE NOCASE DESC)"}));
  // An AUTO_INCREMENT column has to be a key in MariaDB, and the primary key is already Type and
  // FieldNo, hence the UNIQUE on VyrRowId.
  EXPECT_EQ(
      MariaDbDialect().CreateTableSql(def).front(),
      "CREATE TABLE `CB22D` (`VyrRowId` BIGINT NOT NULL AUTO_INCREMENT UNIQUE, `Type` VARCHAR(1) NOT NULL, "
      "`FieldNo` SMALLINT NOT NULL, `Hide` ENUM('F','T'), `Data` "
      "MEDIUMTEXT, PRIMARY KEY (`Type`, `FieldNo`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
      "COLLATE=utf8mb4_bin");
  // On the server a non-unique index ends in the row identity, which orders
  // rows of equal values; a unique one needs no tie-break.
  def.Index("TypeUnique", "Type;Hide", false, false, true);
  const std::vector<std::string> server = MariaDbDialect().CreateTableSql(def);
  // The table text was compared above, so begin() + 1 leaves the indexes. NOCASE is a comment on
  // the index here, not a collation of its fields.
  EXPECT_EQ(
      std::vector<std::string>(server.begin() + 1, server.end()),
      (std::vector<std::string>{
          "CREATE INDEX `FieldNoR` ON `CB22D` (`Type` DESC, `FieldNo` DESC, `VyrRowId`) COMMENT 'NOCASE'",
          "CREATE UNIQUE INDEX `TypeUnique` ON `CB22D` (`Type`, `Hide`)"}));
  // A table without a primary key gets a VyrOrder column and an index on it in SQLite; CB22D has
  // neither.
  TableDef body;
  body.Name = "Item";
  body.Field("F1", FieldKind::String, 4);
  EXPECT_EQ(SqliteDialect().CreateTableSql(body),
            (std::vector<std::string>{"CREATE TABLE `Item` (`VyrOrder` INTEGER, `F1` VARCHAR(4))",
                                      "CREATE INDEX `Item$VyrOrder` ON `Item` (`VyrOrder`)"}));
}

TEST(DialectTest, AlterTableTextIsReadIntoActions) {
  std::string table;
  std::vector<AlterAction> actions;
  ASSERT_TRUE(
      ParseAlterTable("Alter Table Item.DB Add F250    Char(5), Add F251 varChar(12), Drop FA, Modify Column "
                      "`F3` varchar(20)",
                      table, actions));
  EXPECT_EQ(table, "Item");
  ASSERT_EQ(actions.size(), 4u);
  EXPECT_EQ(actions[0].Field.Name, "F250");
  EXPECT_EQ(actions[0].Field.Size, 5);
  EXPECT_EQ(actions[1].Field.Size, 12);
  EXPECT_EQ(actions[2].What, AlterAction::Kind::Drop);
  EXPECT_EQ(actions[3].What, AlterAction::Kind::Modify);
  EXPECT_EQ(actions[3].Field.Name, "F3");
  EXPECT_FALSE(ParseAlterTable("Select 1", table, actions));
}

TEST(DialectTest, NamedParametersOutsideQuotes) {
  std::vector<std::string> names;
  // The colons in ':x', `a:b` and C::int mark no parameters. A name is read to its end, so :iNo2
  // is not taken for :iNo and a 2. The names are listed in the order of the marks, which ties each
  // value to its place.
  EXPECT_EQ(ReplaceNamedParams("Select ':x', `a:b` from T where A = :iNo and B = :iNo2 and C::int", names),
            "Select ':x', `a:b` from T where A = ? and B = ? and C::int");
  EXPECT_EQ(names, (std::vector<std::string>{"iNo", "iNo2"}));
}

}  // namespace
}  // namespace vyr
