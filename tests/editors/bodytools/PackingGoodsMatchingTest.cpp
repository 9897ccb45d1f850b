#include "editors/bodytools/PackingGoodsMatching.h"

#include <gtest/gtest.h>

#include "editors/bodytools/PackingRangeTexts.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// A packing row: mark, net weight, goods text, quantity.
GoodsMatchRow P(const char* mark, const char* weight, const char* text, const char* quantity = "") {
  return {mark, weight, quantity, text};
}
// A receiving item row: mark, goods text, quantity.
GoodsMatchRow I(const char* mark, const char* text, const char* quantity = "") {
  return {mark, "", quantity, text};
}

// Each assignment as "range>target", a target of none left empty.
std::vector<std::string> Listed(const std::vector<NetWeightAssignment>& rows) {
  std::vector<std::string> result;
  for (const NetWeightAssignment& row : rows)
    result.push_back(row.SrcItem + ">" + (row.ObjItem > 0 ? std::to_string(row.ObjItem) : ""));
  return result;
}

const std::vector<GoodsMatchRow> kPacking = {
    P("B", "", "FRUIT"),    P("1", "10", "APPLE"), P("2", "5", "PEAR"), P("3", "1", "PLUM"),
    P("4", "1", "P L U M"), P("5", "1", "-DO-"),   P("6", "2", "FIG"),  P("", "3", "DATE"),
    P("S", "", "SUBTOTAL"), P("7", "1", "FIG"),    P("T", "", "TOTAL"), P("8", "1", "KIWI"),
};
const std::vector<GoodsMatchRow> kItems = {I("1", "APPLE"), I("2", "PLUM"), I("3", "KIWI"), I("4", "FIG"),
                                           I("T", "")};

TEST(PackingGoodsMatchingTest, GroupsOfOneGoodsGoToTheItemOfThatGoods) {
  GoodsMatchOptions repeat;
  repeat.RepeatLastRange = true;
  const struct {
    const char* name;
    GoodsMatchOptions options;
    std::vector<std::string> expected;
  } cases[] = {
      // Items 3 to 5 are one run of plums ("-DO-" repeats the goods above,
      // blanks do not count); pears and the dates (a row of item 6 with a
      // weight of its own) match no item; nothing below "T" counts.
      {"names", {}, {"1>1", "6(2)>", "6-7>4", ">3", "2>", "3-5>2"}},
      // The carton window: an unmatched item repeats the range written before it.
      {"repeat", repeat, {"1>1", "6(2)>", "6-7>4", "6-7>3", "2>", "3-5>2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Listed(MatchPackingGoods(kPacking, kItems, c.options)), c.expected);
  }
}

TEST(PackingGoodsMatchingTest, QuantitiesEqualLengthAndShownText) {
  const std::vector<GoodsMatchRow> packing = {P("1", "1", "BOLT", "10 PCS"), P("2", "1", "BOLT", "10 PCS"),
                                              P("3", "1", "NUT", "5 PCS"), P("4", "1", "WASHER", "")};
  const std::vector<GoodsMatchRow> items = {I("1", "BOLT", "10"), I("2", "NUT", "6"), I("3", "WASHERS", "")};

  // Equal goods of other quantities do not match; equal ones carry both.
  GoodsMatchOptions quantities;
  quantities.CompareQuantities = true;
  const auto counted = MatchPackingGoods(packing, items, quantities);
  EXPECT_EQ(Listed(counted), (std::vector<std::string>{"1-2>1", "3>", ">2", "4>", ">3"}));
  EXPECT_DOUBLE_EQ(counted[0].SrcQty, 10);
  EXPECT_DOUBLE_EQ(counted[0].ObjQty, 10);

  // A declaration name that begins with the whole packing name matches only
  // when the leading part of equal length is compared.
  GoodsMatchOptions leading;
  leading.EqualLength = true;
  EXPECT_EQ(Listed(MatchPackingGoods(packing, items, leading)),
            (std::vector<std::string>{"1-2>1", "3>2", "4>3"}));

  // The compared text follows the range, which always ends at a blank.
  GoodsMatchOptions shown;
  shown.ShowText = true;
  const auto texts = MatchPackingGoods(packing, items, shown);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].SrcItem, "1-2       BOLT");
  EXPECT_EQ(texts[3].SrcItem, "          WASHERS");
  // The printed range column is 32 wide for short texts.
  EXPECT_EQ(AssignmentListLines(texts, false)[0], "   1. 1-2       BOLT" + std::string(18, ' ') + "   1");
}

class PackingGoodsNumberTest : public test::ProgramTest {};

TEST_F(PackingGoodsNumberTest, AnEmptyGoodsNumberIsReportedUntilNoToAll) {
  GoodsMatchOptions options;
  options.EmptyTextField = "F29";
  ui->Answer(mrNoToAll);
  const auto rows = MatchPackingGoods({P("1", "1", "A1"), P("2", "1", ""), P("3", "1", ""), P("", "", "")},
                                      {I("1", "A1")}, options);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "項次：2 的編號 (F29) 沒有資料 !\r\n\r\n不再顯示按 [全部否] 鈕 !");
  // Item 2 had no text to compare; item 3's empty text is a group of its own.
  EXPECT_EQ(Listed(rows), (std::vector<std::string>{"3>", "1>1"}));
}

TEST(PackingRangeTextsTest, PickedRowsAndTakenRows) {
  EXPECT_EQ(PickedItemsRangeText({"5", "1", "B", "2", "3", "", "7", "5"}), "1-3,5,7");
  EXPECT_EQ(PickedItemsRangeText({"B", "", "T"}), "");

  const std::vector<std::string> marks = {"B", "1", "", "2", "B", "3", "", "4", "T"};
  const std::vector<bool> taken = TakenPackingRows(marks, {"1 APPLE", "3-9"});
  EXPECT_EQ(taken, (std::vector<bool>{false, true, true, false, false, true, true, true, false}));
}

}  // namespace
}  // namespace vyr
