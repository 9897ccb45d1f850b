/*
 * Tests the rules for firms' appointment periods and numbers, first as plain functions and then as
 * batches over the TWCO table. The batch tests run on a real database engine with three firms, F1
 * to F3, each standing for a different starting state. In the first batch test the steps build on
 * each other: what Copy, Fill and ChangeYear leave in the P fields is what Restore writes back, so
 * their order matters.
 */
#include "refdata/AppointRules.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

TEST(AppointPeriods, DefaultAndFillRules) {
  // The default period covers three whole calendar years. A day in May 2025 still starts it in
  // that year, while 1 July already moves it to 2026 through 2028.
  EXPECT_EQ(DefaultAppointPeriod(Day(2025, 5, 31)).Start, Day(2025, 1, 1));
  EXPECT_EQ(DefaultAppointPeriod(Day(2025, 5, 31)).End, Day(2027, 12, 31));
  EXPECT_EQ(DefaultAppointPeriod(Day(2025, 7, 1)).Start, Day(2026, 1, 1));
  EXPECT_EQ(DefaultAppointPeriod(Day(2025, 7, 1)).End, Day(2028, 12, 31));

  // Space fills a firm whose first date is empty, and Lose one whose last date lies before the new
  // start; an end equal to the start is not yet lost. The leading flag must be true for Space, but
  // Every fills even when it is false.
  const TDateTime start = Day(2026, 1, 1);
  const struct {
    AppointFillMode Mode;
    AppointDates Firm;
    bool Filled;
  } cases[] = {
      {AppointFillMode::Space, {true, 0, 0, Day(2020, 1, 1)}, true},
      {AppointFillMode::Space, {true, Day(2024, 1, 1), 0, 0}, false},
      {AppointFillMode::Space, {false, 0, 0, 0}, false},
      {AppointFillMode::Lose, {true, Day(2024, 1, 1), Day(2025, 1, 1), Day(2025, 12, 31)}, true},
      {AppointFillMode::Lose, {true, Day(2024, 1, 1), Day(2025, 1, 1), start}, false},
      // An empty formal end counts as before the start.
      {AppointFillMode::Lose, {true, Day(2024, 1, 1), Day(2025, 1, 1), 0}, true},
      {AppointFillMode::Every, {false, Day(2024, 1, 1), 0, start}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(AppointFillApplies(c.Mode, c.Firm, start), c.Filled);

  AppointPeriod period;
  // A period of a single day is valid, while an empty date is an error just like an unreadable
  // one.
  EXPECT_EQ(CheckAppointFillDates("2026/01/01", "2026/01/01", period), "");
  EXPECT_EQ(CheckAppointFillDates("xx", "2026/01/01", period), "開始日期錯誤 !"_b5);
  EXPECT_EQ(CheckAppointFillDates("2026/01/01", "", period), "迄止日期錯誤 !"_b5);
  EXPECT_EQ(CheckAppointFillDates("2026/01/02", "2026/01/01", period), "迄止日期不可小於開始日期 !"_b5);
}

TEST(AppointNumbers, YearChangeAndRegisterNumbers) {
  // Only a leading year is replaced, so the 96 behind the A stays, and a number shorter than the
  // old year comes back unchanged.
  EXPECT_EQ(ChangeAppointYear("96-0012", "96", "97"), "97-0012");
  EXPECT_EQ(ChangeAppointYear("A96-0012", "96", "97"), "A96-0012");
  EXPECT_EQ(ChangeAppointYear("9", "96", "97"), "9");
  // The prefix ends inside a Chinese character: not the same text.
  EXPECT_EQ(ChangeAppointYear("\xA4\x40-1", "\xA4", "X"), "\xA4\x40-1");

  // The part after the dash wins, and a plain number is used whole whatever the box says. With V,
  // v or nothing as the number, the box supplies it up to its first dot or asterisk: 12*3.4 gives
  // 12.
  const struct {
    const char* No;
    const char* Box;
    const char* Number;
  } cases[] = {{"96-0012", "", "0012"},   {"0012", "1.2", "0012"}, {"V", "1234.567", "1234"},
               {"v", "1234*567", "1234"}, {"", "12*3.4", "12"},    {"", "", ""}};
  for (const auto& c : cases) EXPECT_EQ(RegisterNumberOf(c.No, c.Box), c.Number) << c.No << " " << c.Box;
  // The mark is the first character in upper case; a leading blank means no mark, whatever follows
  // it.
  EXPECT_EQ(RegisterMarkOf("t"), "T");
  EXPECT_EQ(RegisterMarkOf("T(是)"_b5), "T");
  EXPECT_EQ(RegisterMarkOf(" (否)"_b5), "");
}

class AppointBatchTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp ends only that function, so this one has to return before it
    // touches the database.
    if (IsSkipped()) return;
    CreateCatalogued(*db, {"TWCO"});
    Table firms("TWCO");
    firms.Open();
    struct Row {
      const char* Code;
      const char* No;
      const char* Box;
      const char* PNo;
      TDateTime End;
      const char* CodeNo;
      const char* Sea;
    };
    // F1 has a dated number, F2 a V whose numbers are in the box, and F3 no appointment but a
    // register number.
    for (const Row& row :
         {Row{"F1", "96-0012", "", "96-0012", Day(2025, 12, 31), "", ""},
          Row{"F2", "V", "083001.083002*2", "A96-0012", 0, "", "T"}, Row{"F3", "", "", "", 0, "77", ""}}) {
      firms.Append();
      firms.FieldByName("Code").SetAsString(row.Code);
      firms.FieldByName("AppointNo").SetAsString(row.No);
      firms.FieldByName("AppointBox").SetAsString(row.Box);
      firms.FieldByName("PAppointNo").SetAsString(row.PNo);
      // A zero date leaves the field null, and Date() turns null back into 0.
      if (row.End != 0) firms.FieldByName("EndDate").SetAsDateTime(row.End);
      firms.FieldByName("CodeNo").SetAsString(row.CodeNo);
      firms.FieldByName("ForSea").SetAsString(row.Sea);
      firms.Post();
    }
  }
  std::string Text(const std::string& code, const char* field) {
    // A table of its own reads what was really posted and leaves the cursor of the table under
    // test where it is.
    Table firms("TWCO");
    firms.Open();
    EXPECT_TRUE(firms.Locate("Code", {Variant(code)}));
    return firms.FieldByName(field).AsString();
  }
  TDateTime Date(const std::string& code, const char* field) {
    Table firms("TWCO");
    firms.Open();
    EXPECT_TRUE(firms.Locate("Code", {Variant(code)}));
    return firms.FieldByName(field).IsNull() ? 0 : firms.FieldByName(field).AsDateTime();
  }
};

TEST_P(AppointBatchTest, BatchesAskNothingAndAFailingFirmLeavesTheOthersChanged) {
  Table firms("TWCO");
  firms.Open();
  // F2 refuses every change: its row is cancelled and the run goes on.
  firms.Events.BeforePost = [](DataSet& rows) {
    if (rows.FieldByName("Code").AsString() == "F2") throw DbError(DbErrorKind::General, 0, "locked");
  };
  // F2's own number is V, so its PAppointNo still being A96-0012 shows that the refused copy left
  // nothing behind.
  RunAppointBatch(firms, AppointBatchOf(AppointBatch::Copy));
  EXPECT_TRUE(ui->Texts().empty());
  EXPECT_EQ(Date("F1", "PEndDate"), Day(2025, 12, 31));
  EXPECT_EQ(Text("F2", "PAppointNo"), "A96-0012");
  EXPECT_EQ(Text("F3", "PAppointNo"), "");
  // The cancelled row must not leave the table in edit mode, and the run ends back on the first
  // record.
  EXPECT_EQ(firms.State(), DataSetState::Browse);
  EXPECT_EQ(firms.RecNo(), 1);
  // From here on F2 accepts changes, which the Fill and Clear checks below depend on.
  firms.Events.BeforePost = nullptr;

  AppointBatchRequest fill;
  fill.Kind = AppointBatch::Fill;
  // F1 ended on 2025-12-31, the day before the new start, and F2 has no end date at all, so both
  // count as lost.
  fill.Mode = AppointFillMode::Lose;
  fill.Period = {Day(2026, 1, 1), Day(2028, 12, 31)};
  RunAppointBatch(firms, fill);
  EXPECT_EQ(Date("F1", "PStartDate"), Day(2026, 1, 1));  // formal end before the start
  EXPECT_EQ(Date("F2", "PEndDate"), Day(2028, 12, 31));
  EXPECT_EQ(Date("F3", "PStartDate"), 0);  // no number: left alone

  AppointBatchRequest year;
  year.Kind = AppointBatch::ChangeYear;
  year.OldYear = "96";
  year.NewYear = "97";
  RunAppointBatch(firms, year);
  EXPECT_EQ(Text("F1", "PAppointNo"), "97-0012");
  EXPECT_EQ(Text("F2", "PAppointNo"), "A96-0012");

  // Restore carries the P fields back: F1 gets the number changed by ChangeYear and the end date
  // set by Fill.
  RunAppointBatch(firms, AppointBatchOf(AppointBatch::Restore));
  EXPECT_EQ(Text("F1", "AppointNo"), "97-0012");
  EXPECT_EQ(Date("F1", "EndDate"), Day(2028, 12, 31));
  RunAppointBatch(firms, AppointBatchOf(AppointBatch::Clear));
  EXPECT_EQ(Date("F2", "PStartDate"), 0);
  EXPECT_TRUE(ui->Texts().empty());
  EXPECT_EQ(firms.RecNo(), 1);
}

TEST_P(AppointBatchTest, RegisterNumbersFillOnlyEmptyOnesAndKeepMarks) {
  Table firms("TWCO");
  firms.Open();
  // The result counts the two firms that received a number; F3 already has 77. F1 takes 0012 from
  // behind its dash and, having no mark yet, gets both; F2 takes 083001 from its box, up to the
  // dot.
  EXPECT_EQ(FillRegisterNumbers(firms, true, true), 2);
  EXPECT_EQ(Text("F1", "CodeNo"), "0012");
  EXPECT_EQ(Text("F1", "ForSea"), "T");
  EXPECT_EQ(Text("F1", "ForAir"), "T");
  EXPECT_EQ(Text("F2", "CodeNo"), "083001");
  EXPECT_EQ(Text("F2", "ForAir"), "");  // its sea mark stays the only one
  EXPECT_EQ(Text("F3", "CodeNo"), "77");
}

// Runs each batch test once per engine, with EngineName supplying the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, AppointBatchTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
