// A user report whose items carry their cells, run over the registry on both
// engines and saved as a workbook: read back, the title, the column titles,
// one sheet row per registry row and the sum under them stand where the
// report puts them.
#include <gtest/gtest.h>

#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/UserReportFixture.h"
#include "filemgr/userreports/UserReportRun.h"
#include "formats/spreadsheet/XlsxWorkbook.h"
#include "platform/report/ReportWorkbookExport.h"

namespace vyr {
namespace {

class UserReportWorkbookTest : public test::UserReportRegistryTest {};

std::vector<std::string> CellReportText() {
  std::vector<std::string> text = {"::Type::FileMgr",
                                   "::ReportName::CELLS",
                                   "::StartTitle::",
                                   "    TitlePrint : True",
                                   "    Title : FILE LIST",
                                   "    DatePrint : False",
                                   "    PagePrint : False",
                                   "    SortField : AppNo",
                                   "    SQL : [HeaderRowColumn]",
                                   "    SQL : TitleHRow=1",
                                   "    SQL : TitleHColumn=1",
                                   "    SQL : [Summary]",
                                   "    SQL : SummaryPrint=Yes",
                                   "    SQL : SummarySumNo=1",
                                   "    SQL : SSumFieldName01=TotalQTY",
                                   "    SQL : SSumFormat01=#,##0",
                                   "    SQL : SSumLeft01=200",
                                   "    SQL : SSumRow01=4",
                                   "    SQL : SSumColumn01=2",
                                   "::EndTitle::"};
  const auto item = [&](std::vector<std::string> lines) {
    text.push_back("::StartDetail::");
    for (const std::string& line : lines) text.push_back("    " + line);
    text.push_back("::EndDetail::");
  };
  item({"SEQ : 10", "FieldName : AppNo", "DataType : A", "Title : APP NO", "TitleRow : 2", "TitleColumn : 1",
        "DataRow : 3", "DataColumn : 1"});
  item({"SEQ : 20", "FieldName : TotalQTY", "DataType : I", "Mask : #,##0", "Title : QTY", "TitleLeft : 200",
        "DataLeft : 200", "TitleRow : 2", "TitleColumn : 2", "DataRow : 3", "DataColumn : 2"});
  // Printed on the page, left out of the workbook.
  item({"SEQ : 30", "FieldName : Customer", "DataType : A", "Title : CUSTOMER", "TitleLeft : 400",
        "DataLeft : 400"});
  return text;
}

TEST_P(UserReportWorkbookTest, TheItemsStandAtTheirCellsWithARowPerRegistryRow) {
  if (IsSkipped()) return;
  AddRegistry();
  ASSERT_TRUE(ImportUserReportLines(CellReportText()).Imported);
  UserReportRun run(Request("CELLS", false));
  ASSERT_TRUE(run.Build());
  FixedCellTextMeasurer measurer;
  const std::string file = Folder() + "cells.xlsx";
  ASSERT_TRUE(SaveReportWorkbook(run.Run(measurer), file));

  spreadsheet::XlsxWorkbook workbook;
  ASSERT_TRUE(workbook.Open(file));
  std::vector<spreadsheet::XlsxRow> rows;
  ASSERT_TRUE(workbook.ReadSheet(0, rows));
  std::vector<std::vector<std::string>> sheet;
  for (const spreadsheet::XlsxRow& row : rows) {
    sheet.resize(static_cast<std::size_t>(row.Index) + 1);
    for (const spreadsheet::XlsxCell& cell : row.Cells)
      sheet[static_cast<std::size_t>(row.Index)].push_back(cell.Text);
  }
  const std::vector<std::vector<std::string>> expected = {
      {"FILE LIST"},     {"APP NO", "QTY"}, {"00000000", "5"}, {"11111111", "1,000"},
      {"22222222", "2"}, {"33333333", "3"}, {"", "1,010"}};
  EXPECT_EQ(sheet, expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, UserReportWorkbookTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
