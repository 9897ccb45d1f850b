#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "print/composer/ComposerFixture.h"

namespace vyr {
namespace {

using test::ColumnValues;

class ItemPageLayoutTest : public test::ComposerTest {
 protected:
  // A form of the body mode with its body at 100 mm in five-millimetre
  // lines: the mark field at 100 mm, the goods name at 120 mm.
  void ModeForm(const std::string& mode, const ColumnValues& columns = {}, int goodsLines = 0, int formNo = 1,
                const std::string& name = "ITEM") {
    ColumnValues values{
        {"LineHeight", Variant(5.0)}, {"BodyHeight", Variant(60.0)}, {"BodyPrintMode", Variant(mode)}};
    for (const auto& [key, value] : columns) values[key] = value;
    AddForm(formNo, name, values);
    AddEntry(formNo, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(100.0)}});
    AddField(formNo, 1, {{"HPos", Variant(10.0)}, {"VPos", Variant(100.0)}, {"PrintWidth", Variant(0.0)}});
    AddField(formNo, 2,
             {{"HPos", Variant(30.0)},
              {"VPos", Variant(120.0)},
              {"PrintWidth", Variant(0.0)},
              {"PrintHeight", Variant(static_cast<std::int64_t>(goodsLines))}});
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

TEST_F(ItemPageLayoutTest, EachItemTakesAPageAndAFieldPrintsAtMostItsLines) {
  ModeForm("8", {}, 3);
  AddItem(work, {"1", "G1"});
  for (const char* goods : {"G2", "G3", "G4", "G5"}) AddItem(work, {"", goods});
  AddItem(work, {"2", "H1"});
  auto composer = NewComposer({"ITEM"});
  ASSERT_TRUE(composer->ComposePages());
  // 100 mm is 378 pixels, 120 mm 454; the font's line (22 pixels) is
  // taller than the form's.
  EXPECT_EQ(BodyRows(*composer),
            (std::vector<std::string>{"1:378:1", "1:454:G1", "1:476:G2", "1:498:G3", "2:378:2", "2:454:H1"}));
}

TEST_F(ItemPageLayoutTest, HeadingSubtotalAndTotalRowsStartNoItemPage) {
  ModeForm("8", {{"PrintTotal", Variant(true)}});
  AddItem(work, {"1", "G1"});
  AddItem(work, {"B", "HEAD"});
  AddItem(work, {"2", "H1"});
  AddItem(work, {"S", "SUB"});
  AddItem(work, {"T", "TOTAL"});
  auto composer = NewComposer({"ITEM"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(composer->PageCount(), 2);
  EXPECT_EQ(PageTexts(*composer, 1), (std::vector<std::string>{"1", "G1"}));
  EXPECT_EQ(PageTexts(*composer, 2), (std::vector<std::string>{"2", "H1"}));
}

TEST_F(ItemPageLayoutTest, AnItemLongerThanTheBodyGoesOnOnTheNextPage) {
  // Lines more than 9 + 3 mm below the field's place end the page.
  ModeForm("8", {{"BodyHeight", Variant(9.0)}});
  AddItem(work, {"1", "G1"});
  for (const char* goods : {"G2", "G3", "G4", "G5"}) AddItem(work, {"", goods});
  AddItem(work, {"2", "H1"});
  auto composer = NewComposer({"ITEM"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(composer->PageCount(), 3);
  EXPECT_EQ(PageTexts(*composer, 1), (std::vector<std::string>{"1", "G1", "G2", "G3"}));
  EXPECT_EQ(PageTexts(*composer, 2), (std::vector<std::string>{"G4", "G5"}));
  EXPECT_EQ(PageTexts(*composer, 3), (std::vector<std::string>{"2", "H1"}));
}

TEST_F(ItemPageLayoutTest, AQuarantineApplicationMarksItsItemsOnListAndListsThemAfter) {
  ModeForm("A");
  AddItem(work, {"1", "APPLES"});
  AddItem(work, {"", "RED"});
  AddItem(work, {"2", "PEARS"});
  auto composer = NewComposer({"ITEM"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(composer->PageCount(), 2);
  // Page 1: "On List" at each field's place; page 2: one item a line.
  EXPECT_EQ(BodyRows(*composer), (std::vector<std::string>{"1:378:On List", "1:454:On List", "2:378:1",
                                                           "2:397:2", "2:454:APPLES", "2:472:PEARS"}));
}

TEST_F(ItemPageLayoutTest, OnListFlagsShowTheFirstItemOnThePageBeforeTheList) {
  struct Case {
    const char* note;
    std::vector<std::string> firstPage;
  };
  const Case cases[] = {
      {"[ONLIST+]", {"1 (On List)", "APPLES (On List)"}},
      {"[ONLIST-]", {"1", "APPLES", "RED"}},
  };
  AddItem(work, {"1", "APPLES"});
  AddItem(work, {"", "RED"});
  AddItem(work, {"2", "PEARS"});
  int formNo = 0;
  for (const Case& c : cases) {
    const std::string name = "ITEM" + std::to_string(++formNo);
    ModeForm("A", {{"Note", Variant(std::string(c.note))}}, 0, formNo, name);
    auto composer = NewComposer({name});
    ASSERT_TRUE(composer->ComposePages());
    EXPECT_EQ(PageTexts(*composer, 1), c.firstPage) << c.note;
    EXPECT_EQ(composer->PageCount(), 2) << c.note;
  }
}

TEST_F(ItemPageLayoutTest, AnInspectionListPutsTwoGoodsNameRowsOnALine) {
  AddItem(work, {"1", "APPLES"});
  AddItem(work, {"", "RED"});
  AddItem(work, {"", "GREEN"});
  AddItem(work, {"2", "PEARS"});
  // With the goods name of the field map: item 1's two continuation rows
  // share list line 1, on the first line (100 mm) and the second (120 mm).
  Global.ETradeFields.Names = {{"X401265", "F2"}};
  ModeForm("B");
  auto composer = NewComposer({"ITEM"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(BodyRows(*composer),
            (std::vector<std::string>{"1:378:On List", "1:454:On List", "2:378:1", "2:397:RED", "2:416:2",
                                      "2:454:APPLES", "2:472:GREEN", "2:491:PEARS"}));
  // Without one the continuation rows are passed over.
  Global.ETradeFields.Names.clear();
  ModeForm("B", {}, 0, 2, "ITEM2");
  auto plain = NewComposer({"ITEM2"});
  ASSERT_TRUE(plain->ComposePages());
  EXPECT_EQ(PageTexts(*plain, 2), (std::vector<std::string>{"1", "2", "APPLES", "PEARS"}));
}

TEST_F(ItemPageLayoutTest, AHeadingBlockIsGatheredIntoItsFirstRowBeforeTheLayout) {
  // The heading's goods name stands on its continuation row; the layout
  // finds it on the heading row itself, whose mark is gone.
  AddItem(work, {"B", ""});
  AddItem(work, {"", "FRUIT"});
  AddItem(work, {"1", "APPLES"});
  ModeForm("A");
  auto composer = NewComposer({"ITEM"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(BodyRows(*composer), (std::vector<std::string>{"1:378:1", "1:454:FRUIT", "1:476:APPLES"}));
}

TEST_F(ItemPageLayoutTest, AnInspectionSubListKeepsContinuationRowsInTheirItemsLine) {
  // Fifteen-millimetre list lines, two to a page; both fields on the list
  // line's first line.
  AddForm(1, "SUB",
          {{"LineHeight", Variant(15.0)},
           {"BodyHeight", Variant(30.0)},
           {"BodyPrintMode", Variant(std::string("C"))}});
  AddEntry(1, 1,
           {{"Attribute", Variant(std::string("B"))},
            {"Type", Variant(std::string("I"))},
            {"VPos", Variant(100.0)}});
  AddField(1, 1, {{"HPos", Variant(10.0)}, {"VPos", Variant(100.0)}, {"PrintWidth", Variant(0.0)}});
  AddField(1, 2, {{"HPos", Variant(30.0)}, {"VPos", Variant(100.0)}, {"PrintWidth", Variant(0.0)}});
  AddItem(work, {"1", "APPLES"});
  AddItem(work, {"", "RED"});
  AddItem(work, {"", "GREEN"});
  AddItem(work, {"2", "PEARS"});
  AddItem(work, {"3", "PLUMS"});
  auto composer = NewComposer({"SUB"});
  ASSERT_TRUE(composer->ComposePages());
  // Page 1 marks the items "On List"; the list pages hold two list lines:
  // item 1 with RED one text line below it inside its list line, GREEN on
  // the next list line (15 mm down), then items 2 and 3 on the next page.
  EXPECT_EQ(composer->PageCount(), 3);
  EXPECT_EQ(BodyRows(*composer), (std::vector<std::string>{
                                     "1:378:On List", "1:378:On List", "2:378:1", "2:378:APPLES", "2:400:RED",
                                     "2:435:GREEN", "3:378:2", "3:378:PEARS", "3:435:3", "3:435:PLUMS"}));
}

TEST_F(ItemPageLayoutTest, AnInspectionSubListPageOpeningInsideAnItemGoesOnFromTheNextListLine) {
  AddForm(1, "SUB",
          {{"LineHeight", Variant(15.0)},
           {"BodyHeight", Variant(30.0)},
           {"BodyPrintMode", Variant(std::string("C"))}});
  AddEntry(1, 1,
           {{"Attribute", Variant(std::string("B"))},
            {"Type", Variant(std::string("I"))},
            {"VPos", Variant(100.0)}});
  AddField(1, 1, {{"HPos", Variant(10.0)}, {"VPos", Variant(100.0)}, {"PrintWidth", Variant(0.0)}});
  AddField(1, 2, {{"HPos", Variant(30.0)}, {"VPos", Variant(100.0)}, {"PrintWidth", Variant(0.0)}});
  AddItem(work, {"1", "APPLES"});
  for (const char* colour : {"RED", "GREEN", "BLUE", "WHITE"}) AddItem(work, {"", colour});
  AddItem(work, {"2", "PEARS"});
  auto composer = NewComposer({"SUB"});
  ASSERT_TRUE(composer->ComposePages());
  // WHITE no longer fits page 2; page 3 opens with it on its second list
  // line (15 mm down), from the line's top, and item 2 goes on to page 4.
  const std::vector<std::string> rows = BodyRows(*composer);
  const std::vector<std::string> later(rows.end() - 3, rows.end());
  EXPECT_EQ(later, (std::vector<std::string>{"3:435:WHITE", "4:378:2", "4:378:PEARS"}));
}

TEST_F(ItemPageLayoutTest, InspectionSubListRowsInTheirItemsLineKeepTheFieldsPlace) {
  // The goods name stands 3 mm below the body top: in the item's own list
  // line its continuation row keeps that place one text line down; on the
  // next list line it prints from the list line's top.
  AddForm(1, "SUB",
          {{"LineHeight", Variant(15.0)},
           {"BodyHeight", Variant(30.0)},
           {"BodyPrintMode", Variant(std::string("C"))}});
  AddEntry(1, 1,
           {{"Attribute", Variant(std::string("B"))},
            {"Type", Variant(std::string("I"))},
            {"VPos", Variant(100.0)}});
  AddField(1, 1, {{"HPos", Variant(10.0)}, {"VPos", Variant(100.0)}, {"PrintWidth", Variant(0.0)}});
  AddField(1, 2, {{"HPos", Variant(30.0)}, {"VPos", Variant(103.0)}, {"PrintWidth", Variant(0.0)}});
  AddItem(work, {"1", "APPLES"});
  AddItem(work, {"", "RED"});
  AddItem(work, {"", "GREEN"});
  AddItem(work, {"2", "PEARS"});
  auto composer = NewComposer({"SUB"});
  ASSERT_TRUE(composer->ComposePages());
  const std::vector<std::string> rows = BodyRows(*composer);
  const std::vector<std::string> listPage(rows.begin() + 2, rows.end());
  // 100 mm is 378 pixels, 103 mm 389; a text line 22; a list line 15 mm.
  EXPECT_EQ(listPage, (std::vector<std::string>{"2:378:1", "2:389:APPLES", "2:411:RED", "2:435:GREEN",
                                                "3:378:2", "3:389:PEARS"}));
}

TEST_F(ItemPageLayoutTest, ContainerNumbersJoinOnTheFirstPageOrFollowOnTheList) {
  struct Case {
    const char* Name;
    int Items;
    std::string Containers;
    std::vector<std::string> Expected;  // "page:HPos:text"
  };
  const std::vector<Case> cases = {
      {"one item, two containers", 1, "AAAU1234567\r\nBBBU1234567", {"1:38:AAAU1234567 BBBU1234567"}},
      {"a list of items",
       2,
       "AAAU1234567\r\nBBBU1234567\r\nCCCU1234567",
       {"1:38:On List", "2:38:AAAU1234567", "2:151:BBBU1234567", "2:265:CCCU1234567"}},
  };
  int formNo = 0;
  for (const Case& c : cases) {
    const std::string name = "CONT" + std::to_string(++formNo);
    ModeForm("A", {}, 0, formNo, name);
    AddEntry(formNo, 10400,
             {{"Attribute", Variant(std::string("C"))},
              {"Type", Variant(std::string("E"))},
              {"VPos", Variant(50.0)},
              {"HPos", Variant(10.0)},
              {"PrintWidth", Variant(30.0)},
              {"PrintHeight", Variant(6.0)}});
    PutEntry(work, 10400, c.Containers);
    FindDatabase(work)->EmptyTable("Item");
    for (int i = 1; i <= c.Items; ++i) AddItem(work, {std::to_string(i), "GOODS"});
    auto composer = NewComposer({name});
    ASSERT_TRUE(composer->ComposePages()) << c.Name;
    composer->Pages().Close();
    std::vector<std::string> placed;
    Table table("PrevTempView", composer->PageFolder());
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      if (table.FieldByName("CombineID").AsString() != "C10400") continue;
      placed.push_back(table.FieldByName("PageNo").AsString() + ":" + table.FieldByName("HPos").AsString() +
                       ":" + table.FieldByName("Data").AsString());
    }
    EXPECT_EQ(placed, c.Expected) << c.Name;
    EXPECT_EQ(composer->PageCount(), c.Items == 1 ? 1 : 2) << c.Name;
  }
}

}  // namespace
}  // namespace vyr
