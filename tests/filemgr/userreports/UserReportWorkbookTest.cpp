// A user report whose items carry their cells, run over the registry on both
// engines and saved as a workbook: read back, the title, the column titles,
// one sheet row per registry row and the sum under them stand where the
// report puts them, the amounts and sums as numbers in their format.
#include <gtest/gtest.h>

#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/UserReportFixture.h"
#include "filemgr/userreports/UserReportRun.h"
#include "formats/spreadsheet/XlsxWorkbook.h"
#include "platform/report/DisplayMask.h"
#include "platform/report/ReportWorkbookExport.h"

namespace vyr {
namespace {

class UserReportWorkbookTest : public test::UserReportRegistryTest {};

std::vector<std::string> CellReportText(bool breakByCustomer) {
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
  if (breakByCustomer) test::AddBreakByCustomer(text);
  const auto item = [&](const std::vector<std::string>& lines) { test::AddReportItem(text, lines); };
  item({"SEQ : 10", "FieldName : AppNo", "DataType : A", "Title : APP NO", "TitleRow : 2", "TitleColumn : 1",
        "DataRow : 3", "DataColumn : 1"});
  item({"SEQ : 20", "FieldName : TotalQTY", "DataType : I", "Mask : #,##0", "Title : QTY", "TitleLeft : 200",
        "DataLeft : 200", "TitleRow : 2", "TitleColumn : 2", "DataRow : 3", "DataColumn : 2"});
  // Printed on the page, left out of the workbook.
  item({"SEQ : 30", "FieldName : Customer", "DataType : A", "Title : CUSTOMER", "TitleLeft : 400",
        "DataLeft : 400"});
  return text;
}

// Without a break one sum follows the rows; broken by customer, each group
// is followed by its own sum and the next group's rows come below it, while
// the title and the column titles of every page stand once.
TEST_P(UserReportWorkbookTest, TheItemsStandAtTheirCellsWithARowPerRegistryRow) {
  if (IsSkipped()) return;
  AddRegistry();
  const std::vector<std::vector<std::string>> heading = {{"FILE LIST"}, {"APP NO", "QTY"}};
  const struct {
    bool Break;
    std::vector<std::vector<std::string>> Rows;
  } cases[] = {
      {false,
       {{"00000000", "=5"}, {"11111111", "=1000"}, {"22222222", "=2"}, {"33333333", "=3"}, {"", "=1010"}}},
      {true,
       {{"00000000", "=5"},
        {"11111111", "=1000"},
        {"22222222", "=2"},
        {"", "=1007"},
        {"33333333", "=3"},
        {"", "=3"}}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ImportUserReportLines(CellReportText(c.Break)).Imported);
    UserReportRun run(Request("CELLS", false));
    ASSERT_TRUE(run.Build());
    FixedCellTextMeasurer measurer;
    const std::string file = Folder() + "cells.xlsx";
    const ReportDocument document = run.Run(measurer);
    ASSERT_TRUE(SaveReportWorkbook(document, file));
    // The amounts print as "1,000" and go to the sheet as numbers in that
    // format, so that the sheet can add them up; the codes stay text.
    for (const ReportSheetCell& cell : ReportSheetCells(document)) {
      EXPECT_EQ(cell.Number.has_value(), cell.Column == 2 && cell.Row > 2) << cell.Text;
      if (cell.Number) {
        EXPECT_EQ(cell.Format, "#,##0") << cell.Text;
      }
    }

    spreadsheet::XlsxWorkbook workbook;
    ASSERT_TRUE(workbook.Open(file));
    std::vector<spreadsheet::XlsxRow> rows;
    ASSERT_TRUE(workbook.ReadSheet(0, rows));
    std::vector<std::vector<std::string>> sheet;
    for (const spreadsheet::XlsxRow& row : rows) {
      sheet.resize(static_cast<std::size_t>(row.Index) + 1);
      for (const spreadsheet::XlsxCell& cell : row.Cells)
        sheet[static_cast<std::size_t>(row.Index)].push_back(cell.Kind == spreadsheet::XlsxCellKind::Number
                                                                 ? "=" + FormatNumberMask(cell.Number, "0.##")
                                                                 : cell.Text);
    }
    std::vector<std::vector<std::string>> expected = heading;
    expected.insert(expected.end(), c.Rows.begin(), c.Rows.end());
    EXPECT_EQ(sheet, expected) << c.Break;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, UserReportWorkbookTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
