/*
 * Checks how wide the body columns come out and how many lines of grouped rows go on a page. The
 * width test writes item rows to the work folder, opens them as PrintData and reads the result
 * back from MaxLength in the field definitions. The line counts work on plain numbers and need no
 * tables.
 */
#include "print/composer/ColumnWidths.h"

#include <gtest/gtest.h>

#include "print/composer/ComposerFixture.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PrintData.h"

namespace vyr {
namespace {

class ColumnWidthsTest : public test::ComposerTest {};

TEST_F(ColumnWidthsTest, ColumnsMeasureTheirLongestPrintedValue) {
  AddItem(work, {"1", "", "      12.5"});
  AddItem(work, {"2", "", "   1234.50"});
  AddItem(work, {"3", "-12", ""});
  // Ten dashes in the total row are wider than any amount, yet the expected width below stays 7,
  // so a rule line does not widen its column.
  AddItem(work, {"T", "", "----------"});
  FormTemplates templates(graphics);
  FieldDefinition amount;
  amount.FieldNo = 12;
  amount.FieldLength = 10;
  amount.Attribute = "R";
  amount.Summed = true;
  FieldDefinition sign = amount;
  sign.FieldNo = 2;
  sign.FieldLength = 5;
  FieldDefinition unitLeft = sign;
  unitLeft.FieldNo = 2;
  unitLeft.UnitPosition = "L";
  unitLeft.DefaultUnit = "US";
  templates.FieldDefs = {amount, sign};
  PrintData data;
  ASSERT_TRUE(data.Open(work, "Item", "F1", true));
  MeasureBodyColumnWidths(templates, data);
  // "1234.50" is 7 characters once its padding is gone; "12.5" is shorter.
  EXPECT_EQ(templates.FieldDefs[0].MaxLength, 7);
  // "-12" in five places: the sign counts as a blank, " 12  " from its digit.
  EXPECT_EQ(templates.FieldDefs[1].MaxLength, 4);
  // With the unit on the left a number counts with its unit, and a text
  // that is no number does not count at all.
  templates.FieldDefs = {unitLeft};
  // The data is closed and opened again so that the row added next is among those measured.
  data.Close();
  AddItem(work, {"4", "ABCDE", ""});
  ASSERT_TRUE(data.Open(work, "Item", "F1", true));
  MeasureBodyColumnWidths(templates, data);
  // " 12" and its trailing blank make 4, the unit "US" adds 2. Had "ABCDE" counted, its 5
  // characters and the unit would give 7.
  EXPECT_EQ(templates.FieldDefs[0].MaxLength, 4 + 2);
}

TEST(LineCountsTest, GroupsAreNotTornApart) {
  const std::vector<int> starts{0, 4, 9, 12};
  // Six lines of room reach into the second group, so the count falls back to its start, 4.
  EXPECT_EQ(CountFittingLines(starts, false, 6, 12, 0, 3, false), 4);
  EXPECT_EQ(CountFittingLines(starts, false, 9, 12, 0, 3, false), 9);
  // Three lines cannot hold the first group of four, so nothing is placed.
  EXPECT_EQ(CountFittingLines(starts, false, 3, 12, 0, 3, false), 0);
  // With both flags set the same three lines are filled, even though that splits the group.
  EXPECT_EQ(CountFittingLines(starts, true, 3, 12, 0, 3, true), 3);
  EXPECT_EQ(CountFittingLines(starts, false, 5, 12, 9, 3, false), 3);
  // The result equals the longest group, 9 - 4 = 5 lines.
  EXPECT_EQ(CountColumnLines(starts, 12, 2, 0, 3), 5);

  const std::vector<int> pairs{0, 2, 4, 6, 8, 10};
  EXPECT_EQ(CountEntryLinesToPlace(10, pairs, 8, 2, 0, 5, 0), 8);
  EXPECT_EQ(CountEntryLinesToPlace(10, pairs, 6, 2, 0, 5, 0), 6);
  EXPECT_EQ(CountEntryLinesToPlace(10, pairs, 4, 2, 0, 5, 0), 4);
  // The same call as above but for the last argument: 2 there raises the count from 4 to 6.
  EXPECT_EQ(CountEntryLinesToPlace(10, pairs, 4, 2, 0, 5, 2), 6);
  EXPECT_EQ(CountEntryLinesToPlace(10, pairs, 4, 2, 10, 5, 0), 0);
}

}  // namespace
}  // namespace vyr
