/*
 * Checks the size table from typed packing lines to finished text. ParseSizeHeader fixes the
 * position of each size, AddSizeRow or AddToCell adds counts into a shared BreakDownSheet, and
 * WriteBreakDownTable turns that sheet into Output lines. The header has to be parsed before the
 * data lines, since numbers are matched to sizes by position. Carton lists are checked apart from
 * the sheet, as plain string conversion.
 */
#include "editors/bodytools/BreakDownTable.h"

#include <gtest/gtest.h>

#include "platform/interaction/UiPort.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class BreakDownTableTest : public test::ProgramTest {};

BreakDownSheet SheetOf(std::vector<std::string> sizes, std::vector<BreakDownRow> rows) {
  BreakDownSheet sheet;
  for (std::string& size : sizes) sheet.Sizes.push_back({size, 0, 0});
  sheet.Rows = std::move(rows);
  return sheet;
}

TEST_F(BreakDownTableTest, TablesAreLaidOutWithTotalsDittoMarksAndDecimals) {
  // In the first case the two RED rows add up to 10 and 20+1=21, total 31, and BLUE's single
  // quantity leaves M at 0. The bottom line spells the unit out even after a ditto mark. Where
  // units differ, as with PCS and SETS, each row shows its own and the bottom line takes PCS.
  const struct {
    const char* name;
    BreakDownSheet sheet;
    std::string caption;
    bool totalOnly;
    std::vector<std::string> lines;
  } cases[] = {
      {"two sizes, the unit repeated as a ditto mark, a label merged",
       SheetOf({"S", "M"}, {{"RED", "PCS", {10, 20}}, {"BLUE", "PCS", {5}}, {"RED", "PCS", {0, 1}}}),
       "",
       false,
       {"COLOR/SIZE :__   S   M          __", "RED             10  21 = 31 PCS",
        "BLUE        __   5   0 =  5  \"  __", "                15  21 = 36 PCS"}},
      {"one decimal anywhere gives every number one",
       SheetOf({"M"}, {{"RED", "PCS", {1.5}}, {"BLUE", "SETS", {2}}}),
       "",
       false,
       {"COLOR/SIZE :__     M           __", "RED              1.5 = 1.5 PCS",
        "BLUE        __   2.0 = 2.0 SETS __", "                 3.5 = 3.5 PCS"}},
      {"rows without a unit repeat no ditto mark",
       SheetOf({"S"}, {{"RED", "", {1}}, {"BLUE", "", {2}}}),
       "",
       false,
       {"COLOR/SIZE :__   S      __", "RED              1 = 1 ", "BLUE        __   2 = 2  __",
        "                 3 = 3 "}},
      {"total only: the first quantity of each row, no size labels",
       SheetOf({""}, {{"RED", "PCS", {1200}}, {"BLUE", "PCS", {34}}}),
       "COLOR ",
       true,
       {"COLOR __             __", "RED        1,200 PCS", "BLUE  __      34  \"  __",
        "         = 1,234 PCS"}},
  };
  for (const auto& c : cases) {
    // The case is const and writing uses up the sheet's sizes and rows, so each case works on a
    // copy.
    BreakDownSheet sheet = c.sheet;
    WriteBreakDownTable(sheet, c.caption, c.totalOnly);
    EXPECT_EQ(sheet.Output, c.lines) << c.name;
    EXPECT_TRUE(sheet.Sizes.empty() && sheet.Rows.empty()) << c.name;
  }
}

TEST_F(BreakDownTableTest, DataLinesCountUnderTheirSizesTimesMultiplierAndCartons) {
  BreakDownSheet sheet;
  //                       S   M   L   (positions 13, 17, 21)
  ParseSizeHeader(sheet, "COLOR/SIZE  S   M   L");
  ASSERT_EQ(sheet.Sizes.size(), 3u);
  EXPECT_EQ(sheet.Sizes[1].Label, "M");
  AddSizeRow(sheet, "RED         1   2   3 X 5", "PCS", 4, 1, 0);
  AddSizeRow(sheet, "            1   1", "PCS", 2, 2, 0);  // no label: still RED
  AddSizeRow(sheet, "BLUE.-", "PCS", 2, 3, 0);             // no numbers: no row
  // A goods code in front shifts every place by its length.
  AddSizeRow(sheet, "G1 NAVY           7", "PCS", 1, 4, 3);
  ASSERT_EQ(sheet.Rows.size(), 2u);
  EXPECT_EQ(sheet.Rows[0].Label, "RED");
  // S gets 1x5x4=20 from the first line and 1x2=2 from the unlabelled one, giving 22. M gets 40+2,
  // L only 60.
  EXPECT_EQ(sheet.Rows[0].Cells, (std::vector<double>{22, 42, 60}));
  EXPECT_EQ(sheet.Rows[1].Label, "G1 NAVY");
  EXPECT_DOUBLE_EQ(sheet.Cell(1, 1), 7);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(BreakDownTableTest, NumbersOutOfLineWarnUntilIgnored) {
  BreakDownSheet sheet;
  ParseSizeHeader(sheet, "COLOR/SIZE  S   M   L");
  ui->Answer(mrIgnore);
  AddSizeRow(sheet, "RED         1 5 2", "PCS", 1, 7, 0);  // "5 2" under M: the 2 is read
  AddSizeRow(sheet, "RED         1 5 2", "PCS", 1, 8, 0);  // switched off: no second warning
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find(" 7 "), std::string::npos);
  // Both calls count, warning or not: S is 1+1 and M is 2+2, while the 5 is dropped.
  EXPECT_EQ(sheet.Rows[0].Cells, (std::vector<double>{2, 4, 0}));
  // A number running into the size's left neighbour stops the line there.
  AddSizeRow(sheet, "BLUE        12345", "PCS", 1, 9, 0);
  EXPECT_EQ(sheet.Rows.size(), 1u);
}

TEST_F(BreakDownTableTest, SixtySizesAndHundredTwentyRowsAreAllCounted) {
  BreakDownSheet sheet;
  for (int k = 0; k < 60; ++k) sheet.SizeOf("S" + std::to_string(k));
  // Each row holds a single 1 and each size is hit by two rows, so the grand total is 120. Output
  // is a heading, 120 rows and the total line, hence 122.
  for (int r = 0; r < 120; ++r) sheet.AddToCell(sheet.RowOf("R" + std::to_string(r), "PCS"), r % 60, 1);
  WriteBreakDownTable(sheet, "", false);
  ASSERT_EQ(sheet.Output.size(), 122u);
  EXPECT_NE(sheet.Output.back().find("= 120 PCS"), std::string::npos) << sheet.Output.back();
}

TEST_F(BreakDownTableTest, CartonListsAreWrittenAsRuns) {
  // A run needs the same prefix as well as the next number, so A2 and B3 stay apart. Zero and
  // empty entries are skipped without breaking a run, which turns 0,4,,5 into 4-5.
  const struct {
    const char* list;
    const char* runs;
  } cases[] = {
      {"1,2,3,5,7,8,", "1-3,5,7-8"},
      {"1,2,3,5,", "1-3,5"},
      {"A1,A2,B3,", "A1-A2,B3"},
      {"0,4,,5,", "4-5"},
      {"", ""},
      {"9,", "9"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompressCartonList(c.list), c.runs) << c.list;
}

}  // namespace
}  // namespace vyr
