/*
 * Runs MakeBreakDown over small packing lists, one group of tests per BreakDownWay, and reads the
 * resulting lines, notes and flags. Rows are built in packing order, because headings, styles and
 * colors apply to the rows that follow them. Quantities are per carton and get multiplied by the
 * number of cartons in the row's range. Tests often change one option and run the same rows again,
 * so options set earlier in a test still hold later in it.
 */
#include "editors/bodytools/BreakDownWays.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/TestServices.h"

namespace vyr {
namespace {

class BreakDownWaysTest : public test::ProgramTest {};

// Rows of carton number, quantity and text; item number and mark alike.
std::vector<BreakDownPackingRow> PackingOf(
    std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>> rows) {
  std::vector<BreakDownPackingRow> result;
  int recNo = 0;
  for (const auto& [mark, carton, quantity, text] : rows) {
    BreakDownPackingRow row;
    // One value serves as both mark and item number, so B and T rows are recognized whichever of
    // the two is looked at.
    row.Mark = row.ItemNo = mark;
    row.Carton = carton;
    row.Quantity = quantity;
    row.Text = text;
    row.RecNo = ++recNo;
    result.push_back(row);
  }
  return result;
}

// The start must stand at the very beginning of the line, while the part may be anywhere. An empty
// part matches any line with that start, which is how a test shows that a row is absent.
bool HasLine(const BreakDownResult& result, const std::string& start, const std::string& part) {
  return std::any_of(result.Lines.begin(), result.Lines.end(), [&](const std::string& line) {
    return line.rfind(start, 0) == 0 && line.find(part) != std::string::npos;
  });
}

// Order and duplicates are kept, so a style that opens two tables shows up twice.
std::vector<std::string> HeadingLines(const BreakDownResult& result) {
  std::vector<std::string> headings;
  for (const std::string& line : result.Lines)
    if (!line.empty() && line[0] == '~') headings.push_back(line);
  return headings;
}

TEST_F(BreakDownWaysTest, ClothTablesFollowStylesAndMixedCartonsGatherAStyle) {
  const auto packing = PackingOf({
      {"1", "1-4", "60 PCS", "STYLE NO. A"},
      {"", "", "", "COLOR/SIZE  S   M   L"},
      {"", "", "", "RED         1   2   3 X 5"},
      {"", "", "", "            1"},  // the carton count of the row above, the label too
      {"2", "5", "6 PCS", "STYLE NO. B"},
      {"", "", "", "COLOR/SIZE  S   M   L"},
      {"", "", "", "BLUE        1   2   3"},
      {"3", "6", "1 PCS", "STYLE NO. A"},
      {"", "", "", "COLOR/SIZE  S   M   L"},
      {"", "", "", "RED         1"},
      {"", "---", "", "RED         9"},  // a rule line ends the packing data
  });
  BreakDownOptions options;
  BreakDownResult plain = MakeBreakDown(packing, options);
  EXPECT_TRUE(plain.Store);
  EXPECT_TRUE(plain.Notes.empty());
  EXPECT_EQ(HeadingLines(plain), (std::vector<std::string>{"~STYLE NO. A", "~STYLE NO. B", "~STYLE NO. A"}));
  // Cartons 1-4 make four: S is 1x5x4=20 plus 1x4=4 from the line below, M is 2x5x4=40 and L is
  // 60.
  EXPECT_TRUE(HasLine(plain, "RED", "24  40  60 = 124")) << plain.Lines[3];

  options.Mixed = true;
  BreakDownResult mixed = MakeBreakDown(packing, options);
  EXPECT_EQ(HeadingLines(mixed), (std::vector<std::string>{"~STYLE NO. A", "~STYLE NO. B"}));
  // The lone RED piece of carton 6 now joins the first table of style A, raising S from 24 to 25.
  // The 9 after the rule line would show here if it were read.
  EXPECT_TRUE(HasLine(mixed, "RED", "25  40  60 = 125"));
  EXPECT_TRUE(HasLine(mixed, "BLUE", "= 6"));
}

TEST_F(BreakDownWaysTest, ClothWithoutHeaderOrStyleStillStoresAndNotesWhatIsMissing) {
  BreakDownOptions options;
  options.TextFieldName = "F13";
  const BreakDownResult result = MakeBreakDown(PackingOf({{"1", "1", "5 PCS", "RED 1 2"}}), options);
  // Missing headings are reported through Notes and do not block storing, even though no line was
  // produced.
  EXPECT_TRUE(result.Store);
  EXPECT_TRUE(result.Lines.empty());
  ASSERT_EQ(result.Notes.size(), 2u);
  EXPECT_NE(result.Notes[0].find("(F13)"), std::string::npos);
  EXPECT_NE(result.Notes[0].find("COLOR/SIZE"), std::string::npos);
}

TEST_F(BreakDownWaysTest, DetailRowsOrderSizesByTheSizeOrderAndKeepHalfPieces) {
  // The B rows set order number, style and color for the items below. The second P.O. row replaces
  // only the number, so style X and RED carry on. The T row's 99 PCS must not be counted.
  const auto packing = PackingOf({
      {"B", "", "", "P.O.NO: 100"},
      {"B", "", "", "STYLE NO. X"},
      {"B", "", "", "COLOR: RED"},
      {"1", "1", "2.5 PCS", "SIZE: XL"},
      {"2", "2-3", "3 PCS", "SIZE: S"},
      {"3", "4", "1 PCS", "SIZE: M"},
      {"4", "5-8", "1 PCS", "SIZE: ZZ"},
      {"B", "", "", "P.O.NO: 200"},
      {"5", "9-12", "1 PCS", "SIZE: S"},
      {"T", "", "99 PCS", "SIZE: S"},
  });
  BreakDownOptions options;
  options.Way = BreakDownWay::Detail;
  options.SizeOrder = {"XXS", "XS", "S", "M", "L", "XL"};
  options.POLabels = {{"P.O.NO", "P.O.NO"}};
  options.StyleLabels = {{"STYLE NO.", "STYLE NO."}};
  const BreakDownResult one = MakeBreakDown(packing, options);
  ASSERT_FALSE(one.Lines.empty());
  // ZZ is not in SizeOrder and goes behind the known sizes. XXS, XS and L have no quantity and get
  // no column.
  EXPECT_NE(one.Lines[0].find("     S     M    XL    ZZ"), std::string::npos) << one.Lines[0];
  // S is 3 PCS x 2 cartons, M 1, XL 2.5 and ZZ 1 x 4 cartons, 13.5 in all. The half piece gives
  // every number in the table a decimal, even those of order 200.
  EXPECT_TRUE(HasLine(one, "100 X RED", "6.0   1.0   2.5   4.0 = 13.5"))
      << ::testing::PrintToString(one.Lines);
  EXPECT_TRUE(HasLine(one, "200 X RED", "4.0   0.0   0.0   0.0 =  4.0"));

  options.SplitByPO = true;
  const BreakDownResult split = MakeBreakDown(packing, options);
  EXPECT_EQ(HeadingLines(split), (std::vector<std::string>{"~P.O.NO 100", "~P.O.NO 200"}));
  // Order 200 now has a table of its own without the half piece, so its total is 4 and not 4.0.
  // The order number moves from the row label into the heading.
  EXPECT_TRUE(HasLine(split, "X RED", "= 4 PCS")) << split.Lines.back();

  // SplitByPO is still on, but there is neither a P.O. label nor a P.O. row to split by, so the
  // result may not be stored.
  options.POLabels.clear();
  EXPECT_FALSE(MakeBreakDown(PackingOf({{"1", "1", "2 PCS", "COLOR: RED"}}), options).Store);
}

TEST_F(BreakDownWaysTest, StyleColorAndColorSizeWays) {
  BreakDownOptions options;
  options.Way = BreakDownWay::StyleColor;
  const BreakDownResult styles =
      MakeBreakDown(PackingOf({{"1", "1-2", "3 PCS", "A1 RED"}, {"2", "1", "5 PCS", "NOBLANK"}}), options);
  // The text is split at its blank and turned round, color before style: 3 PCS x 2 cartons = 6. A
  // text without a blank yields no row.
  EXPECT_TRUE(HasLine(styles, "RED A1", "6 PCS"));
  EXPECT_FALSE(HasLine(styles, "NOBLANK", ""));

  options.Way = BreakDownWay::ColorSize;
  std::vector<BreakDownPackingRow> rows =
      PackingOf({{"1", "1", "1 PCS", ""}, {"2", "1", "2 PCS", ""}, {"3", "1-2", "3 PCS", ""}});
  const char* sizes[] = {"M", "S", "L"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].Style = "ST1";
    rows[i].Color = "RED";
    rows[i].Size = sizes[i];
  }
  const BreakDownResult columns = MakeBreakDown(rows, options);
  ASSERT_FALSE(columns.Lines.empty());
  // No SizeOrder is set here, so the columns come out alphabetically and not in the order M, S, L
  // of the rows.
  EXPECT_EQ(columns.Lines[0].rfind("STYLE COLOR/SIZE:__   L   M   S", 0), 0u) << columns.Lines[0];
  EXPECT_TRUE(HasLine(columns, "ST1 RED", "6   1   2 = 9"));
}

TEST_F(BreakDownWaysTest, ShoeListsMakeOneTablePerStyleWithoutSizesNobodyOrdered) {
  std::vector<BreakDownPackingRow> rows(3);
  const struct {
    const char *style, *code, *name, *cartons;
    std::vector<std::string> counts;
  } shoes[] = {{"A", "01", "RED", "2", {"1", "0", "2"}},
               {"B", "01", "RED", "1", {"0", "5", "0"}},
               {"A", "02", "BLUE", "1", {"3", "", "1"}}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].ShoeStyle = shoes[i].style;
    rows[i].ShoeColorCode = shoes[i].code;
    rows[i].ShoeColorName = shoes[i].name;
    rows[i].CartonSubtotal = shoes[i].cartons;
    rows[i].Quantity = "6 PRS";
    rows[i].SizeCounts = shoes[i].counts;
  }
  BreakDownOptions options;
  options.Way = BreakDownWay::Shoes;
  options.ShoeFirstField = 10;
  options.ShoeLastField = 12;
  options.ShoeStyleWidth = 5;
  options.ShoeSizes = {"6", "7", "8"};
  const BreakDownResult result = MakeBreakDown(rows, options);
  // Both A rows share the first table although B stands between them.
  EXPECT_EQ(HeadingLines(result), (std::vector<std::string>{"~STYLE NO. : A", "~STYLE NO. : B"}));
  ASSERT_GT(result.Lines.size(), 2u);
  // Size 7 is 0 or empty in both A rows and loses its column there, while B's table, where only
  // size 7 is ordered, keeps it.
  EXPECT_EQ(result.Lines[1].rfind("COLOR/SIZE :__   6   8 ", 0), 0u) << result.Lines[1];
  // Pairs per carton times the carton subtotal: 1x2=2 and 2x2=4.
  EXPECT_TRUE(HasLine(result, "01 RED", "2   4 =  6 PRS"));
  EXPECT_TRUE(HasLine(result, "02 BLUE", "3   1 =  4"));
  EXPECT_TRUE(HasLine(result, "01 RED", "   5 = 5 PRS"));

  // A carton subtotal that is no whole number counts no cartons.
  rows[2].CartonSubtotal = "1.5";
  const BreakDownResult half = MakeBreakDown(rows, options);
  // The row stays in the table with zeros, and the other row's counts are untouched.
  EXPECT_TRUE(HasLine(half, "02 BLUE", "0   0 = 0"));
  EXPECT_TRUE(HasLine(half, "01 RED", "2   4 = 6 PRS"));

  // The last size field now lies before the first, so there are no size columns: the window stays
  // open and nothing is stored.
  options.ShoeLastField = 9;
  const BreakDownResult undefined = MakeBreakDown(rows, options);
  EXPECT_TRUE(undefined.KeepOpen);
  EXPECT_FALSE(undefined.Store);
}

TEST_F(BreakDownWaysTest, BigMarksSumPerHeadingAndUnitWithCartonRanges) {
  BreakDownOptions options;
  options.Way = BreakDownWay::BigMark;
  options.QuantityDecimalCode = 0;
  const BreakDownResult result = MakeBreakDown(PackingOf({{"B", "", "", "SHIRTS"},
                                                          {"1", "1", "10 PCS", ""},
                                                          {"2", "2", "10 PCS", ""},
                                                          {"3", "3", "(10 PCS)", ""},
                                                          {"4", "5", "5 PCS", ""},
                                                          {"5", "6", "2 SETS", ""}}),
                                               options);
  // PCS add up to 10+10+10+5=35, the quantity in brackets included. SETS get a line of their own,
  // and each line lists only the cartons of its unit, so 4 is missing from the first range.
  EXPECT_EQ(result.Lines, (std::vector<std::string>{"SHIRTS 35PCS(1-3,5)", "SHIRTS  2SETS(6)"}));
}

}  // namespace
}  // namespace vyr
