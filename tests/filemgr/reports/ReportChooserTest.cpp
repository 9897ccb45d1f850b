/*
 * Checks the chooser's helper functions without a window: the order line, the Excel settings text,
 * the proposed export file name, the edits to the query and the report definition tables. The text
 * helpers run on plain values, the file names need a real folder, and the table tests run once per
 * database engine.
 */
#include "filemgr/reports/ReportChooser.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using test::EngineName;

// A direction flag acts only on its own column, and the date columns add AppNo as a second key.
// Kind 3 goes by FileName whatever the sort column is. A column name is cut at a backquote, so
// "Customer`; drop" yields only Customer.
TEST(ReportChooserTest, TheOrderLineFollowsTheSortColumnAndItsDirection) {
  struct Case {
    std::string Column;
    int Kind;
    ReportSortDirections Directions;
    std::string Line;
  } cases[] = {
      {"AppNo", 0, {false, false, true}, "Order By `AppNo` desc"},
      {"AppNo", 1, {}, "Order By `AppNo`"},
      {"CreateDate", 2, {true, false, false}, "Order By `CreateDate` desc, `AppNo`"},
      {"AppDate", 4, {false, false, false}, "Order By `AppDate`, `AppNo`"},
      {"AppNo", 3, {}, "Order By `FileName`"},
      {"Customer`; drop", 0, {}, "Order By `Customer`"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportOrderLine(c.Column, c.Kind, c.Directions), c.Line) << c.Column;
}

TEST(ReportChooserTest, ExcelSettingsReadAsTheProgramWroteThem) {
  // The value " a.xls ; note" reads as a.xls: the part from the semicolon on is dropped and the
  // blanks are trimmed.
  const ReportExcelSettings read = ReadReportExcelSettings(
      "[ToExcel]\r\nExcelTempFile= a.xls ; note\r\nExcelByField=yes\r\nExcelOutHead=No\r\n");
  EXPECT_EQ(read.TemplateFile, "a.xls");
  EXPECT_TRUE(read.ByField);
  EXPECT_TRUE(read.NoTemplate);  // missing counts as on
  EXPECT_FALSE(read.FieldNames);
  ReportExcelSettings written = read;
  written.NoTemplate = false;
  written.SheetName = "S1";
  const std::string text = WriteReportExcelSettings("[Formular]\r\n1=[A]=1\r\n", written);
  EXPECT_EQ(text.rfind("[Formular]\r\n1=[A]=1\r\n", 0), 0u);
  EXPECT_NE(text.find("ExcelSheetName=S1\r\n"), std::string::npos);
  EXPECT_NE(text.find("ExcelUseTemp=No\r\n"), std::string::npos);
  // A missing key reads as on, so switching it off survives only because the writer puts an
  // explicit No into the text.
  EXPECT_FALSE(ReadReportExcelSettings(text).NoTemplate);
}

class ReportChooserFilesTest : public test::ProgramTest {};

TEST_F(ReportChooserFilesTest, TheExportFileProposedIsTheFirstFreeNumberOfTheDay) {
  const std::string folder = Folder();
  EXPECT_EQ(ProposeReportExportFile(folder, 0, ""), folder + "VYRFR01_2026121301.TXT");
  WriteFile("VYRFR01_2026121301.TXT");
  EXPECT_EQ(ProposeReportExportFile(folder, 0, ""), folder + "VYRFR01_2026121302.TXT");
  // With all 99 numbers taken the proposal stays at 99, a file that exists, so the caller has to
  // ask before replacing it.
  for (int n = 1; n <= 99; ++n)
    WriteFile("VYRUser_20261213" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".TXT");
  EXPECT_EQ(ProposeReportExportFile(folder, 99, " "), folder + "VYRUser_2026121399.TXT");
  // Kind 98 puts the given name into the file name with each slash turned into an underscore, so
  // the file stays in the folder.
  EXPECT_EQ(ProposeReportExportFile(folder, 98, "../a/b"), folder + "VYR.._a_b_2026121301.TXT");
}

// The second condition loses its "and" and becomes the Where line, which keeps the SQL valid. A
// second call finds no such line and returns false. Setting the order replaces the existing Order
// By line instead of adding another.
TEST(ReportChooserQueryTest, TheSelectedRowsLineGoesAndTheNextLineTakesTheWhere) {
  Query query("");
  query.SetSQL(
      "Select * From `FileMgr`\r\nWhere (`FileName` in (:iSel0))\r\n  and (`Customer` = :c)\r\nOrder By x");
  EXPECT_TRUE(DropSelectedRowsLine(query));
  EXPECT_EQ(query.SQL(), "Select * From `FileMgr`\r\nWhere (`Customer` = :c)\r\nOrder By x");
  EXPECT_FALSE(DropSelectedRowsLine(query));
  SetReportOrder(query, "Order By `AppNo`");
  EXPECT_EQ(query.SQL(), "Select * From `FileMgr`\r\nWhere (`Customer` = :c)\r\nOrder By `AppNo`");
}

class ReportTablesTest : public test::DbEngineTest {};

TEST_P(ReportTablesTest, TheChooserMakesTheDefinitionTablesAndWidensAnOlderItemTable) {
  if (IsSkipped()) return;
  TableDef older = *TableCatalogue().Find("FileRepX");
  std::erase_if(older.Fields, [](const FieldDef& f) {
    return f.Name == "TitleRow" || f.Name == "TitleColumn" || f.Name == "DataRow" || f.Name == "DataColumn";
  });
  // FileRepX exists without four columns and FileRepM is not created, so one call has to cover
  // both widening and making a table.
  db->CreateTable(older);
  EnsureReportDefinitionTables();
  EXPECT_TRUE(db->TableExists("FileRepM"));
  db->ForgetSchema();
  const TableInfo& items = db->Describe("FileRepX");
  for (const char* column : {"TitleRow", "TitleColumn", "DataRow", "DataColumn"})
    EXPECT_GE(items.FieldIndex(column), 0) << column;
  Query add("");
  // B goes in before A, so the sorted result below cannot come from insertion order.
  add.SetSQL("Insert Into `FileRepM` (`ReportName`, `SQL`) Values ('B', 'x'), ('A', 'y')");
  add.ExecSQL();
  EXPECT_EQ(UserReportNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(StoreUserReportSettings("A", "[DataSQL]\r\nRows=0\r\n"));
  EXPECT_EQ(ReadUserReport("A").Settings, "[DataSQL]\r\nRows=0\r\n");
  // Storing settings under an unknown name returns false.
  EXPECT_FALSE(StoreUserReportSettings("C", "x"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportTablesTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr
