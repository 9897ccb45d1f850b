// The tables an export format makes in MariaDB and SQL Server: column types,
// keys, decimal places, and the refusal of names that could break the SQL.
#include "exchange/dbexport/ExportTableLayout.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"

namespace vyr::test {
namespace {

using namespace literals;

// Builds a format row with the delete key flag off, since these tests look only at the table's own
// key.
ExportFormatField Row(std::string name, std::string type, int length, bool key = false,
                      std::string note = {}) {
  return {std::move(name), std::move(type), length, key, false, std::move(note)};
}

TEST(ExportTableLayoutTest, NoteDecimals) {
  struct Case {
    const char* Note;
    int Expected;
  } cases[] = {{"[P2]", 2}, {"x[P0]y", 0}, {"[P", 0}, {"[Px]", 4}, {"", 4}, {"[P12]", 12}};
  // The digits after "[P" are the number of places, wherever the mark stands in the note: "[P12]"
  // gives 12. A note that ends right after "[P" gives 0, while "[Px]" and a note without the mark
  // give the default 4.
  for (const Case& c : cases) EXPECT_EQ(NoteDecimals(c.Note), c.Expected) << c.Note;
}

TEST(ExportTableLayoutTest, MariaDbAndSqlServerStatements) {
  // NO and DNO sit on both sides of a length limit: 10 becomes CHAR(10), 11 becomes VARCHAR(11).
  // JOIN has the lower-case type "a" and gets no column in either database.
  const std::vector<ExportFormatField> rows{Row("NO", "A", 10, true), Row("DNO", "A", 11, true),
                                            Row("JOIN", "a", 5),      Row("AMT", "N", 0, false, "[P2]"),
                                            Row("QTY", "I", 0),       Row("DAY", "D", 0),
                                            Row("AT", "T", 0),        Row("MEMO", "M", 0)};

  const ExportTableStatements maria = BuildExportTableStatements(ExportTargetKind::MariaDb, "T1", rows);
  ASSERT_TRUE(maria.Ok());
  ASSERT_EQ(maria.Statements.size(), 2u);
  // The order matters: the old table has to be dropped before the statement that creates it again.
  EXPECT_EQ(maria.Statements[0].Text, "DROP TABLE IF EXISTS `T1`");
  // The 2 in DOUBLE (14,2) comes from the note "[P2]" of AMT. NO and DNO, the leading keyed rows,
  // make up the primary key.
  EXPECT_EQ(
      maria.Statements[1].Text,
      "CREATE TABLE `T1` (`NO`    CHAR(10), `DNO` VARCHAR(11), `AMT` DOUBLE (14,2), `QTY` INT, `DAY` DATE, "
      "`AT` TIME, `MEMO` TEXT\r\n, PRIMARY KEY (`NO`,`DNO`)) ENGINE=InnoDB");

  const ExportTableStatements mssql = BuildExportTableStatements(ExportTargetKind::MSSQL, "T1", rows);
  ASSERT_TRUE(mssql.Ok());
  // OBJECT_ID takes the name as a string, so it travels as the value of :Table, already in
  // brackets; DROP TABLE needs it as an identifier in the text.
  EXPECT_EQ(mssql.Statements[0].Text, "IF OBJECT_ID(:Table) IS NOT NULL\r\nDROP TABLE [T1]");
  EXPECT_EQ(mssql.Statements[0].Values, std::vector<std::string>{"[T1]"});
  // Here the decimal places of the note have no effect, a date and a time both become DATETIME,
  // and each text column names its collation.
  EXPECT_EQ(
      mssql.Statements[1].Text,
      "CREATE TABLE [T1] ([NO]    CHAR(10) COLLATE Chinese_Taiwan_Stroke_BIN, [DNO] VARCHAR(11) COLLATE "
      "Chinese_Taiwan_Stroke_BIN, [AMT] [Float], [QTY] INT, [DAY] DATETIME, [AT] DATETIME, [MEMO] TEXT "
      "COLLATE Chinese_Taiwan_Stroke_BIN\r\n, PRIMARY KEY ([NO],[DNO]))");
}

TEST(ExportTableLayoutTest, AKeyAfterAnUnkeyedRowIsNoKey) {
  // The key is the unbroken run of keyed rows from the top. A1 is unkeyed, so the run has length 0
  // and the flag on A2 does not count.
  const std::vector<ExportFormatField> rows{Row("A1", "A", 3), Row("A2", "A", 3, true)};
  EXPECT_EQ(LeadingKeyCount(rows), 0);
  const ExportTableStatements sql = BuildExportTableStatements(ExportTargetKind::MariaDb, "T", rows);
  EXPECT_EQ(sql.Statements[1].Text.find("PRIMARY KEY"), std::string::npos);
}

TEST(ExportTableLayoutTest, NamesThatCouldBreakTheStatementAreRefused) {
  // Refused are a leading blank, the separators and quoting characters listed, and more than 25
  // bytes; 25 itself still passes. Inner blanks, Big5 text and a single quote are accepted.
  struct Case {
    std::string Name;
    bool Accepted;
  } cases[] = {
      {"IN SIDE", true},
      {"品名"_b5, true},
      {" LEAD", false},
      {"A,B", false},
      {"A|B", false},
      {"A!B", false},
      {"A`B", false},
      {"A]B", false},
      {"A\"B", false},
      {"A'B", true},
      {"Qty(PCS)", true},
      {"No.", true},
      {"A-B#$%", true},
      {std::string(26, 'X'), false},
      {std::string(25, 'X'), true},
  };
  for (const Case& c : cases) {
    // The second row, with a blank in its name and the type "X", adds no error of its own: Ok()
    // follows the first name alone.
    const ExportTableStatements sql =
        BuildExportTableStatements(ExportTargetKind::MSSQL, "T", {Row(c.Name, "A", 3), Row("B C", "X", 1)});
    EXPECT_EQ(sql.Ok(), c.Accepted) << Big5ToUtf8(c.Name);
    if (!c.Accepted) {
      EXPECT_NE(sql.Errors.at(0).find("JRWData:建立資料庫欄位明細 ["_b5 + c.Name + "]"), std::string::npos);
    }
  }
  // The table name is checked too: its backtick would end the quoted name early.
  EXPECT_FALSE(BuildExportTableStatements(ExportTargetKind::MariaDb, "T`; DROP", {Row("A", "A", 1)}).Ok());
}

TEST(ExportTableLayoutTest, SqlServerNamesMayCarryTheirOwner) {
  // A name has one to three parts, each bare or in brackets, and comes out with each part in
  // brackets. Four parts, an empty part, an unclosed bracket or text after a closing bracket give
  // the empty string.
  struct Case {
    std::string Name;
    std::string Quoted;  // empty: refused
  } cases[] = {
      {"Orders", "[Orders]"},
      {"dbo.Orders", "[dbo].[Orders]"},
      {"[dbo].[Orders]", "[dbo].[Orders]"},
      {"dbo.[出口 資料]"_b5, "[dbo].[出口 資料]"_b5},
      {"[Sales].dbo.[Orders]", "[Sales].[dbo].[Orders]"},
      // A Big5 character whose second byte is "]" stays inside its part.
      {"[\xA5\x5D]", "[\xA5\x5D]"},
      {"a.b.c.d", ""},
      {"dbo.", ""},
      {"[dbo]x.[T]", ""},
      {"[dbo", ""},
      {"[T]]; DROP TABLE x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Big5ToUtf8(c.Name));
    EXPECT_EQ(QuoteExportTableName(ExportTargetKind::MSSQL, c.Name), c.Quoted);
    // The statement builder must agree with the quoting function: an empty quoted name means no
    // usable statements, any other appears unchanged in CREATE TABLE.
    const ExportTableStatements sql =
        BuildExportTableStatements(ExportTargetKind::MSSQL, c.Name, {Row("A", "I", 0)});
    EXPECT_EQ(sql.Ok(), !c.Quoted.empty());
    if (sql.Ok()) {
      EXPECT_EQ(sql.Statements[1].Text, "CREATE TABLE " + c.Quoted + " ([A] INT)");
    }
  }
  EXPECT_EQ(ExportTableBaseName(ExportTargetKind::MSSQL, "[dbo].[Orders]"), "Orders");
  EXPECT_EQ(QuoteExportTableName(ExportTargetKind::MariaDb, "dbo.Orders"), "")
      << "only SQL Server has owners";
}

TEST(ExportTableLayoutTest, DbaseFieldNames) {
  // An empty result means the name is accepted; otherwise the result is the message. "ABCDEFGHIJK"
  // has 11 characters, one more than a dBASE field name can hold.
  EXPECT_EQ(CheckDbaseFieldName("ITEM_NO"), "");
  EXPECT_NE(CheckDbaseFieldName("ITEM-NO"), "");
  EXPECT_NE(CheckDbaseFieldName("ABCDEFGHIJK"), "");
  EXPECT_NE(CheckDbaseFieldName("ITEM-NO").find("JRWData:建立資料庫欄位明細 [ITEM-NO] 時發生錯誤 !"_b5),
            std::string::npos);
}

}  // namespace
}  // namespace vyr::test
