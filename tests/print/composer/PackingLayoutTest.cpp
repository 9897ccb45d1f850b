#include <gtest/gtest.h>

#include <algorithm>

#include "platform/db/Table.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/FormComposition.h"

namespace vyr {
namespace {

using test::ColumnValues;

TEST(QuantityPartTest, QuantitiesPrintByTheFlagThatRunsFromRowToRow) {
  struct Case {
    bool flagBefore;
    std::string text, marker, part, printed;
    bool flagAfter;
  };
  const Case cases[] = {
      // An item row prints; the continuation after it does not; a line
      // beginning with "@" always prints, its "@" made a blank.
      {false, "  10 PCS", "1", "Q", "  10 PCS", true},
      {true, "   5 PCS", "", "Q", "", false},
      {false, "@  3 PCS", "", "Q", "   3 PCS", true},
      {false, "   5 PCS", "", "Q", "   5 PCS", true},
      // An empty value leaves the flag as it was.
      {true, "", "", "Q", "", true},
      // "@" and "&" mark the quantity: in place of "#", else on the blank
      // just before it; a value without a blank before it stays as it is.
      {false, "  10", "1", "&", " @10", true},
      {false, "10#PCS", "1", "@", "10@PCS", true},
      {false, "10", "1", "&", "10", true},
      // Total rows print unmarked.
      {false, "  99", "T", "&", "  99", true},
  };
  for (const Case& c : cases) {
    bool flag = c.flagBefore;
    EXPECT_EQ(ApplyQuantityPart(flag, c.text, c.marker, c.part), c.printed) << c.text << " " << c.part;
    EXPECT_EQ(flag, c.flagAfter) << c.text << " " << c.part;
  }
}

TEST(QuantityPartTest, ASubtotalLinePrintsTheNextRowsValueAndTheRowAfterItIsBlank) {
  bool flag = true;
  const auto next = [] { return std::optional<std::string>("@ 20"); };
  EXPECT_EQ(ApplySubtotalPart(flag, "@", "", next), "  20");
  EXPECT_FALSE(flag);
  EXPECT_EQ(ApplySubtotalPart(flag, "  20", "", next), "");
  EXPECT_TRUE(flag);
  EXPECT_EQ(ApplySubtotalPart(flag, "   7", "", next), "   7");
  // An item row prints with the flag off; the last row has no next one and
  // prints its own value.
  flag = false;
  EXPECT_EQ(ApplySubtotalPart(flag, "   8", "2", next), "   8");
  EXPECT_EQ(ApplySubtotalPart(flag, "@  5", "", [] { return std::optional<std::string>(); }), "   5");
}

class PackingLayoutTest : public test::ComposerTest {
 protected:
  // A packing-list form with its body at 100 mm in five-millimetre lines.
  void PackingForm(const ColumnValues& columns = {}) {
    ColumnValues values{{"LineHeight", Variant(5.0)},
                        {"BodyHeight", Variant(60.0)},
                        {"BodyPrintMode", Variant(std::string("4"))}};
    for (const auto& [key, value] : columns) values[key] = value;
    AddForm(1, "PKG", values);
    AddEntry(1, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(100.0)}});
  }
  void QuantityField(const std::string& part, double x = 30) {
    AddField(1, 2, {{"HPos", Variant(x)}, {"PrintWidth", Variant(0.0)}, {"Part", Variant(part)}});
  }
  // "page:VPos:data" of the body fields' rows.
  std::vector<std::string> BodyRows(FormPageComposer& composer) {
    composer.Pages().Close();
    std::vector<std::string> rows;
    Table table("PrevTempView", composer.PageFolder());
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      if (table.FieldByName("CombineID").AsString().rfind("I", 0) != 0) continue;
      rows.push_back(table.FieldByName("PageNo").AsString() + ":" + table.FieldByName("VPos").AsString() +
                     ":" + table.FieldByName("Data").AsString());
    }
    return rows;
  }
};

TEST_F(PackingLayoutTest, LeftOutQuantitiesTakeNoLineAndEmptyRowsAlwaysDo) {
  PackingForm({{"NotSpace", Variant(true)}});
  AddField(1, 1, {{"HPos", Variant(10.0)}, {"PrintWidth", Variant(0.0)}});
  QuantityField("Q");
  AddItem(work, {"1", "  10 PCS"});
  AddItem(work, {"", "   5 PCS"});
  AddItem(work, {"", "@  3 PCS"});
  AddItem(work, {"", ""});
  AddItem(work, {"2", "   4 PCS"});
  auto composer = NewComposer({"PKG"});
  ASSERT_TRUE(composer->ComposePages());
  // 100 mm is 378 pixels, a line 19: the second quantity row is left out
  // and takes no line, the empty row between the items takes one.
  EXPECT_EQ(BodyRows(*composer), (std::vector<std::string>{"1:378:1", "1:378:  10 PCS", "1:397:   3 PCS",
                                                           "1:435:2", "1:435:   4 PCS"}));
}

TEST_F(PackingLayoutTest, ASubtotalLineOnTheLastRowPrintsItsOwnValue) {
  PackingForm();
  AddField(1, 1, {{"HPos", Variant(10.0)}, {"PrintWidth", Variant(0.0)}});
  QuantityField("S");
  AddItem(work, {"1", "  10"});
  AddItem(work, {"", "@  7"});
  auto composer = NewComposer({"PKG"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(BodyRows(*composer), (std::vector<std::string>{"1:378:1", "1:378:  10", "1:397:   7"}));
}

TEST_F(PackingLayoutTest, EveryQuantityFieldKeepsItsOwnFlagHoweverManyTheFormHas) {
  PackingForm();
  for (int i = 0; i < 11; ++i) QuantityField("Q", 10 + 15 * i);
  AddItem(work, {"1", "A"});
  AddItem(work, {"", "B"});
  auto composer = NewComposer({"PKG"});
  ASSERT_TRUE(composer->ComposePages());
  const std::vector<std::string> rows = BodyRows(*composer);
  EXPECT_EQ(rows.size(), 11u);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "1:378:A"), 11);
}

TEST_F(PackingLayoutTest, APageBreakNeverPlacesARowTwice) {
  // Two lines a page: the flags carry over the break, so the continuation
  // row on page 2 is still left out after the item on page 1.
  PackingForm({{"BodyHeight", Variant(9.0)}});
  QuantityField("Q");
  AddItem(work, {"1", "ONE"});
  AddItem(work, {"", "X"});
  AddItem(work, {"", "@TWO"});
  AddItem(work, {"", "Y"});
  AddItem(work, {"", "Z"});
  auto composer = NewComposer({"PKG"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(BodyRows(*composer), (std::vector<std::string>{"1:378:ONE", "1:397: TWO", "2:378:Z"}));
}

TEST_F(PackingLayoutTest, ADittoMarkStandsOnlyForAWholeRepeatedItem) {
  PackingForm();
  AddField(1, 1, {{"HPos", Variant(10.0)}, {"PrintWidth", Variant(0.0)}});
  AddField(1, 12,
           {{"HPos", Variant(80.0)}, {"Attribute", Variant(std::string("S"))}, {"PrintWidth", Variant(0.0)}});
  for (const std::vector<std::string>& row : std::vector<std::vector<std::string>>{{"1", "", "COTTON"},
                                                                                   {"", "", "SHIRT"},
                                                                                   {"2", "", "COTTON"},
                                                                                   {"", "", "PANTS"},
                                                                                   {"3", "", "COTTON"},
                                                                                   {"", "", "PANTS"},
                                                                                   {"4", "", "WOOL"}})
    AddItem(work, row);
  auto composer = NewComposer({"PKG"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(
      BodyRows(*composer),
      (std::vector<std::string>{"1:378:1", "1:378:COTTON", "1:397:SHIRT", "1:416:2", "1:416:COTTON",
                                "1:435:PANTS", "1:454:3", "1:454:    \"     ", "1:472:4", "1:472:WOOL"}));
}

}  // namespace
}  // namespace vyr
