/*
 * Checks the routines between the program and its database engines: SQL texts adapted to the mode,
 * conditions for date ranges, and the handling of engine errors. Errors go through message boxes
 * whose answers the tests queue beforehand, and the last error code is left in Global for the
 * retry question to use. The final part runs on both engines with a row that is really locked.
 */
#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/SqlTexts.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class DatabaseRoutinesTest : public test::ProgramTest {};

TEST_F(DatabaseRoutinesTest, AdaptSQLTextPerMode) {
  // Without the C++ escapes the path reads C:\Data\. Mode 2 turns backquotes into double quotes
  // and leaves backslashes alone; mode 1 keeps the backquotes and doubles the backslashes, which
  // MySQL treats as escapes inside strings.
  const std::string sql = "Select * from `FileMgr` where FilePath = \"C:\\Data\\\"";
  EXPECT_EQ(AdaptSQLText(sql, 2), "Select * from \"FileMgr\" where FilePath = \"C:\\Data\\\"");
  EXPECT_EQ(AdaptSQLText(sql, 1), "Select * from `FileMgr` where FilePath = \"C:\\\\Data\\\\\"");
  // Without a mode argument AdaptSQLText follows the global mode.
  Global.DatabaseMode = 1;
  EXPECT_EQ(AdaptSQLText("a\\b"), "a\\\\b");
  // A backslash that is the trail byte of 功 (A5 5C) is no backslash.
  EXPECT_EQ(AdaptSQLText("\xA5\x5C"), "\xA5\x5C");
}

TEST_F(DatabaseRoutinesTest, SmallSqlTexts) {
  EXPECT_EQ(DoubleQuoteChar("ABC", '\''), "ABC");
  EXPECT_EQ(DoubleQuoteChar("O'Neil", '\''), "O''Neil");
  // The ending stays until the global mode is set to 1, so this check must come before that line.
  EXPECT_EQ(StripTableExt("item.db"), "item.db");
  Global.DatabaseMode = 1;
  EXPECT_EQ(StripTableExt("item.db"), "item");
  EXPECT_EQ(StripTableExt("RSPNDOCS.DBF"), "RSPNDOCS");
  EXPECT_EQ(BackquoteFieldList("CCCode;Mode"), "`CCCode`,`Mode`");
  // The number is a TDateTime day count, and the value must be of the date kind and not a plain
  // number.
  EXPECT_EQ(SQLDateValue(46369).GetKind(), Variant::Kind::Date);
}

TEST_F(DatabaseRoutinesTest, DateRangeConditions) {
  // An unreadable date counts as a missing one and leaves that side of the range open. D1 is then
  // not in the condition, so a caller should bind just the parameters that appear in it.
  DateRangeSql range = BuildDateRangeSql("AppDate", "D1", "D2", "no date", "2026/12/13");
  EXPECT_EQ(range.Condition, "(AppDate <= :D2)");
  EXPECT_EQ(range.ToDate, EncodeDate(2026, 12, 13));
  range = BuildDateRangeSql("AppDate", "D1", "D2", "2026/12/01", "2026/12/13");
  EXPECT_EQ(range.Condition, "(AppDate between :D1 and :D2)");
  range = BuildDateRangeSql("AppDate", "D1", "D2", "2026/12/01", "");
  EXPECT_EQ(range.Condition, "(AppDate >= :D1)");
  // With both dates missing the condition is empty, and the caller must not join it with an "and".
  EXPECT_EQ(BuildDateRangeSql("AppDate", "D1", "D2", "", "").Condition, "");
}

TEST_F(DatabaseRoutinesTest, EngineErrorsShowThePlaceAndRecordTheCode) {
  // Carries an error kind, a code and the engine's own text; the code goes to Global and the text
  // follows the program's message.
  const DbError locked(DbErrorKind::RecordLocked, DbErrorCode::RecordLocked,
                       "Record locked by another user.");
  ShowDBEngineError("EditCust.Edit", locked);
  EXPECT_EQ(Global.LastDBErrorCode, DbErrorCode::RecordLocked);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text,
            "資料被其他使用者鎖住(EditCust.Edit) !\r\nRecord locked by another user.");

  // In the registry the user may silence further messages with [Ignore].
  ui->Answer(mrIgnore);
  ShowDBEngineError("FileQry.Post", DbError(DbErrorKind::General, 13059, "bad"));
  EXPECT_FALSE(Global.ShowDBErrors);
  // The same error again adds no message, because the answer above switched ShowDBErrors off.
  ShowDBEngineError("FileQry.Post", DbError(DbErrorKind::General, 13059, "bad"));
  EXPECT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[1].Text,
            "資料讀寫時發生錯誤(FileQry.Post.13059) !\r\nbad\r\n\r\n按 [忽略] 不再顯示此錯誤訊息。");

  // Quiet handling records without showing.
  Global.ShowDBErrors = true;
  Global.LastDBErrorCode = -1;
  ShowDBEngineError("X.Edit", locked);
  EXPECT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(Global.LastDBErrorCode, DbErrorCode::RecordLocked);
  // The handler turns a DbError thrown by the action into false, so the caller tests a result and
  // needs no catch of its own.
  EXPECT_FALSE(RunWithDBErrorHandler("X.Post", [] { throw DbError(DbErrorKind::General, 13059, "x"); }));
  EXPECT_TRUE(RunWithDBErrorHandler("X.Post", [] {}));
}

TEST_F(DatabaseRoutinesTest, RetryQuestion) {
  // The recorded code picks the wording: for RecordChanged the question speaks of another user
  // editing, and the text passed in does not appear.
  Global.LastDBErrorCode = DbErrorCode::RecordChanged;
  ui->Answer(mrCancel);
  EXPECT_FALSE(AskRetryAfterDBError("ignored"));
  EXPECT_EQ(ui->Messages()[0].Text,
            "其他使用者正在編輯這筆資料 !\r\n要重試嗎 ?\r\n\r\n要重試，請按 [確定].\r\n要放棄，請按 [取消].");
  EXPECT_EQ(ui->Messages()[0].Buttons, mbOK | mbCancel);
}

}  // namespace
}  // namespace vyr

namespace vyr::test {
namespace {

class TryEditRecordTest : public DbEngineTest {};

TEST_P(TryEditRecordTest, ALockedRowAsksToRetryAndGivesUpOnCancel) {
  TableDef def;
  def.Name = "Customer";
  def.Field("Code", FieldKind::String, 8, true).Field("Name", FieldKind::String, 20).PrimaryKey("Code");
  db->CreateTable(def);
  Table holder("Customer");
  holder.Open();
  holder.Append();
  holder.FieldByName("Code").SetAsString("C1");
  holder.Post();
  // Leaves the row in edit state, which keeps it locked against the second table opened below.
  holder.Edit();

  Table table("Customer");
  table.Open();
  // OK retries while the row is still locked, so the question comes a second time, and Cancel then
  // gives up. That makes two messages.
  ui->Answer(mrOk);
  ui->Answer(mrCancel);
  EXPECT_FALSE(TryEditRecord(table));
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_TRUE(ui->Messages()[0].Text.starts_with("資料被其他使用者鎖住 !\r\n要重試嗎 ?"));
  // Giving up clears the code, so a later question does not start from this old error.
  EXPECT_EQ(Global.LastDBErrorCode, 0);

  // Ends the edit and with it the lock, so the same call now succeeds without a question.
  holder.Cancel();
  EXPECT_TRUE(TryEditRecord(table));
  EXPECT_TRUE(TryEditRecord(table));  // already editing
  table.Cancel();
  EXPECT_TRUE(TryDeleteRecord(table));
  EXPECT_TRUE(table.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, TryEditRecordTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
