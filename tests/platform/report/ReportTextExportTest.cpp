/*
 * Checks how a finished report becomes plain text lines, in memory and as a file, and how a single
 * text is set into a line by byte column. A Chinese character takes two bytes and two columns, so
 * byte positions and printed columns agree.
 */
#include "platform/report/ReportTextExport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPrintState.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class ReportTextExportTest : public test::ProgramTest {};

TEST_F(ReportTextExportTest, ItemsLandInTheirColumnsPageAfterPage) {
  RowListSource rows({"Name", "Qty"});
  rows.AddRow({ReportValue::FromText("甲乙"_b5), ReportValue::FromNumber(5)});
  rows.AddRow({ReportValue::FromText("ABC"), ReportValue::FromNumber(1234)});
  Report report;
  report.Units = ReportUnits::Pixels;
  ReportBand& detail = report.AddBand(BandKind::Detail, "D", 16);
  // 9.6 dots a character cell: the name at column 0, the quantity right-aligned to end at column 10.
  detail.Add({.Name = "Name", .Kind = ComponentKind::DataText, .DataField = "Name", .Font = {"", 14.4}});
  detail.Add({.Name = "Qty",
              .Kind = ComponentKind::DataText,
              .DataField = "Qty",
              .Mask = "#,##0",
              .Left = 48,
              .Width = 48,
              .Font = {"", 14.4},
              .Alignment = TextAlignment::Right});
  detail.BeforePrint = [](ReportBand&, ReportPrintState& state, bool&) {
    // The request on the first row makes no blank page, so two rows give two pages.
    state.NewPageBeforeBand = true;  // one row a page
  };
  FixedCellTextMeasurer measurer;
  const ReportDocument document = RunReportPass(report, &rows, measurer);
  ASSERT_EQ(document.Pages.size(), 2u);
  // "1,234" fills columns 5 to 9 and leaves two blanks after "ABC". The empty string is the line
  // between two pages.
  EXPECT_EQ(ReportTextLines(document), (std::vector<std::string>{"甲乙"_b5 + "     5", "", "ABC  1,234"}));

  const std::string file = Folder() + "out.txt";
  ASSERT_TRUE(SaveReportText(document, file));
  std::ifstream in(ToFsPath(file), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "甲乙"_b5 + "     5\r\n\r\nABC  1,234\r\n");
  EXPECT_FALSE(SaveReportText(document, Folder() + "missing/out.txt"));
}

TEST(PutTextAtColumnTest, OverwritingHalfACharacterBlanksTheOtherHalf) {
  std::string line = "一二三"_b5;  // six bytes
  PutTextAtColumn(line, 1, "X");
  EXPECT_EQ(line, " X" + "二三"_b5);
  line = "一二三"_b5;
  PutTextAtColumn(line, 2, "ab");
  EXPECT_EQ(line, "一ab三"_b5);
  line = "一二三"_b5;
  PutTextAtColumn(line, 3, "cd");
  // Columns 3 and 4 cover the second half of one character and the first half of the next; both
  // leftover halves become blanks and the line stays six bytes long.
  EXPECT_EQ(line, "一 cd"_b5 + " ");
  line.clear();
  // A line that is too short is filled with blanks up to the column.
  PutTextAtColumn(line, 3, "x");
  EXPECT_EQ(line, "   x");
}

}  // namespace
}  // namespace vyr
