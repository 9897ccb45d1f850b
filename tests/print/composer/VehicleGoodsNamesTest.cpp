/*
 * Checks how body and engine numbers that stand in their own columns are worked into the goods
 * names of an item. VehicleRows builds a small table, AddVehicleNumbersToGoodsNames changes it in
 * place by inserting rows, and VehicleColumn reads a column back for comparison. Keywords, split
 * at semicolons, decide below which goods line the numbers go.
 */
#include "print/composer/VehicleGoodsNames.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

// Item rows: marker, goods name, body number, engine number.
PrintRows VehicleRows(const std::vector<std::vector<std::string>>& values, int goodsSize = 40) {
  // A line may be shorter than the four columns, its other cells stay empty Variants. It must not
  // be longer, as row[i] is not range-checked.
  PrintRows rows;
  rows.MarkColumn = "F1";
  rows.Columns = {"F1", "F2", "F15", "F88"};
  rows.Sizes = {4, goodsSize, 12, 12};
  for (const auto& line : values) {
    PrintRows::Row row(rows.Columns.size());
    for (std::size_t i = 0; i < line.size(); ++i) row[i] = Variant(line[i]);
    rows.Rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> VehicleColumn(const PrintRows& rows, const std::string& column) {
  std::vector<std::string> out;
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) out.push_back(rows.Text(r, column));
  return out;
}

// Goods name, body number and engine number, in that order.
const VehicleGoodsColumns kVehicleColumns{"F2", "F15", "F88"};

// Empty parts are dropped and blanks around a keyword are trimmed, so a stray semicolon never
// yields an empty keyword.
TEST(VehicleGoodsNamesTest, KeywordsAreSplitAtSemicolons) {
  EXPECT_EQ(SplitVehicleKeywords("A;;B"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(SplitVehicleKeywords(" CHASSIS ; "), std::vector<std::string>{"CHASSIS"});
  EXPECT_TRUE(SplitVehicleKeywords("").empty());
}

TEST(VehicleGoodsNamesTest, BodyNumbersFollowTheKeywordLineAndEnginesGoIntoCarDesc) {
  const std::vector<std::vector<std::string>> items = {
      {"B", "HEADING"}, {"1", "  TOYOTA", "ABC1", "E1"}, {"", "MODEL X", "ABC2", "E2"}, {"T", "TOTAL"}};
  // NONE matches no line, so TOYOTA decides. ABC2 comes from the MODEL X row but still goes
  // directly under ABC1, which pushes MODEL X down. The inserted rows have an empty marker, and
  // the B and T rows keep their places around the item.
  PrintRows rows = VehicleRows(items);
  ASSERT_TRUE(AddVehicleNumbersToGoodsNames(rows, kVehicleColumns, {"NONE", "TOYOTA"}, true));
  // The numbers take the keyword line's indent, the engines start two
  // characters after the body-number column.
  EXPECT_EQ(VehicleColumn(rows, "F2"),
            (std::vector<std::string>{"HEADING", "  TOYOTA", "  ABC1", "  ABC2", "MODEL X", "TOTAL"}));
  EXPECT_EQ(VehicleColumn(rows, "CarDesc"),
            (std::vector<std::string>{"HEADING", "  TOYOTA", "  ABC1         E1", "  ABC2         E2",
                                      "MODEL X", "TOTAL"}));
  EXPECT_EQ(VehicleColumn(rows, "F1"), (std::vector<std::string>{"B", "1", "", "", "", "T"}));

  struct Case {
    const char* Name;
    std::vector<std::string> Keywords;
    int GoodsSize;
    std::vector<std::string> Expected;
  };
  // Without a keyword the numbers follow MODEL X and take its indent, which is none. With a goods
  // column of 13, the indent of 2 and the body-number column of 12 need 14 characters, so the
  // numbers start at the left edge.
  const std::vector<Case> cases = {
      {"no keyword: after the last line, indented as it",
       {},
       40,
       {"HEADING", "  TOYOTA", "MODEL X", "ABC1", "ABC2", "TOTAL"}},
      {"a keyword on the last line only",
       {"MODEL"},
       40,
       {"HEADING", "  TOYOTA", "MODEL X", "ABC1", "ABC2", "TOTAL"}},
      {"an indent too wide for the goods column is halved",
       {"TOYOTA"},
       13,
       {"HEADING", "  TOYOTA", "ABC1", "ABC2", "MODEL X", "TOTAL"}},
  };
  for (const Case& c : cases) {
    // The call edits the rows in place, so each case starts from a fresh table.
    rows = VehicleRows(items, c.GoodsSize);
    // A certificate form keeps no CarDesc.
    ASSERT_TRUE(AddVehicleNumbersToGoodsNames(rows, kVehicleColumns, c.Keywords, false)) << c.Name;
    EXPECT_EQ(VehicleColumn(rows, "F2"), c.Expected) << c.Name;
    EXPECT_FALSE(rows.Has("CarDesc")) << c.Name;
  }
  rows = VehicleRows(items);
  // F99 is not a column of the table, and the call answers false.
  EXPECT_FALSE(AddVehicleNumbersToGoodsNames(rows, {"F2", "F99", "F88"}, {}, false));
}

}  // namespace
}  // namespace vyr
