/*
 * Sums packing weights over range texts and writes the sums into the declaration items. Packing
 * rows come either from plain lists or from a Packing table, are grouped into assignments of a
 * source range to a target item, and are then summed and written in list order. Weights pass
 * through a unit converter when one is given. The writing tests queue the answers to the expected
 * questions before each call and then compare the outcome, the texts shown and the weight column.
 */
#include "editors/bodytools/PackingNetWeights.h"

#include <gtest/gtest.h>

#include <map>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/db/TableRoutines.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Stands in for a unit table. An unknown unit returns false and leaves the weight untouched, and
// the lookup is exact, so "lbs" is found under "LBS" only if the caller raises its case first.
class MapUnitWeights : public UnitWeights {
 public:
  std::map<std::string, double> Weights;
  bool KilogramsPer(const std::string& unit, double& weight) override {
    const auto it = Weights.find(unit);
    if (it == Weights.end()) return false;
    weight = it->second;
    return true;
  }
};

// Makes packing rows without a table. A mark of digits becomes the item number; headings, totals
// and blank marks get -1.
std::vector<PackingWeightRow> Rows(std::initializer_list<std::pair<const char*, const char*>> rows) {
  std::vector<PackingWeightRow> result;
  for (const auto& [mark, weight] : rows) {
    PackingWeightRow row;
    row.Mark = mark;
    row.ItemNo = -1;
    // An empty mark also passes the digits test, so it is checked separately; std::stoi would
    // throw on it.
    if (std::string(mark).find_first_not_of("0123456789") == std::string::npos && *mark != '\0')
      row.ItemNo = std::stoi(mark);
    row.Weight = weight;
    result.push_back(row);
  }
  return result;
}

TEST(PackingNetWeightsRangeTest, RangeTextsSumTheRowsTheyName) {
  // Item 5 has three rows of its own weights; item 6 an "@" weight whose
  // total stands below it.
  const auto packing = Rows({{"B", ""},
                             {"1", "10 KGS"},
                             {"2", "20 KGS"},
                             {"", "2 KGS"},
                             {"3", "30 KGS"},
                             {"5", "1 KGS"},
                             {"", "2 KGS"},
                             {"", "4 KGS"},
                             {"6", "@ 2.5 KGS"},
                             {"", "25 KGS"},
                             {"T", "999 KGS"}});
  // The map stays empty here, so the KGS weights are summed as they stand.
  MapUnitWeights units;
  const struct {
    const char* range;
    double sum;
  } cases[] = {
      {"1-3", 62},       // the unnumbered row of item 2 belongs to its range
      {"2", 20},         // a single item is its numbered row
      {"2(2)", 2},       // the second row of item 2
      {"5(1),5(3)", 5},  // the first and third rows of item 5, in order
      {"5(3),5(1)", 4},  // a part above the row reached is not found again
      {"1,3", 40},       //
      {"6", 25},         // "@": the total of the row below, once
      {"5-6", 32},       // the "@" total is not counted twice in a range
      {"7", 0},          // no such item
      {"x,1", 10},       // a part that is no number adds nothing
      {"2(9)", 0},       // item 2 has no ninth row
  };
  // "1-3" adds 10 + 20 + 2 + 30 = 62. "5-6" adds 1 + 2 + 4 for item 5 and 25 for item 6, whose "@
  // 2.5" itself adds nothing.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SumPackingRange(packing, c.range, &units), c.sum) << c.range;
}

TEST(PackingNetWeightsRangeTest, UnitsConvertThroughTheirWeightPerUnit) {
  const auto packing = Rows({{"1", "100 LBS"}, {"2", "100 PCS"}, {"3", "@ 1 LBS"}, {"", "10 lbs"}});
  MapUnitWeights units;
  units.Weights["LBS"] = 0.4536;
  EXPECT_NEAR(SumPackingRange(packing, "1", &units), 45.36, 1e-9);
  EXPECT_DOUBLE_EQ(SumPackingRange(packing, "2", &units), 100);     // unit without a row: unconverted
  // The "@ 1 LBS" weight is passed over for the total below it: 10 x 0.4536 = 4.536.
  EXPECT_NEAR(SumPackingRange(packing, "3", &units), 4.536, 1e-9);  // lower-case unit looked up upper
  // Without a converter the numbers are summed with their units disregarded.
  EXPECT_DOUBLE_EQ(SumPackingRange(packing, "1", nullptr), 100);
}

TEST(PackingNetWeightsFillTest, BigProductNamesGroupTheItemsBetweenHeadings) {
  const auto packing = Rows({{"1", ""},
                             {"", ""},
                             {"B", ""},
                             {"B", ""},
                             {"2", ""},
                             {"3", ""},
                             {"4", ""},
                             {"B", ""},
                             {"5", ""},
                             {"T", ""}});
  // Groups are numbered in the order they appear. Two headings in a row make no empty group
  // between them, and the unnumbered row below item 1 does not change its range text.
  const auto groups = AssignByBigProductNames(packing);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].SrcItem, "1");
  EXPECT_EQ(groups[0].ObjItem, 1);
  EXPECT_EQ(groups[1].SrcItem, "2-4");
  EXPECT_EQ(groups[1].ObjItem, 2);
  EXPECT_EQ(groups[2].SrcItem, "5");
  EXPECT_EQ(groups[2].ObjItem, 3);

  // Headings and unnumbered rows play no part here: each numbered row is paired with the item of
  // the same number.
  const auto pairs = AssignOneByOne(packing);
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(pairs[3].SrcItem, "4");
  EXPECT_EQ(pairs[3].ObjItem, 4);
}

// The items start with a weight of "9" in every row, heading and unnumbered row included, so rows
// left untouched can be told from rows written or cleared. The packing rows form two groups under
// their headings.
class PackingNetWeightsWriteTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The number and weight fields of both tables are found through these roles, so they must name
    // the same fields that the rows below fill.
    Global.Roles.IV[0] = "F1";
    Global.Roles.IV[24] = "F5";
    Global.Roles.PK[0] = "F1";
    Global.Roles.PK[4] = "F6";
    test::CreateBody(Folder(), "Item", 6);
    test::CreateBody(Folder(), "Packing", 6);
    items = std::make_unique<Table>("Item", Folder());
    items->Open();
    for (const char* no : {"B", "1", "", "2", "3"}) test::AppendRow(*items, {{"F1", no}, {"F5", "9"}});
    packing = std::make_unique<Table>("Packing", Folder());
    packing->Open();
    for (const auto& [no, weight] : std::vector<std::pair<const char*, const char*>>{
             {"B", ""}, {"1", "10.5 KGS"}, {"2", "20 KGS"}, {"B", ""}, {"3", "@ 1 KGS"}, {"", "4 KGS"}})
      test::AppendRow(*packing, {{"F1", no}, {"F6", weight}});
  }
  // Returns the weight of every row in table order, including rows without an item number; it
  // moves the cursor of the shared table.
  std::vector<std::string> Weights() {
    std::vector<std::string> result;
    for (items->First(); !items->Eof(); items->Next()) result.push_back(items->FieldByName("F5").AsString());
    return result;
  }
  std::unique_ptr<Table> items, packing;
};

TEST_F(PackingNetWeightsWriteTest, GroupsSumIntoTheirItems) {
  const auto rows = ReadPackingWeightRows(*packing);
  const auto list = AssignByBigProductNames(rows);
  ASSERT_EQ(list.size(), 2u);
  // Two packing groups stand against a last item number of 3, so the counts differ and the user is
  // asked.
  EXPECT_EQ(LastDeclarationItemNo(*items), 3);
  ui->Answer(mrYes);
  EXPECT_TRUE(ConfirmItemCounts(2, LastDeclarationItemNo(*items)));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0],
            "裝箱單與報單的項次數目不符 !\r\n\r\n裝箱單有 2 項，\r\n報　單有 3 項。\r\n\r\n繼續執行嗎 ?");

  SumNetWeightOptions options;
  // With this option the sums are written with a leading "+". Group 1 gives 10.5 + 20 = 30.5;
  // group 2 takes the 4 below its "@" weight. Item 3 has no group and keeps its "9".
  options.SpecifiedNet = true;
  const SumNetWeightOutcome outcome = WriteNetWeightSums(rows, *items, nullptr, list, options);
  EXPECT_TRUE(outcome.Changed);
  EXPECT_TRUE(outcome.Close);
  EXPECT_EQ(Weights(), (std::vector<std::string>{"9", "+30.5", "9", "+4", "9"}));
}

TEST_F(PackingNetWeightsWriteTest, ClearingFirstEmptiesItemsWithoutASum) {
  const auto rows = ReadPackingWeightRows(*packing);
  SumNetWeightOptions options;
  // Clearing reaches every row, even the heading and the unnumbered one, before the sum of items 1
  // and 2 goes to item 3.
  options.ClearFirst = true;
  const auto outcome = WriteNetWeightSums(rows, *items, nullptr, {{"1-2", 0, 3, 0}}, options);
  EXPECT_TRUE(outcome.Close);
  EXPECT_EQ(Weights(), (std::vector<std::string>{"", "", "", "", "30.5"}));
}

TEST_F(PackingNetWeightsWriteTest, MissingItemsAskAndNoStopsWithTheWrittenSumsKept) {
  const auto rows = ReadPackingWeightRows(*packing);
  // The assignments run in order: item 1 is written, target 7 is missing and asks, and No ends the
  // run before the third, so item 2 still holds "9" although Changed is true.
  const std::vector<NetWeightAssignment> list = {{"1", 0, 1, 0}, {"2", 0, 7, 0}, {"3", 0, 2, 0}};
  ui->Answer(mrNo);
  const auto stopped = WriteNetWeightSums(rows, *items, nullptr, list, {});
  EXPECT_TRUE(stopped.Changed);
  EXPECT_FALSE(stopped.Close);
  EXPECT_EQ(ui->Texts().back(), "在報單中找不到第 7 項。\r\n\r\n繼續執行嗎 ?");
  EXPECT_EQ(Weights(), (std::vector<std::string>{"9", "10.5", "9", "9", "9"}));

  // Yes goes on, then the closing question: No keeps the window open.
  ui->Answer(mrYes);
  ui->Answer(mrNo);
  // This run starts from the weights the stopped one left. With Yes the third assignment is
  // reached and item 2 gets 4.
  const auto corrected = WriteNetWeightSums(rows, *items, nullptr, list, {});
  EXPECT_FALSE(corrected.Close);
  EXPECT_EQ(Weights(), (std::vector<std::string>{"9", "10.5", "9", "4", "9"}));
  EXPECT_NE(ui->Texts().back().find("[否] 鈕，在本視窗修改資料後再執行。"), std::string::npos);

  // A range without a target names its range; Yes to all asks no more.
  ui->Answer(mrYesToAll);
  ui->Answer(mrYes);
  // The texts add up over the whole test, so the new ones are counted from here.
  const std::size_t before = ui->Texts().size();
  const auto closed = WriteNetWeightSums(rows, *items, nullptr, {{"1", 0, 0, 0}, {"2", 0, 8, 0}}, {});
  EXPECT_TRUE(closed.Close);
  // Two texts are the missing target and the closing question; the missing item 8 no longer asks
  // after Yes to all.
  ASSERT_EQ(ui->Texts().size(), before + 2);
  EXPECT_EQ(ui->Texts()[before], "1\r\n沒有報單的項次號碼 !\r\n\r\n繼續執行嗎 ?");
}

class PackingNetWeightsUnitTableTest : public test::MainDatabaseTest {};

// Only LBS has a row in the table: 100 x 0.5 = 50, and the 3 KGS are added unconverted, giving 53.
TEST_F(PackingNetWeightsUnitTableTest, Qty2NetWOfTheSharedDatabaseConverts) {
  db->CreateTable(*TableCatalogue().Find("Qty2NetW"));
  Table weights("Qty2NetW", MainDatabaseName());
  weights.Open();
  test::AppendRow(weights, {{"QtyUnit", "LBS"}, {"Weight", 0.5}});
  Qty2NetWWeights units;
  const auto rows = Rows({{"1", "100 lbs"}, {"2", "3 KGS"}});
  EXPECT_DOUBLE_EQ(SumPackingRange(rows, "1-2", &units), 53);
}

}  // namespace
}  // namespace vyr
