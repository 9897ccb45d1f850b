/*
 * Checks how rows of cells become quota lines with fixed columns and how such lines are read back.
 * The layout object carries state between the two directions: reading a caret line changes its
 * column starts and widths, and a later save with the same layout follows them. A check that needs
 * the default columns therefore builds a fresh layout. A refused save returns false, gives a
 * reason in the fault text and leaves the caller's lines as they were.
 */
#include "editors/entry/dialogs/lists/TextileQuotaLines.h"

#include <gtest/gtest.h>

#include "support/TestServices.h"

namespace vyr {
namespace {

using Lines = std::vector<std::string>;

// The text must not be longer than width: the subtraction is unsigned and would wrap round to a
// huge length.
std::string Pad(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

class TextileQuotaLinesTest : public test::ProgramTest {};

TEST_F(TextileQuotaLinesTest, FirstLayoutWritesItsMaskLineAndReadsItBack) {
  TextileLayout layout = TextileQuotaLayout(1, -1, -1);
  std::vector<std::string> lines;
  std::string fault;
  const ListCells row{"SEA", "A1", "CAT-9", "APP-0001", "1200.5", "PCS", "USD", "3000", "NOTE"};
  // The second row has nine empty cells and gets no line, so two lines come out: the carets and
  // the one filled row.
  ASSERT_TRUE(TextileQuotaLines(layout, {row, ListCells(9)}, lines, fault));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 5), "^  ^ ");
  // Quantity and amount are right-aligned. After 3 + 5 + 11 + 22 = 41 characters, 8 blanks and the
  // 6 characters of 1200.5 fill a quantity 14 wide; 13 blanks and 3000 fill 17 for the amount.
  EXPECT_EQ(lines[1], "SEA" + Pad("A1", 5) + Pad("CAT-9", 11) + Pad("APP-0001", 22) + std::string(8, ' ') +
                          "1200.5PCS " + std::string(13, ' ') + "3000 " + Pad("NOTE", 20));
  // Kind 1 leaves the currency out; reading gives the row back without it.
  TextileLayout again = TextileQuotaLayout(1, -1, -1);
  ListCells read = ReadTextileQuotaLines(again, lines).at(0);
  ListCells expected = row;
  expected[6] = "";
  EXPECT_EQ(read, expected);
  // Kind 3 writes the currency before the amount.
  TextileLayout withCurrency = TextileQuotaLayout(3, -1, -1);
  ASSERT_TRUE(TextileQuotaLines(withCurrency, {row}, lines, fault));
  // Offset 59 is 41 + 14 + 4, just past quantity and unit. Currency and amount are right-aligned
  // together in the same 17 characters.
  EXPECT_EQ(lines[1].substr(59, 18), "          USD3000 ");
  EXPECT_EQ(ReadTextileQuotaLines(withCurrency, lines).at(0), row);
}

TEST_F(TextileQuotaLinesTest, CaretsMoveTheColumns) {
  TextileLayout layout = TextileQuotaLayout(1, -1, -1);
  const Lines entry{"^   ^      ^", "ABCDEFGHIJKLMNOPQRSTU", "short"};
  const std::vector<ListCells> rows = ReadTextileQuotaLines(layout, entry);
  // The carets stand at 1, 5 and 12, which gives widths of 5 - 1 = 4 and 12 - 5 = 7. No caret
  // follows the third, so it keeps its 11, and the fourth column keeps its start at 20.
  EXPECT_EQ(layout.Columns[0].Width, 4);
  EXPECT_EQ(layout.Columns[1].Width, 7);
  EXPECT_EQ(layout.Columns[2].Start, 12);
  EXPECT_EQ(layout.Columns[2].Width, 11);
  EXPECT_EQ(layout.Columns[3].Start, 20);
  ASSERT_EQ(rows.size(), 1u);    // 9 characters or fewer are no row
  EXPECT_EQ(rows[0][0], "ABC");  // cut to its field
  EXPECT_EQ(rows[0][1], "EFGHI");
  EXPECT_EQ(rows[0][2], "LMNOPQRSTU");
  Lines saved;
  std::string fault;
  ASSERT_TRUE(TextileQuotaLines(layout, rows, saved, fault));
  // Saving places the columns by their widths, so the fourth caret lands at 12 + 11 = 23, not at
  // the start of 20 left by reading.
  EXPECT_EQ(saved[0].substr(0, 23), "^   ^      ^          ^");
}

TEST_F(TextileQuotaLinesTest, SecondLayoutKeepsItsMaskLineOnlyWhenItHadOne) {
  const Lines plain{"01  A1  " + Pad("CAT1", 11) + Pad("APPNO1", 16) + Pad("EC1", 9) + std::string(9, ' ') +
                    "12PCS " + std::string(10, ' ') + "USD10.5 15 X " + Pad("REMARK", 20)};
  TextileLayout layout = TextileQuotaLayout(4, -1, -1);
  const std::vector<ListCells> rows = ReadTextileQuotaLines(layout, plain);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (ListCells{"01", "A1", "CAT1", "APPNO1", "EC1", "12", "PCS", "USD", "10.5", "15", "X",
                                "REMARK"}));
  Lines saved;
  std::string fault;
  ASSERT_TRUE(TextileQuotaLines(layout, rows, saved, fault));
  EXPECT_EQ(saved, plain);
  TextileLayout masked = TextileQuotaLayout(2, -1, -1);
  std::string mask(83, ' ');
  // Ten carets serve twelve cells: the unit lies in the quantity's column from 45, the currency in
  // the amount's from 60.
  for (int start : {1, 5, 9, 20, 36, 45, 60, 78, 81, 83}) mask[static_cast<std::size_t>(start - 1)] = '^';
  const Lines withMask{mask, plain[0]};
  // The rows returned are not needed here; the call lets the layout learn that its lines began
  // with carets.
  ReadTextileQuotaLines(masked, withMask);
  ASSERT_TRUE(TextileQuotaLines(masked, rows, saved, fault));
  EXPECT_EQ(saved.size(), 2u);
}

// A quantity that does not fit its column would lose its leading digits: the
// save is refused and the lines stay.
TEST_F(TextileQuotaLinesTest, AnOverlongQuantityIsRefused) {
  TextileLayout layout = TextileQuotaLayout(1, -1, -1);
  Lines lines{"kept"};
  std::string fault;
  // The quantity has 16 characters for a column of 14.
  EXPECT_FALSE(
      TextileQuotaLines(layout, {{"", "", "", "", "12345678901234.5", "PCS", "", "", ""}}, lines, fault));
  EXPECT_FALSE(fault.empty());
  EXPECT_EQ(lines, Lines{"kept"});
  // Commas are dropped before the width counts: 15 characters as typed, 12 as written.
  EXPECT_TRUE(
      TextileQuotaLines(layout, {{"", "", "", "", "1,234,567,890.5", "PCS", "", "", ""}}, lines, fault));
  EXPECT_NE(lines[1].find("1234567890.5PCS"), std::string::npos);
  // A quantity or an amount that is no number is refused too, not saved as 0.
  for (const ListCells& row : {ListCells{"", "", "", "", "12a", "PCS", "", "", ""},
                               ListCells{"", "", "", "", "5", "PCS", "", "1O0", ""}}) {
    // The accepted save above has replaced the lines, so each round starts again from a known
    // value.
    lines = Lines{"kept"};
    EXPECT_FALSE(TextileQuotaLines(layout, {row}, lines, fault));
    EXPECT_NE(fault.find("is not a valid floating point value"), std::string::npos);
    EXPECT_EQ(lines, Lines{"kept"});
  }
}

}  // namespace
}  // namespace vyr
