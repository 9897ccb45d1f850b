// The database-table target on both engines: the table made from a format,
// records updated in place by key or appended, rows deleted by key, and the
// column types the server really made.
#include <gtest/gtest.h>

#include "exchange/dbexport/ExportTarget.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// Runs the database-table export target against a real table, once for each engine named at the
// end of the file. The fixture registers the engine's parameters under this alias, and both the
// target and the checking Query reach the database through it. The tests open a target, post or
// delete records by their leading key fields, and compare the rows that the Query returns. Further
// tests look at the columns made from the format and at names that Open must refuse.
constexpr const char* kOutAlias = "JRWOUT";

class SqlExportTargetTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base class ends only the base SetUp and control returns here, so without this
    // check an alias would be registered for a test that does not run. TearDown repeats the check
    // to match.
    if (IsSkipped()) return;
    RegisterDatabase(kOutAlias, params);
  }
  void TearDown() override {
    if (!IsSkipped()) UnregisterDatabase(kOutAlias);
    DbEngineTest::TearDown();
  }

  // Six format rows make five columns: JOIN has the appending type "a" and gets no column of its
  // own, as the server column test shows.
  const std::vector<ExportFormatField> fields{
      {"NO", "A", 10, true, true, ""},       {"SEQ", "I", 0, true, false, ""},
      {"JOIN", "a", 5, false, false, ""},    {"CUST", "A", 11, false, false, ""},
      {"AMT", "N", 0, false, false, "[P2]"}, {"DAY", "D", 0, false, false, ""}};

  static ExportRecord Record(const std::string& no, int seq, const std::string& customer, double amount) {
    ExportRecord record;
    record.Put("NO", ExportValueKind::Text, ExportValue::OfText(no));
    record.Put("SEQ", ExportValueKind::Integer, ExportValue::OfNumber(seq));
    record.Put("CUST", ExportValueKind::Text,
               customer.empty() ? ExportValue{} : ExportValue::OfText(customer));
    record.Put("AMT", ExportValueKind::Float, ExportValue::OfNumber(amount));
    record.Put("DAY", ExportValueKind::Date, ExportValue::OfNumber(EncodeDate(2026, 12, 13)));
    return record;
  }

  // The ORDER BY makes the result independent of the order in which an engine stores rows. A null
  // reads as an empty text, so a cleared CUST shows as two bars side by side.
  std::vector<std::string> Rows() {
    Query query(kOutAlias);
    query.SetSQL("SELECT * FROM `T1` ORDER BY `NO`, `SEQ`");
    query.Open();
    std::vector<std::string> rows;
    for (; !query.Eof(); query.Next())
      rows.push_back(query.FieldByName("NO").AsString() + "|" + query.FieldByName("SEQ").AsString() + "|" +
                     query.FieldByName("CUST").AsString() + "|" + query.FieldByName("AMT").AsString());
    return rows;
  }
};

TEST_P(SqlExportTargetTest, CreatesUpdatesInPlaceAndDeletesByKey) {
  {
    std::unique_ptr<ExportTarget> target =
        MakeSqlExportTarget(kOutAlias, ExportTargetKind::MariaDb, "T1", fields);
    ASSERT_TRUE(target->Open(false)) << Big5ToUtf8(target->LastError());
    // The quote and the semicolon have to come back unchanged, as data and not as part of the
    // statement.
    ASSERT_TRUE(target->Post(Record("A1", 1, "O'Neil;DROP", 1.5), 2)) << Big5ToUtf8(target->LastError());
    ASSERT_TRUE(target->Post(Record("A1", 2, "公司"_b5, 2), 2));
    ASSERT_TRUE(target->Post(Record("B2", 1, "x", 3), 2));
    ASSERT_TRUE(target->Close());
  }
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A1|1|O'Neil;DROP|1.5", "A1|2|公司"_b5 + "|2", "B2|1|x|3"}));

  std::unique_ptr<ExportTarget> again =
      MakeSqlExportTarget(kOutAlias, ExportTargetKind::MariaDb, "T1", fields);
  ASSERT_TRUE(again->Open(false));
  ASSERT_TRUE(again->Post(Record("A1", 1, "", 9), 2));  // a null value clears the field
  // One key field is compared, so B2 is deleted although its stored SEQ is 1 and this record says
  // 0.
  ASSERT_TRUE(again->DeleteByKey(Record("B2", 0, "", 0), 1));
  // The target is still open here, so its changes must be visible to another query before Close is
  // called.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A1|1||9", "A1|2|公司"_b5 + "|2"}));

  // A value that does not fit its column leaves that field out; a Chinese
  // text longer than its column keeps its first wrapped line.
  ExportRecord bad = Record("C3", 1, "ABCD 中華 EFGHIJ"_b5, 1);
  // Rows does not read DAY. What counts here is that Post succeeds and the row C3 appears despite
  // the value that is no date.
  bad.Put("DAY", ExportValueKind::Text, ExportValue::OfText("not a day"));
  EXPECT_TRUE(again->Post(bad, 2)) << Big5ToUtf8(again->LastError());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A1|1||9", "A1|2|公司"_b5 + "|2", "C3|1|ABCD 中華"_b5 + "|1"}));
}

TEST_P(SqlExportTargetTest, ServerColumnsFollowTheFormat) {
  if (!Shared()) GTEST_SKIP() << "the column types are the server's";
  std::unique_ptr<ExportTarget> target =
      MakeSqlExportTarget(kOutAlias, ExportTargetKind::MariaDb, "T1", fields);
  ASSERT_TRUE(target->Open(false)) << Big5ToUtf8(target->LastError());
  Query query(kOutAlias);
  query.SetSQL(
      "SELECT `COLUMN_NAME`, `COLUMN_TYPE`, `COLUMN_KEY` FROM `information_schema`.`COLUMNS` WHERE "
      "`TABLE_SCHEMA` = DATABASE() AND `TABLE_NAME` = 'T1' ORDER BY `ORDINAL_POSITION`");
  query.Open();
  std::vector<std::string> columns;
  for (; !query.Eof(); query.Next())
    columns.push_back(query.Fields(0).AsString() + " " + query.Fields(1).AsString() + " " +
                      query.Fields(2).AsString());
  // The "[P2]" of AMT becomes the two decimals of double(14,2). The third part is the key mark,
  // empty for columns outside the key, which is why those texts end in a blank.
  EXPECT_EQ(columns, (std::vector<std::string>{"NO char(10) PRI", "SEQ int(11) PRI", "CUST varchar(11) ",
                                               "AMT double(14,2) ", "DAY date "}));
}

TEST_P(SqlExportTargetTest, RefusesMissingNamesAndUnsafeTables) {
  EXPECT_FALSE(MakeSqlExportTarget("", ExportTargetKind::MariaDb, "T1", fields)->Open(false));
  EXPECT_FALSE(MakeSqlExportTarget(kOutAlias, ExportTargetKind::MariaDb, "", fields)->Open(false));
  // A backtick would end the quoted table name, and a name cannot be bound as a value, so Open has
  // to refuse it.
  EXPECT_FALSE(
      MakeSqlExportTarget(kOutAlias, ExportTargetKind::MariaDb, "T`; DROP TABLE x", fields)->Open(false));
  std::vector<ExportFormatField> bad = fields;
  // Index 3 is CUST. The refusal has to name the offending field, so that the user can find it in
  // the format.
  bad[3].FieldName = "A|B";
  std::unique_ptr<ExportTarget> target = MakeSqlExportTarget(kOutAlias, ExportTargetKind::MariaDb, "T2", bad);
  EXPECT_FALSE(target->Open(false));
  EXPECT_NE(target->LastError().find("JRWData:建立資料庫欄位明細 [A|B]"_b5), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, SqlExportTargetTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
