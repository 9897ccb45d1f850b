/*
 * Tests how a custom report's data table, `FileXRep`, is filled from the registry table `FileMgr`
 * and the data files, and how formulas then change its rows. The first fixture applies formulas to
 * a single unposted row. The second builds a report named R1 and two registered files, lets
 * `PrepareCustomReportData` refresh the table, and compares the whole table as one string. Its
 * formula adds 1 to `Total`, so that column tells how often a row was read. Preparing also
 * rewrites the query passed in, so each preparation starts by setting the SQL again.
 */
#include "filemgr/reports/CustomReportData.h"

#include <gtest/gtest.h>

#include "editors/entry/RecordFilling.h"
#include "filemgr/RegistryFilesFixture.h"
#include "filemgr/reports/ReportChooser.h"
#include "filemgr/reports/ReportDataDeletion.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/db/Catalogue.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Formulas on one report row.
class ReportFormulaTest : public test::MainDatabaseTest {
 protected:
  // The schema is forgotten after `Fee` is added and before the query opens, so that the row is
  // built with the new column. The row is appended but not posted: formulas work on its field
  // values in memory.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("FileXRep"));
    db->AddColumns("FileXRep", {{"Fee", FieldKind::Float, 0, false}});
    db->ForgetSchema();
    row.SetRequestLive(true);
    row.SetSQL("Select * From `FileXRep`");
    row.Open();
    row.Append();
  }
  // `Fee` starts at 7 in each call, so a result of 7 means the formula left its target alone.
  // Setting all three fields again also lets the cases share one row without affecting each other.
  double Fee(const std::string& formula, int times, const std::string& customer, bool reread = true) {
    row.FieldByName("Times").SetAsInteger(times);
    row.FieldByName("Customer").SetAsString(customer);
    row.FieldByName("Fee").SetAsFloat(7);
    ApplyReportFormula(row, formula, reread);
    return row.FieldByName("Fee").AsFloat();
  }
  Query row{""};
};

// A formula naming an unknown field or a target without brackets changes nothing, hence 7. One
// that reads its own target runs only when the row is read again: 7 + 1 gives 8, otherwise 7
// stays. Times 0 minus 5 would be -5 but is stored as 0, and so is the tiny 0.00000000001. The `=`
// inside the quoted "A=B" belongs to the value and does not split the comparison.
TEST_F(ReportFormulaTest, FormulasComputeTheirTargetOnTheRow) {
  struct Case {
    std::string Formula;
    int Times;
    std::string Customer;
    bool Reread;
    double Fee;
  } cases[] = {
      {"IF [Times]>1 THEN [Fee]=[Times]*100 ELSE [Fee]=0", 3, "A", true, 300},
      {"IF [Times]>1 THEN [Fee]=[Times]*100 ELSE [Fee]=0", 1, "A", true, 0},
      {"IF [Customer]=='C1' THEN [Fee]=1 ELSE [Fee]=2", 0, "C1", true, 1},
      {"IF [Customer]=\"C1\" THEN [Fee]=1 ELSE [Fee]=2", 0, "C2", true, 2},
      {"IF [Customer]==\"A=B\" THEN [Fee]=1 ELSE [Fee]=2", 0, "A=B", true, 1},
      {"IF [Customer]!=\"A\" THEN [Fee]=1 ELSE [Fee]=2", 0, "A", true, 2},
      {"IF [Nothing]>1 THEN [Fee]=1 ELSE [Fee]=2", 0, "A", true, 7},
      {"[Fee]=[Fee]+1", 0, "A", true, 8},
      {"[Fee]=[Fee]+1", 0, "A", false, 7},
      {"[Fee]=[Times]-5", 0, "A", true, 0},
      {"[Fee]=0.00000000001", 0, "A", true, 0},
      {"Fee=1", 0, "A", true, 7},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Fee(c.Formula, c.Times, c.Customer, c.Reread), c.Fee) << c.Formula;
}

// Only lines between `[Formular]` and the next section count, so `A=1` and `3=[X]=1` are left out.
// A line without `=` is skipped, and blanks around the number and the formula are trimmed.
TEST(ReportFormulasTest, TheFormulaSectionGivesTheTextAfterEachFirstEquals) {
  EXPECT_EQ(ReportFormulas("[Print]\r\nA=1\r\n[Formular]\r\n1=[T]=[T]+1\r\nno formula\r\n 2 = IF [A]>1 THEN "
                           "[B]=1\r\n[DataSQL]\r\n3=[X]=1\r\n"),
            (std::vector<std::string>{"[T]=[T]+1", "IF [A]>1 THEN [B]=1"}));
}

// The report data refreshed from the registry and real data files.
class CustomReportDataTest : public test::RegistryFilesTest {
 protected:
  // The added columns must exist before any preparation: one receives the customer entry read from
  // the data file, the other is the target of the report's formula.
  void SetUp() override {
    RegistryFilesTest::SetUp();
    hooks.Install(&DataSaveServices::FillRecordFromDBD, FillRecordFromDBD);
    db->AddColumns("FileXRep", {{"E" + std::to_string(kCustomerEntry), FieldKind::String, 8, false},
                                {"Total", FieldKind::Float, 0, false}});
    db->ForgetSchema();
    Table report("FileRepM", MainDatabaseName());
    report.Open();
    report.Append();
    report.FieldByName("ReportName").SetAsString("R1");
    report.FieldByName("AutoSetPos").SetAsBoolean(true);
    report.FieldByName("SQL").SetAsString("[Formular]\r\n1=[Total]=[Total]+1\r\n");
    report.FieldByName("SortField").SetAsString("Customer");
    report.FieldByName("SortMode").SetAsBoolean(false);
    report.Post();
    AddRow("A", "C1");
    AddRow("B", "C2");
    // The files were written before "now".
    clock->Set(EncodeDate(2099, 1, 1));
  }
  // Opens a new query each time, so it sees the table as it is now. Rows are sorted by file name
  // to give a fixed text such as "A:C1:1 B:C2:1 ", with the last number counting the readings.
  std::string Report() {
    Query rows(MainDatabaseName());
    rows.SetSQL("Select * From `FileXRep` Order By `FileName`");
    rows.Open();
    std::string out;
    for (rows.First(); !rows.Eof(); rows.Next())
      out += rows.FieldByName("FileName").AsString() + ":" +
             rows.FieldByName("E" + std::to_string(kCustomerEntry)).AsString() + ":" +
             rows.FieldByName("Total").AsString() + " ";
    return out;
  }
  PreparedReportData Prepare(bool reread, const std::string& condition = {}) {
    query.SetSQL("Select * From `FileMgr`" + condition);
    return PrepareCustomReportData("R1", query, reread, {});
  }
  test::ScopedHooks hooks;
  Query query{""};
};

TEST_F(CustomReportDataTest, TheReadingLabelCountsTheRowsRead) {
  std::vector<std::string> shown;
  query.SetSQL("Select * From `FileMgr`");
  PrepareCustomReportData("R1", query, true, {[&](const std::string& text) { shown.push_back(text); }, {}});
  // Local tables give the number of rows too.
  const std::string of = Global.DatabaseMode == 1 ? "" : "/2";
  // Stops the test here if fewer than two texts came, since the next lines index them; further
  // texts are allowed.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "讀取 (1"_b5 + of + ") " + files + "A");
  EXPECT_EQ(shown[1], "讀取 (2"_b5 + of + ") " + files + "B");
}

TEST_F(CustomReportDataTest, RowsAreReadOnceAndCountedAgainOnlyWhenReadAgain) {
  const PreparedReportData prepared = Prepare(false);
  EXPECT_TRUE(prepared.CustomFields);
  EXPECT_EQ(prepared.SortField, "Customer");
  EXPECT_FALSE(prepared.SortAscending);
  EXPECT_EQ(query.SQL(), "Select * From `FileXRep`");
  EXPECT_EQ(Report(), "A:C1:1 B:C2:1 ");
  // Without a reread, rows already present keep their `Total` of 1; the reread below raises it to
  // 2.
  Prepare(false);
  EXPECT_EQ(Report(), "A:C1:1 B:C2:1 ");
  Prepare(true);
  EXPECT_EQ(Report(), "A:C1:2 B:C2:2 ");
}

TEST_F(CustomReportDataTest, RowsTheRegistryNoLongerListsAreRemoved) {
  Prepare(false);
  Query remove(MainDatabaseName());
  remove.SetSQL("Delete From `FileMgr` Where `FileName` = 'B'");
  remove.ExecSQL();
  // A condition on a column the report data lacks stays out of the reading.
  Prepare(false, "\r\nWhere (`Customer` is not null)\r\n  and (`EDIType` = :E1)");
  // B stays although the registry has lost it, because the query carried a condition. Only the
  // unconditioned call after it removes the row.
  EXPECT_EQ(Report(), "A:C1:1 B:C2:1 ");
  Prepare(false);
  EXPECT_EQ(Report(), "A:C1:1 ");
}

// With `AutoSetPos` off the preparation ends early: the query keeps its SQL and no report rows are
// made.
TEST_F(CustomReportDataTest, AReportWithoutCustomFieldsLeavesTheQueryAlone) {
  Table report("FileRepM", MainDatabaseName());
  report.Open();
  report.Edit();
  report.FieldByName("AutoSetPos").SetAsBoolean(false);
  report.Post();
  EXPECT_FALSE(Prepare(false).CustomFields);
  EXPECT_EQ(query.SQL(), "Select * From `FileMgr`");
  EXPECT_EQ(Report(), "");
}

TEST_F(CustomReportDataTest, ReportDataWithoutTimesGetsTheRegistryCounts) {
  Prepare(false);
  Query times(MainDatabaseName());
  times.SetSQL("Update `FileMgr` Set `Times` = 3 Where `FileName` = 'A'");
  times.ExecSQL();
  db->DropColumn("FileXRep", "Times");
  // A remembered schema would still list the dropped column, and `EnsureFileXRepTimes` could take
  // it as present.
  db->ForgetSchema();
  ASSERT_TRUE(EnsureFileXRepTimes());
  Query rows(MainDatabaseName());
  rows.SetSQL("Select `FileName`, `Times` From `FileXRep` Order By `FileName`");
  rows.Open();
  EXPECT_EQ(rows.FieldByName("Times").AsInteger(), 3);
  rows.Next();
  // B was given no count here, and it comes out null instead of 0.
  EXPECT_TRUE(rows.FieldByName("Times").IsNull());
}

TEST_F(CustomReportDataTest, ReportDataIsDeletedByABoundValueAfterConfirmation) {
  Prepare(false);
  // "1.5" is not an integer, so this is refused before any confirmation; that is why no answer is
  // queued for it.
  ReportDataDeletion integer{"Times", FieldKind::Integer, "Times", false, "1.5", ""};
  EXPECT_FALSE(DeleteReportData(integer).Deleted);
  EXPECT_EQ(ui->Texts().back(), "請輸入整數資料！");
  ReportDataDeletion quoted{"FileName", FieldKind::String, "FileName", false, "A' or '1'='1", ""};
  ui->Answer(mrOk);
  const ReportDataDeletionResult none = DeleteReportData(quoted);
  // The value is compared as one literal file name, which matches no row. Spliced into the SQL,
  // its `'1'='1` would have matched both rows.
  EXPECT_EQ(std::make_pair(none.Before, none.After), std::make_pair(2LL, 2LL));
  // As a range with an empty lower end, this takes the rows up to and including "A" and leaves B.
  ReportDataDeletion upTo{"FileName", FieldKind::String, "FileName", true, "", "A"};
  ui->Answer(mrOk);
  const ReportDataDeletionResult one = DeleteReportData(upTo);
  EXPECT_TRUE(one.Deleted);
  EXPECT_EQ(one.After, 1);
  EXPECT_EQ(Report(), "B:C2:1 ");
}

}  // namespace
}  // namespace vyr
