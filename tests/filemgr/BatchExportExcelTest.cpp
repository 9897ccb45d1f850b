// Token values of the Excel template export written into cells by their
// formats, and the body rows each item's block takes.
#include "filemgr/BatchExportExcel.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class TokenValuesTest : public test::ProgramTest {};

TEST_F(TokenValuesTest, FormatsConvertOneLine) {
  // In the DATE case the year 115 counts from 1911, so 115/12/13 is 2026-12-13, whose Excel day
  // serial is 46369.
  const struct {
    std::string line, format, text;
    // Because 0 marks a text case, this table cannot express an expected number cell of zero.
    double number = 0;  // a number cell when not 0
  } cases[] = {
      {"1234.5", "VCOMMA.2", "1,234.50"},
      {"1,234.5", "V", "", 1234.5},
      {"12.5KGS", "VSTR.1", "12.5"},
      {"abc", "VCOMMA.2", "abc"},  // no number: the text itself
      {"12.5 kgs", "U", "KGS"},
      {"USD 12.5", "u", "USD"},
      {"_AB-12.3 4_", "CUTCODE", "AB1234"},
      {"20261213", "yyyy/mm/dd", "2026/12/13"},
      {"115/12/13", "DATE", "", 46369},
      {"not a date", "DATE", "not a date"},
      {"電腦"_b5, "CPART", "電腦"_b5},
      {"電腦"_b5, "EPART", ""},
      {"PC", "CPART", ""},
      {"PC", "EPART", "PC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format + " " + Big5ToUtf8(c.line));
    ExcelCell cell;
    // The cell starts with text of its own, so the cases that expect an empty text show that it is
    // replaced and not left standing.
    cell.Text = "[2]";
    WriteTokenValues(cell, {c.line}, c.format);
    EXPECT_EQ(cell.IsNumber, c.number != 0);
    if (c.number != 0)
      EXPECT_DOUBLE_EQ(cell.Number, c.number);
    else
      EXPECT_EQ(cell.Text, c.text);
  }
}

// CPART and EPART split the lines once, where the language first changes. In mixed the Chinese
// part runs from the second line to the end and takes MADE IN TW with it; in chineseFirst the
// English part takes the closing Chinese line. CLINE and ELINE choose line by line instead.
TEST_F(TokenValuesTest, SeveralLinesKeepTheFormatsPartAndWrap) {
  const std::vector<std::string> english = {"PC PARTS", "MODEL 7"};
  const std::vector<std::string> mixed = {"PC PARTS", "電腦零件"_b5, "主機板"_b5, "MADE IN TW"};
  const std::vector<std::string> chineseFirst = {"電腦零件"_b5, "PC PARTS", "主機板"_b5};
  const struct {
    std::vector<std::string> lines;
    std::string format, text;
  } cases[] = {
      {english, "", "PC PARTS\nMODEL 7"},
      {english, "CDES", "PC PARTS MODEL 7 "},
      {english, "CPART", ""},
      {english, "EPART", "PC PARTS\nMODEL 7"},
      {mixed, "CPART", "電腦零件\n主機板\nMADE IN TW"_b5},
      {mixed, "EPART", "PC PARTS"},
      {mixed, "CLINE", "電腦零件\n主機板"_b5},
      {mixed, "ELINE", "PC PARTS\nMADE IN TW"},
      {chineseFirst, "CPART", "電腦零件"_b5},
      {chineseFirst, "EPART", "PC PARTS\n主機板"_b5},
      {{}, "VCOMMA.2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format + " " + Big5ToUtf8(c.text));
    ExcelCell cell;
    WriteTokenValues(cell, c.lines, c.format);
    EXPECT_EQ(cell.Text, c.text);
    // Wrap must be set exactly when the text holds a line break. CDES joins its lines with spaces,
    // so its cell does not wrap.
    EXPECT_EQ(cell.Format.Wrap, c.text.find('\n') != std::string::npos);
  }
}

TEST(ExcelItemBlocks, MarkersGiveEachItemItsRows) {
  // 1 S, 2 B, 3 item, 4-5 its lines, 6 item, 7 B, 8 item, 9 T, 10 never.
  const std::vector<std::string> markers = {"S", "B", "1", "", "", "2", "B", "3", "T", "4"};
  std::vector<std::pair<int, int>> blocks;
  // The position is carried from call to call here, so it has to go back to 0 before another
  // marker list is walked.
  int next = 0;
  ExcelItemBlock block;
  while (NextItemBlock(markers, next, block)) blocks.emplace_back(block.First, block.Last);
  // A marked row after an item's first row ends its block, a "B" row too.
  EXPECT_EQ(blocks, (std::vector<std::pair<int, int>>{{2, 5}, {6, 6}, {7, 8}}));
  next = 0;
  EXPECT_FALSE(NextItemBlock({"", "S"}, next, block));
  next = 0;
  // Rows are counted from 1, and an unmarked row at the end of the list still belongs to the last
  // item.
  ASSERT_TRUE(NextItemBlock({"1", ""}, next, block));
  EXPECT_EQ(std::make_pair(block.First, block.Last), std::make_pair(1, 2));
}

// Spaces around both parts are dropped, and .XLS is added only to a workbook name without an
// extension. A name without a slash is refused even if it is a workbook's name.
TEST(ExcelTemplateNames, WorkbookAndSheetSplitAtTheSlash) {
  std::string workbook, sheet;
  ASSERT_TRUE(SplitExcelTemplateName(" INV / Sheet A ", workbook, sheet));
  EXPECT_EQ(workbook, "INV.XLS");
  EXPECT_EQ(sheet, "Sheet A");
  ASSERT_TRUE(SplitExcelTemplateName("inv.xlsx/S", workbook, sheet));
  EXPECT_EQ(workbook, "inv.xlsx");
  EXPECT_FALSE(SplitExcelTemplateName("INV.XLS", workbook, sheet));
}

}  // namespace
}  // namespace vyr
