/*
 * Checks the joins that move permits, goods numbers, declaration numbers, makers and aviation data
 * into lines under an item's goods name. Each case builds rows with JoinRows, adjusts the settings
 * from DeclarationSettings, runs one join on the rows in place and compares whole columns. A
 * filled marker in F1 starts an item or heading, and rows with an empty marker continue it. Some
 * joins write into F4 itself, others into a LongDesc column, so the column compared differs by
 * case.
 */
#include "print/composer/GoodsNameJoins.h"

#include <gtest/gtest.h>

#include <map>

namespace vyr {
namespace {

// Print data with the marker in F1, the goods name in F4 and the named
// columns after them; each row lists its values in that order.
PrintRows JoinRows(const std::vector<std::string>& columns,
                   const std::vector<std::vector<std::string>>& values) {
  PrintRows rows;
  rows.MarkColumn = "F1";
  rows.Columns = {"F1", "F4"};
  rows.Columns.insert(rows.Columns.end(), columns.begin(), columns.end());
  // Sizes runs parallel to Columns and gives the width at which text wraps; 40 is wide enough to
  // keep most of the sample lines whole.
  rows.Sizes.assign(rows.Columns.size(), 40);
  for (const auto& line : values) {
    // Every row gets the full column count, so a short line leaves its last cells unset. A line
    // must not hold more values than there are columns.
    PrintRows::Row row(rows.Columns.size());
    for (std::size_t i = 0; i < line.size(); ++i) row[i] = Variant(line[i]);
    rows.Rows.push_back(row);
  }
  return rows;
}

// Reading the column over all rows checks the number and order of rows along with the text.
std::vector<std::string> JoinedColumn(const PrintRows& rows, const std::string& column) {
  std::vector<std::string> out;
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) out.push_back(rows.Text(r, column));
  return out;
}

GoodsJoinSettings DeclarationSettings(std::map<std::string, std::string> masks = {}) {
  GoodsJoinSettings s;
  s.Columns = {"F4", "F30", "F31", "F91", "F92", "F93", "F59", "F60", "F76", "F77", "F78", "F79", "F88"};
  // The masks are captured by value because the function outlives this call. A column without a
  // mask yields an empty string.
  s.MaskOf = [masks](const std::string& column) {
    const auto found = masks.find(column);
    return found == masks.end() ? std::string() : found->second;
  };
  s.FormType = "I";
  s.DataIEType = "I";
  return s;
}

TEST(GoodsNameJoinsTest, PermitsBeyondTheKeptLinesMoveUnderTheGoodsName) {
  const std::vector<std::vector<std::string>> item = {
      {"1", "BOLTS", "P1", "1"}, {"", "", "P2", "2"}, {"", "", "P3", "3"}, {"2", "NUTS", "Q1", "1"}};
  GoodsJoinSettings s = DeclarationSettings({{"F30", "NO.%s"}});
  PrintRows rows = JoinRows({"F30", "F31"}, item);
  ASSERT_TRUE(JoinPermitNumbers(rows, s));
  // P1 stays in its own columns. P2 and P3 move into the continuation rows that already exist, so
  // the row count stays at four, and the second item starts its count afresh.
  EXPECT_EQ(JoinedColumn(rows, "F4"), (std::vector<std::string>{"BOLTS", "NO.P2-2", "   P3-3", "NUTS"}));
  EXPECT_EQ(JoinedColumn(rows, "F30"), (std::vector<std::string>{"P1", "", "", "Q1"}));
  EXPECT_EQ(JoinedColumn(rows, "F31"), (std::vector<std::string>{"1", "", "", "1"}));

  // By sequence the lines go into LongDesc, each masked and with the
  // caption it repeats blanked, and the brand follows them.
  s.Added[kCombineD] = 1;
  s.Added[kAddBrand] = 1;
  // The rows are built anew because the join before has already emptied their permit columns.
  rows = JoinRows({"F30", "F31", "F91"}, item);
  rows.Set(0, "F91", "ACME");
  ASSERT_TRUE(JoinPermitBrandModelSpec(rows, s));
  EXPECT_EQ(JoinedColumn(rows, "LongDesc"),
            (std::vector<std::string>{"BOLTS", "NO.P2-2", "   P3-3", "ACME", "NUTS"}));
  // The brand finds no free continuation row and gets a new one, whose marker stays empty so that
  // it still belongs to item 1.
  EXPECT_EQ(JoinedColumn(rows, "F1"), (std::vector<std::string>{"1", "", "", "", "2"}));
  // Two kept lines: the second item's single permit and the first two stay.
  s.PermitKeptLines = 2;
  rows = JoinRows({"F30", "F31"}, item);
  ASSERT_TRUE(JoinPermitBrandModelSpec(rows, s));
  // P3 takes the first free continuation row, not its own, and the last one stays blank. The brand
  // switch is still on but has no effect, as these rows have no F91.
  EXPECT_EQ(JoinedColumn(rows, "LongDesc"), (std::vector<std::string>{"BOLTS", "NO.P3-3", "", "NUTS"}));
  EXPECT_EQ(JoinedColumn(rows, "F30"), (std::vector<std::string>{"P1", "P2", "", "Q1"}));
}

TEST(GoodsNameJoinsTest, GoodsAndDeclarationNumbersJoinTheGoodsName) {
  struct Case {
    const char* Name;
    int GoodsNoOrder;
    bool PriorSwitch;
    int PriorStyle;
    std::string GoodsNo1;
    std::vector<std::string> Expected;
  };
  const std::vector<Case> cases = {
      {"after, swapped for an import",
       13,
       false,
       0,
       "G76",
       {"BOLTS", "G77", "G76", "AABBCCDDDEEEEE-3", "W1-7"}},
      {"before, kept", 2, false, 0, "G76", {"G76", "G77", "BOLTS", "AABBCCDDDEEEEE-3", "W1-7"}},
      {"neither place", 22, false, 0, "G76", {"BOLTS", "AABBCCDDDEEEEE-3", "W1-7"}},
      {"a lone dot is no goods number", 12, false, 0, " . ", {"BOLTS", "G77", "AABBCCDDDEEEEE-3", "W1-7"}},
      {"prior number with slashes and O.APP:",
       22,
       true,
       1,
       "",
       {"BOLTS", "O.APP:AA/BB/CC/DDD/EEEEE(3)", "W1-7"}},
      {"prior number with slashes", 22, true, 2, "", {"BOLTS", "AA/BB/CC/DDD/EEEEE(3)", "W1-7"}},
  };
  for (const Case& c : cases) {
    GoodsJoinSettings s = DeclarationSettings();
    s.Added[kAddGoodsNo] = 1;
    s.Added[kAddDeclNo] = 1;
    s.Added[kAddBondedNo] = 1;
    // Order 13 puts F77 before F76 under the name, 2 puts F76 and F77 above it, and 22 prints
    // neither.
    s.GoodsNoOrder = c.GoodsNoOrder;
    s.PriorDeclSwitch = c.PriorSwitch;
    // Without the switch the number prints as AABBCCDDDEEEEE-3. With it, the number is cut into
    // groups of 2, 2, 2, 3 and 5 characters and the item goes in brackets; style 1 also adds the
    // caption.
    s.PriorDeclStyle = c.PriorStyle;
    // The heading row after the item shows where the new lines must stop: they go in before the
    // next marked row.
    PrintRows rows =
        JoinRows({"F76", "F77", "F78", "F79", "F244", "F245"},
                 {{"1", "BOLTS", c.GoodsNo1, "G77", "AABBCCDDDEEEEE", "3", "W1", "7"}, {"B", "HEAD"}});
    ASSERT_TRUE(JoinGoodsNameAdditions(rows, s)) << c.Name;
    std::vector<std::string> expected = c.Expected;
    expected.push_back("HEAD");
    EXPECT_EQ(JoinedColumn(rows, "LongDesc"), expected) << c.Name;
    // The new rows come right after the item and hold nothing else.
    EXPECT_EQ(rows.Rows.size(), expected.size()) << c.Name;
    EXPECT_EQ(rows.Text(1, "F78"), "") << c.Name;
  }
  // Export forms print no declaration numbers.
  GoodsJoinSettings s = DeclarationSettings();
  s.FormType = "X";
  s.Added[kAddDeclNo] = 1;
  PrintRows rows = JoinRows({"F78", "F79"}, {{"1", "BOLTS", "AABBCCDDDEEEEE", "3"}});
  // The join still returns true and fills LongDesc from the goods name, even though it adds no
  // line.
  ASSERT_TRUE(JoinGoodsNameAdditions(rows, s));
  EXPECT_EQ(JoinedColumn(rows, "LongDesc"), std::vector<std::string>{"BOLTS"});
}

TEST(GoodsNameJoinsTest, ManufacturerAndAviationListsFollowTheGoodsName) {
  GoodsJoinSettings s = DeclarationSettings();
  PrintRows rows =
      JoinRows({"F225", "F228"}, {{"1", "BOLTS", "MAKER", "ADDR1"}, {"", "", "", "ADDR2"}, {"2", "NUTS"}});
  ASSERT_TRUE(JoinManufacturer(rows, s));
  // Item 1 grows from two rows to four, since the maker and each address take a line of their own.
  EXPECT_EQ(JoinedColumn(rows, "LongDesc"),
            (std::vector<std::string>{"BOLTS", "MAKER", "ADDR1", "ADDR2", "NUTS"}));
  EXPECT_EQ(JoinedColumn(rows, "F1"), (std::vector<std::string>{"1", "", "", "", "2"}));

  std::vector<std::string> aviation;
  for (int f = 141; f <= 147; ++f) aviation.push_back("F" + std::to_string(f));
  // Empty values print as a space between bars. The second item gets no list, although its last
  // column holds "Y".
  rows = JoinRows(aviation, {{"1", "PART", "PN1", "SN", "", "", "", "", "X"},
                             {"2", "NONE", "", "", "", "", "", "", "Y"}});
  // At 12 characters the list breaks after " [PN1|SN| |", and the space at the break is dropped.
  rows.Sizes[1] = 12;  // the goods name wraps at its own size
  ASSERT_TRUE(JoinAviationMaterialNames(rows, s));
  EXPECT_EQ(JoinedColumn(rows, "F4"), (std::vector<std::string>{"PART", " [PN1|SN| |", "| | |X]", "NONE"}));
  // Without the aviation columns nothing happens.
  rows = JoinRows({}, {{"1", "PART"}});
  EXPECT_FALSE(JoinAviationMaterialNames(rows, s));
}

TEST(GoodsNameJoinsTest, WrappedLinesIndentUnderTheCaption) {
  struct Case {
    std::string Text;
    int Indent, Width;
    std::vector<std::string> Expected;
  };
  const std::vector<Case> cases = {
      {"NO.ABC DEF GHI", 3, 10, {"NO.ABC DEF", "   GHI"}},
      {"NO.ABC DEF GHI", 3, 0, {"NO.ABC DEF GHI"}},
      {"NO.", 3, 10, {"NO."}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    AddWrappedLine(lines, c.Text, c.Indent, c.Width);
    EXPECT_EQ(lines, c.Expected) << c.Text;
  }
}

}  // namespace
}  // namespace vyr
