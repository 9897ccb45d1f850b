/*
 * Checks how body rows are grouped into item blocks and how a block's column is read as a value, a
 * list, lines or joined text. LocateItemBlock starts at the table's current row and leaves the
 * first, item and last row in run.Block; the getters then read those rows, so it must be called
 * before them. The last test covers the conversion of quantity texts to message numbers, which
 * needs no table.
 */
#include "edi/singlewindow/messages/ItemBlocks.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ItemBlocksTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // This role names the column that holds the item marks. LocateItemBlock is given no column, so
    // the role must point at F2 before a block is looked for.
    Global.Roles.IV[0] = "F2";
    TableDef def;
    def.Name = "Item";
    // F1 the dash mark, F2 the item marks, F3 a 10-byte text column.
    def.Field("F1", FieldKind::String, 4)
        .Field("F2", FieldKind::String, 5)
        .Field("F3", FieldKind::String, 10);
    test::CreateWorkTable(Folder(), def);
    body.SetDatabaseName(Folder());
    body.Open();
  }
  void Rows(const std::vector<std::vector<std::string>>& rows) {
    for (const auto& row : rows) {
      test::AppendRow(body, {{"F1", Variant(row[0])}, {"F2", Variant(row[1])}, {"F3", Variant(row[2])}});
    }
    body.First();
  }
  // Every block from the first row as "first-item-last".
  std::vector<std::string> Blocks() {
    std::vector<std::string> blocks;
    body.First();
    for (;;) {
      // The search depends on the current row, so each round first moves to the row after the
      // previous block. A negative First means no block starts here.
      LocateItemBlock(run, body);
      if (run.Block.First < 0) break;
      blocks.push_back(std::to_string(run.Block.First) + "-" + std::to_string(run.Block.ItemRow) + "-" +
                       std::to_string(run.Block.Last));
      // A block that reaches the last row ends the walk, as there is no further row to move to.
      if (run.Block.Last + 1 > body.RecordCount()) break;
      body.SetRecNo(run.Block.Last + 1);
    }
    return blocks;
  }

  Table body{"Item"};
  DXWorkSet run{""};
};

TEST_F(ItemBlocksTest, BlocksOfBodies) {
  struct Case {
    std::vector<std::string> Marks;
    std::vector<std::string> Blocks;
  };
  // In the first body the heading B opens the block at row 1, the mark 1 makes row 3 the item row,
  // and row 4 continues it; T ends the items, so nothing is found from row 6. An S opens the next
  // block as B does. Without a mark, the last row serves as the item row.
  const Case cases[] = {
      {{"B", "", "1", "", "2", "T"}, {"1-3-4", "5-5-5"}},
      {{"", "1", "", "2"}, {"1-2-3", "4-4-4"}},
      {{"1", "S", "2", ""}, {"1-1-1", "2-3-4"}},
      {{"1", "", "T", "2"}, {"1-1-2"}},
      {{"", ""}, {"1-2-2"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // The table is emptied while closed, so the reopened cursor sees only the rows of this case.
    body.Close();
    body.EmptyTable();
    body.Open();
    std::vector<std::vector<std::string>> rows;
    for (const std::string& mark : c.Marks) rows.push_back({"", mark, ""});
    Rows(rows);
    EXPECT_EQ(Blocks(), c.Blocks) << testing::PrintToString(c.Marks);
  }
}

TEST_F(ItemBlocksTest, TheGettersReadTheBlockRows) {
  Rows({{"", "B", "HEAD"},
        {"", "1", ""},
        {"-", "", "SKIPPED"},
        {"", "", " second "},
        {"", "", ""},
        {"", "2", "x"}});
  LocateItemBlock(run, body);
  ASSERT_EQ(run.Block.Last, 5);
  // The heading row is passed over and item row 2 is blank, so the value comes from row 3, dash
  // mark or not.
  EXPECT_EQ(GetBlockFieldValue(run, body, 3), "SKIPPED");
  std::vector<std::string> values;
  // The list runs from the item row to the end of the block, leaves out the dashed row and keeps
  // blank rows as empty values.
  GetBlockFieldValues(run, body, 3, values);
  EXPECT_EQ(values, (std::vector<std::string>{"", "second", ""}));
  std::vector<std::string> lines{"kept"};
  // Lines are added after what the list already holds, and they start at the heading row.
  GetBlockFieldLines(run, body, 3, lines, true, false);
  EXPECT_EQ(lines, (std::vector<std::string>{"kept", "HEAD", "", "second", ""}));
  lines.clear();
  // The last argument drops blank lines at the end; the blank line between HEAD and second stays.
  GetBlockFieldLines(run, body, 3, lines, true, true);
  EXPECT_EQ(lines, (std::vector<std::string>{"HEAD", "", "second"}));
  // Mode Y keeps leading blanks of a line.
  run.XMLLineBreakMode = 'Y';
  lines.clear();
  GetBlockFieldLines(run, body, 3, lines, false, true);
  EXPECT_EQ(lines, (std::vector<std::string>{"HEAD", "", " second"}));
  // A missing column reads as empty.
  EXPECT_EQ(GetBlockFieldValue(run, body, 9), "");
}

TEST_F(ItemBlocksTest, BlockTextJoinsRowsByTheLineBreakMode) {
  struct Case {
    std::vector<std::string> Values;
    char Mode;
    bool Breaks;
    std::string Text;
  };
  const Case cases[] = {
      // A value that filled the 10-byte column without a blank was cut there.
      {{"ABCDEFGHIJ", "KL"}, 'N', false, "ABCDEFGHIJKL"},
      {{"ABCD FGHIJ", "KL"}, 'N', false, "ABCD FGHIJ KL"},
      {{"AB", "", "CD"}, 'N', false, "AB CD"},
      {{"AB", "CD"}, 'C', true, "ABCD"},
      {{" AB", "CD"}, 'Y', true, " AB\nCD"},
      {{" AB", "CD"}, 'Y', false, "AB CD"},
      {{"", "AB"}, 'N', false, "AB"},
  };
  for (const Case& c : cases) {
    body.Close();
    body.EmptyTable();
    body.Open();
    std::vector<std::vector<std::string>> rows;
    // Only the first row carries a mark, so all values of a case belong to one block.
    for (std::size_t i = 0; i < c.Values.size(); ++i) rows.push_back({"", i == 0 ? "1" : "", c.Values[i]});
    Rows(rows);
    run.XMLLineBreakMode = c.Mode;
    LocateItemBlock(run, body);
    EXPECT_EQ(GetBlockFieldText(run, body, 3, "", c.Breaks), c.Text) << c.Mode << c.Values[0];
    // The column can be given by number or, with number 0, by name; both must give the same text.
    EXPECT_EQ(GetBlockFieldText(run, body, 0, "F3", c.Breaks), c.Text);
  }
}

TEST(NumberValuesTest, QuantityTextsAsMessageNumbers) {
  struct Case {
    std::string Text;
    int Decimals;
    std::string Number;
  };
  // A percent value is divided by 100, and -1 keeps the decimals as typed. Surplus decimals are
  // cut, not rounded: 3.149 gives 3.14 and 2.99 gives 2. Closing zeros go, and a text without
  // digits gives an empty number.
  const Case cases[] = {
      {"12.5%", -1, "0.125"},     {"3.14159 KG", 2, "3.14"}, {"3.149 KG", 2, "3.14"},
      {"3.10 KG", 1, "3.1"},      {"0.00 PCS", 2, "0"},      {"PCS", 2, ""},
      {"1,234.50", -1, "1234.5"}, {"2.99", 0, "2"},          {"0", -1, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumberValue(c.Text, c.Decimals), c.Number) << c.Text;
  EXPECT_TRUE(IsZeroNumberText("NO.0,000 PCS", "NO.", "PCS"));
  // No number at all is not a zero.
  EXPECT_FALSE(IsZeroNumberText("NO. PCS", "NO.", "PCS"));
}

}  // namespace
}  // namespace vyr
