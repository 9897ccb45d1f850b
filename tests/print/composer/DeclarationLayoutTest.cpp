/*
 * Lays out the bodies of declaration forms in their different print modes and checks where each
 * text lands. A test describes a form in the master database, puts goods rows in the work folder,
 * composes the pages and then reads the printed rows back from the PrevTempView table in the page
 * folder. The form helper fixes the body at 100 mm with five-millimetre lines, and the reader of
 * body lines counts on exactly that geometry. Loops over several modes share one fixture, so they
 * release the composer and empty the form and goods tables after each round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/Global.h"
#include "common/printing/PageCounts.h"
#include "common/printing/PrintUnits.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/ComposerService.h"
#include "print/composer/FormComposition.h"

namespace vyr {
namespace {

using namespace literals;
using test::ColumnValues;

// The three helpers belong together: the first describes form 1, the second fills its goods rows,
// and the last turns printed positions back into line numbers. That last step holds only for a
// body at 100 mm with a line height of 5 mm, so a test that changes either has to read the raw
// positions instead.
class DeclarationLayoutTest : public test::ComposerTest {
 protected:
  // A declaration form with its body at 100 mm in five-millimetre lines:
  // the item number on line 1 and the goods name from line 1 down the rows.
  void DeclarationForm(const std::string& mode, double bodyHeight, const ColumnValues& columns = {}) {
    ColumnValues values{{"LineHeight", Variant(5.0)},
                        {"BodyHeight", Variant(bodyHeight)},
                        {"BodyPrintMode", Variant(mode)},
                        {"PrintTotal", Variant(true)}};
    // Columns given by the caller are applied last, so they replace a default of the same name as
    // well as adding new ones.
    for (const auto& [key, value] : columns) values[key] = value;
    AddForm(1, "DECL", values);
    AddEntry(1, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(100.0)}});
    AddField(1, 1, {{"HPos", Variant(10.0)}, {"VLine", Variant(std::int64_t{1})}});
    AddField(1, 2,
             {{"HPos", Variant(30.0)}, {"VLine", Variant(std::int64_t{1})}, {"PrintLines", Variant(true)}});
  }
  // An item of the given goods-name rows.
  void Item(const std::string& number, int rows) {
    // The number stands in the first row alone; the rows after it carry an empty mark and so
    // continue the item. Item("2", 3) gives the rows "2"/G2-1, ""/G2-2 and ""/G2-3, which lets an
    // expected text show both its item and its row.
    for (int i = 1; i <= rows; ++i)
      AddItem(work, {i == 1 ? number : "", "G" + number + "-" + std::to_string(i)});
  }
  // "page:line:text" of the body texts, the line counted from 1 at the body top.
  std::vector<std::string> BodyLines(FormPageComposer& composer) {
    // The composer's page tables are closed before a second Table opens the same data from the
    // page folder.
    composer.Pages().Close();
    std::vector<std::string> out;
    Table table("PrevTempView", composer.PageFolder());
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      const std::string origin = table.FieldByName("CombineID").AsString();
      // Rows whose CombineID does not begin with "I" do not come from the item body and are left
      // out of the result.
      if (origin.rfind("I", 0) != 0) continue;
      const int vpos = static_cast<int>(table.FieldByName("VPos").AsInteger());
      int line = 0;
      while (MMToPixels(100 + line * 5.0) < vpos) ++line;
      out.push_back(table.FieldByName("PageNo").AsString() + ":" + std::to_string(line + 1) + ":" +
                    Trim(table.FieldByName("Data").AsString()));
    }
    return out;
  }
};

TEST_F(DeclarationLayoutTest, GridItemsStartOnTheNextFourLineCell) {
  DeclarationForm("3", 100);
  Item("1", 3);
  Item("2", 5);
  Item("3", 2);
  auto composer = NewComposer({"DECL"});
  ASSERT_TRUE(composer->ComposePages());
  const std::vector<std::string> lines = BodyLines(*composer);
  for (const char* expected : {"1:1:1", "1:1:G1-1", "1:3:G1-3", "1:5:2", "1:9:G2-5", "1:13:3", "1:14:G3-2"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  EXPECT_EQ(composer->PageCount(), 1);
}

// The grid's cells fill the body as SetBodyTop limits it: to the foot of
// the page when the form gives no height or one beyond the paper.
TEST_F(DeclarationLayoutTest, GridBodiesReachAsFarAsTheLimitedBodyHeight) {
  struct Case {
    std::string Mode;
    double BodyHeight;
    int Pages;
  };
  // Four one-row items need four cells of 20 mm, 80 mm in all. A height of 150 holds them, and 0
  // and 900 are limited to the foot of the page, where they fit as well. A height of 40 holds two
  // cells, which makes two pages.
  const Case cases[] = {{"3", 0, 1}, {"9", 0, 1}, {"7", 0, 1}, {"3", 150, 1}, {"3", 900, 1}, {"3", 40, 2}};
  for (const Case& c : cases) {
    DeclarationForm(c.Mode, c.BodyHeight);
    for (int item = 1; item <= 4; ++item) Item(std::to_string(item), 1);
    auto composer = NewComposer({"DECL"});
    ASSERT_TRUE(composer->ComposePages()) << c.Mode << " " << c.BodyHeight;
    EXPECT_EQ(composer->PageCount(), c.Pages) << c.Mode << " " << c.BodyHeight;
    const std::vector<std::string> lines = BodyLines(*composer);
    // Counting ":G" finds the goods names and passes over the item numbers, so the check shows
    // that no item was lost or printed twice, whatever page it came on.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find(":G") != std::string::npos; }),
              4)
        << c.Mode << " " << c.BodyHeight;
    // The composer goes first, then the tables it worked from are emptied: the form, its entries
    // and its fields in the master database and the goods rows in the work folder. Without this
    // the next case would add form 1 a second time and compose the earlier items again.
    composer.reset();
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
    FindDatabase(master)->EmptyTable("CB24");
    FindDatabase(work)->EmptyTable("Item");
  }
}

TEST_F(DeclarationLayoutTest, ItemsWithoutTheGridAreSpacedAndRuled) {
  Global.Settings.Texts["IEType"] = "I";
  DeclarationForm("F", 100, {{"SpaceLines", Variant(std::int64_t{1})}, {"AddDashLine", Variant(true)}});
  Item("1", 1);
  Item("2", 1);
  auto composer = NewComposer({"DECL"});
  ASSERT_TRUE(composer->ComposePages());
  // The dashed rule stands on the line after the blank one.
  EXPECT_EQ(
      BodyLines(*composer),
      (std::vector<std::string>{"1:1:1", "1:1:G1-1", "1:3:" + std::string(106, '-'), "1:4:2", "1:4:G2-1"}));
}

TEST_F(DeclarationLayoutTest, AGoodsNameLongerThanThePageGoesOnBeforeTheNextItem) {
  // 100 + 20 + 1 mm: four lines a page.
  DeclarationForm("F", 20);
  Item("1", 2);
  Item("2", 7);
  Item("3", 1);
  auto composer = NewComposer({"DECL"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(
      BodyLines(*composer),
      (std::vector<std::string>{"1:1:1", "1:1:G1-1", "1:2:G1-2", "1:3:2", "1:3:G2-1", "1:4:G2-2", "2:1:G2-3",
                                "2:2:G2-4", "2:3:G2-5", "2:4:G2-6", "3:1:G2-7", "3:2:3", "3:2:G3-1"}));
}

TEST_F(DeclarationLayoutTest, TheTotalLineStandsAt32MillimetresBeforeItsBlock) {
  DeclarationForm("F", 100);
  // Field 12 prints the third value of a goods row. Its HField number puts it among the columns of
  // the total block, and that block is what the title line precedes.
  AddField(
      1, 12,
      {{"HPos", Variant(80.0)}, {"VLine", Variant(std::int64_t{1})}, {"HField", Variant(std::int64_t{1})}});
  // Without a sum-and-note entry the title takes the body's font.
  Query update(master);
  // The font is set on the body entry itself, so the title's font name can be told from the
  // default the composer would otherwise use.
  update.SetSQL(
      "UPDATE `CB23` SET `FontName` = 'BodyFont', `FontSize` = 9 WHERE `FormNo` = 1 AND `EntryNo` = 1");
  update.ExecSQL();
  AddItem(work, {"1", "ONE", "10"});
  AddItem(work, {"T", "", "10"});
  auto composer = NewComposer({"DECL"});
  ASSERT_TRUE(composer->ComposePages());
  composer->Pages().Close();
  Table table("PrevTempView", composer->PageFolder());
  table.Open();
  // The checks sit inside the loop and would pass unnoticed if no title row were printed, so the
  // flag makes a missing title a failure.
  bool found = false;
  for (table.First(); !table.Eof(); table.Next()) {
    if (table.FieldByName("Data").AsString().rfind("Total :", 0) != 0) continue;
    found = true;
    // The title is padded to 24 characters, seven of text and 17 blanks, and 58 dashes follow it.
    // It stands at 32 mm although the field's own column begins at 80 mm.
    EXPECT_EQ(table.FieldByName("Data").AsString(), "Total :" + std::string(17, ' ') + std::string(58, '-'));
    EXPECT_EQ(table.FieldByName("HPos").AsInteger(), MMToPixels(32));
    EXPECT_EQ(table.FieldByName("FontName").AsString(), "BodyFont");
  }
  EXPECT_TRUE(found);
}

TEST_F(DeclarationLayoutTest, TheClosingVRuleOfATotalColumnPrintsInTheFormsFont) {
  DeclarationForm("F", 100, {{"PrintV", Variant(true)}});
  // The field has a font and size that differ from the form's, so the two kinds of row can be told
  // apart: the amount has to follow the field, and the closing rule the form.
  AddField(1, 12,
           {{"HPos", Variant(80.0)},
            {"VLine", Variant(std::int64_t{1})},
            {"HField", Variant(std::int64_t{1})},
            {"FontName", Variant("標楷體"_b5)},
            {"FontSize", Variant(std::int64_t{14})}});
  AddItem(work, {"1", "ONE", "10"});
  AddItem(work, {"T", "", "1,000"});
  auto composer = NewComposer({"DECL"});
  ASSERT_TRUE(composer->ComposePages());
  composer->Pages().Close();
  Table table("PrevTempView", composer->PageFolder());
  table.Open();
  // The rule takes the field definition's length, ten.
  std::map<std::string, std::string> fonts;  // text to font name and size
  for (table.First(); !table.Eof(); table.Next()) {
    const std::string data = Trim(table.FieldByName("Data").AsString());
    // The item's own amount, 10, is passed over. The text is the key, so the comparison below also
    // fixes the length of the rule: a run of nine or eleven letters would be a different key and
    // fail.
    if (data == "1,000" || data.rfind("vv", 0) == 0)
      fonts[data] = table.FieldByName("FontName").AsString() + ":" + table.FieldByName("FontSize").AsString();
  }
  const std::map<std::string, std::string> expected{{"1,000", "標楷體:14"_b5},
                                                    {"vvvvvvvvvv", "細明體:11"_b5}};
  EXPECT_EQ(fonts, expected);
}

TEST_F(DeclarationLayoutTest, BodiesTooShortForALineStillComeToAnEnd) {
  struct Case {
    const char* Mode;
    double Height;
  };
  // Each of these heights is less than the 5 mm one line needs. A composer that turned the page
  // until a line fitted would not come to an end, so each mode has to place its rows regardless.
  for (const Case& c : {Case{"3", 1}, Case{"F", 0.5}, Case{"2", 0.5}}) {
    DeclarationForm(c.Mode, c.Height);
    AddEntry(1, 2, {{"Attribute", Variant(std::string("H"))}});
    Item("1", 3);
    AddItem(work, {"B", "HEADING"});
    Item("2", 1);
    auto composer = NewComposer({"DECL"});
    ASSERT_TRUE(composer->ComposePages()) << c.Mode;
    // Item 1 has three rows, the heading one and item 2 one. At one row a page that is five pages,
    // and the bound allows one more.
    EXPECT_LE(composer->PageCount(), 6) << c.Mode;
    // The seven texts are the two item numbers, the four goods names and the heading, so nothing
    // is dropped in order to finish.
    EXPECT_EQ(BodyLines(*composer).size(), 7u) << c.Mode;
    composer.reset();
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
    FindDatabase(master)->EmptyTable("CB24");
    FindDatabase(work)->EmptyTable("Item");
  }
}

// The multi-line body: the item number on line 1, the goods name from line
// 1 down the rows, the amount on line 3.
TEST_F(DeclarationLayoutTest, MultiLineItemsPutEachFieldOnItsLine) {
  DeclarationForm("2", 100);
  AddField(1, 12, {{"HPos", Variant(80.0)}, {"VLine", Variant(std::int64_t{3})}});
  AddItem(work, {"1", "ONE-A", "10"});
  AddItem(work, {"", "ONE-B"});
  AddItem(work, {"", "ONE-C"});
  AddItem(work, {"2", "TWO", "20"});
  auto composer = NewComposer({"DECL"});
  ASSERT_TRUE(composer->ComposePages());
  // Item 2 starts one line below item 1's lowest line (its amount on line 3).
  EXPECT_EQ(BodyLines(*composer), (std::vector<std::string>{"1:1:1", "1:1:ONE-A", "1:2:ONE-B", "1:3:ONE-C",
                                                            "1:3:10", "1:4:2", "1:4:TWO", "1:6:20"}));
}

TEST_F(DeclarationLayoutTest, AMultiLineItemSplitByThePageLeavesOutItsPrintedLines) {
  // 100 + 9 + 1 mm: two lines a page.
  DeclarationForm("2", 9);
  // Rows 1 and 2 fill page 1. Page 2 has to resume at row 3 from its top line, without the item
  // number and without the two rows already printed.
  Item("1", 4);
  auto composer = NewComposer({"DECL"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(BodyLines(*composer),
            (std::vector<std::string>{"1:1:1", "1:1:G1-1", "1:2:G1-2", "2:1:G1-3", "2:2:G1-4"}));
  EXPECT_EQ(composer->PageCount(), 2);
}

TEST_F(DeclarationLayoutTest, TotalRowsCutByThePageEachPrintOnce) {
  // No column numbers: the total rows print one line each; the item's
  // amount on its line 4. Five lines a page: the first total row takes the
  // last line of page 1.
  DeclarationForm("2", 24);
  AddField(1, 12, {{"HPos", Variant(80.0)}, {"VLine", Variant(std::int64_t{4})}});
  AddItem(work, {"1", "ONE", "10"});
  AddItem(work, {"T", "TOTAL-A", "11"});
  AddItem(work, {"T", "TOTAL-B", "12"});
  AddItem(work, {"T", "TOTAL-C", "13"});
  AddItem(work, {"T", "TOTAL-D", "14"});
  auto composer = NewComposer({"DECL"});
  ASSERT_TRUE(composer->ComposePages());
  composer->Pages().Close();
  std::vector<std::string> texts;
  Table table("PrevTempView", composer->PageFolder());
  table.Open();
  for (table.First(); !table.Eof(); table.Next()) {
    if (table.FieldByName("CombineID").AsString().rfind("I", 0) != 0) continue;
    texts.push_back(table.FieldByName("PageNo").AsString() + ":" + table.FieldByName("VPos").AsString() +
                    ":" + Trim(table.FieldByName("Data").AsString()));
  }
  // 100 mm is 378 pixels, a line 19 more.
  EXPECT_EQ(texts, (std::vector<std::string>{"1:378:1", "1:378:ONE", "1:435:10", "1:454:TOTAL-A", "1:454:11",
                                             "2:378:TOTAL-B", "2:378:12", "2:397:TOTAL-C", "2:397:13",
                                             "2:416:TOTAL-D", "2:416:14"}));
}

TEST_F(DeclarationLayoutTest, AMultiLineTotalRowPrintedLineByLineKeepsItsFixedText) {
  DeclarationForm("2", 100);
  // A field with attribute "F" prints its FieldName as it stands, so TXT appears without any goods
  // column holding it.
  AddField(1, 20,
           {{"HPos", Variant(60.0)},
            {"VLine", Variant(std::int64_t{1})},
            {"Attribute", Variant(std::string("F"))},
            {"FieldName", Variant(std::string("TXT"))},
            {"Condition", Variant(std::string("1"))}});
  AddItem(work, {"1", "ONE", "10"});
  AddItem(work, {"T", "TOTAL", "11"});
  auto composer = NewComposer({"DECL"});
  ASSERT_TRUE(composer->ComposePages());
  const std::vector<std::string> lines = BodyLines(*composer);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "1:1:TXT"), 1) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.ends_with(":TXT"); }),
            2)
      << ::testing::PrintToString(lines);
}

TEST_F(DeclarationLayoutTest, SubtotalBlocksArePaddedAndClosedByTheirRule) {
  AddForm(1, "DECL",
          {{"LineHeight", Variant(5.0)},
           {"BodyHeight", Variant(100.0)},
           {"BodyPrintMode", Variant(std::string("2"))},
           {"PrintTotal", Variant(true)}});
  AddEntry(1, 1,
           {{"Attribute", Variant(std::string("B"))},
            {"Type", Variant(std::string("I"))},
            {"VPos", Variant(100.0)}});
  // The form is built by hand because the subtotal block needs HField column numbers on the item
  // number and goods name, which DeclarationForm does not set.
  AddField(
      1, 1,
      {{"HPos", Variant(10.0)}, {"VLine", Variant(std::int64_t{1})}, {"HField", Variant(std::int64_t{1})}});
  AddField(
      1, 2,
      {{"HPos", Variant(30.0)}, {"VLine", Variant(std::int64_t{1})}, {"HField", Variant(std::int64_t{2})}});
  AddField(
      1, 12,
      {{"HPos", Variant(80.0)}, {"VLine", Variant(std::int64_t{1})}, {"HField", Variant(std::int64_t{3})}});
  AddItem(work, {"1", "ONE", "10"});
  AddItem(work, {"S", "SUB", "10"});
  // The second subtotal row has an amount but no name, which makes the amount column one line
  // longer than the name column. The rules are as long as the texts they enclose: three dashes for
  // SUB, two for 10 and 20.
  AddItem(work, {"S", "", "20"});
  auto composer = NewComposer({"DECL"});
  ASSERT_TRUE(composer->ComposePages());
  // The name's column (rule and SUB) is padded with a blank line to the
  // amount's three (rule, 10, 20); both close with their rule.
  EXPECT_EQ(BodyLines(*composer),
            (std::vector<std::string>{"1:1:1", "1:1:ONE", "1:1:10", "1:2:---", "1:2:--", "1:3:SUB", "1:3:10",
                                      "1:4:20", "1:5:---", "1:5:--"}));
}

// A ditto mark stands only for an item whose rows all repeat the item
// before it, and its continuation rows are then left blank, in the
// multi-line and in the declaration bodies alike.
TEST_F(DeclarationLayoutTest, DittoMarksCompareEveryRowOfAnItem) {
  const std::map<std::string, std::vector<std::string>> expected{
      {"2",
       {"1:1:1", "1:1:COTTON", "1:2:SHIRT", "1:3:2", "1:3:COTTON", "1:4:PANTS", "1:5:3", "1:5:\"", "1:6:4",
        "1:6:COTTON"}},
      {"F",
       {"1:1:1", "1:1:COTTON", "1:2:SHIRT", "1:3:2", "1:3:COTTON", "1:4:PANTS", "1:5:3", "1:5:\"", "1:7:4",
        "1:7:COTTON"}}};
  for (const auto& [mode, lines] : expected) {
    DeclarationForm(mode, 100);
    // The fields DeclarationForm has just added are dropped, because the goods name is needed here
    // with attribute "S" and no print width. Adding it on top would leave two definitions of field
    // 2.
    FindDatabase(master)->EmptyTable("CB24");
    AddField(1, 1, {{"HPos", Variant(10.0)}, {"VLine", Variant(std::int64_t{1})}});
    AddField(1, 2,
             {{"HPos", Variant(30.0)},
              {"VLine", Variant(std::int64_t{1})},
              {"PrintLines", Variant(true)},
              {"Attribute", Variant(std::string("S"))},
              {"PrintWidth", Variant(0.0)}});
    for (const std::vector<std::string>& row : std::vector<std::vector<std::string>>{{"1", "COTTON"},
                                                                                     {"", "SHIRT"},
                                                                                     {"2", "COTTON"},
                                                                                     {"", "PANTS"},
                                                                                     {"3", "COTTON"},
                                                                                     {"", "PANTS"},
                                                                                     {"4", "COTTON"}})
      AddItem(work, row);
    auto composer = NewComposer({"DECL"});
    ASSERT_TRUE(composer->ComposePages()) << mode;
    EXPECT_EQ(BodyLines(*composer), lines) << mode;
    composer.reset();
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
    FindDatabase(master)->EmptyTable("CB24");
    FindDatabase(work)->EmptyTable("Item");
  }
}

TEST_F(DeclarationLayoutTest, PageCountsComposeDeclarationForms) {
  // ComputeTotalPages is given no composer. It gets one through the installed factory, so the
  // installation has to come before the call.
  InstallFormPageComposer(nullptr, nullptr);
  Global.Roles.AF[0] = 1;
  // One four-line cell a page: each three-line item takes a page.
  DeclarationForm("3", 20);
  Item("1", 3);
  Item("2", 3);
  std::string pages;
  ComputeTotalPages("A", work, Folder() + "A.DBD", 1, pages);
  // The factory is global, so it is taken out again before the result is checked and does not
  // reach later tests.
  InstallPageComposerFactory(nullptr);
  EXPECT_EQ(pages, "2");
}

TEST_F(DeclarationLayoutTest, EveryBodyModeComposesItsItems) {
  Global.Roles.IV[15] = "F12";  // the body numbers of vehicle certificates
  for (const char* mode :
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", "H"}) {
    DeclarationForm(mode, 100);
    // The first row of item 1 does not contain CAR; its continuation row and item 2 do. The third
    // value goes to column F12, which the role above names.
    AddItem(work, {"1", "MORE"});
    AddItem(work, {"", "CAR ABC1", "ABC1"});
    AddItem(work, {"2", "CAR XYZ2", "XYZ2"});
    auto composer = NewComposer({"DECL"});
    ASSERT_TRUE(composer->ComposePages()) << mode;
    EXPECT_GE(composer->PageCount(), 1) << mode;
    EXPECT_LE(composer->PageCount(), 2) << mode;
    const std::vector<std::string> lines = BodyLines(*composer);
    // The layouts differ too much between modes for one list of lines, so it is enough that a
    // goods name containing CAR is printed somewhere in the body.
    const bool named = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("CAR") != std::string::npos;
    });
    EXPECT_TRUE(named) << mode;
    composer.reset();
    FindDatabase(master)->EmptyTable("CB20");
    FindDatabase(master)->EmptyTable("CB23");
    FindDatabase(master)->EmptyTable("CB24");
    FindDatabase(work)->EmptyTable("Item");
  }
}

TEST_F(DeclarationLayoutTest, JoinedGoodsNameLinesPrintUnderTheGoodsName) {
  Global.Roles.IV[91] = "F12";  // the brand
  DeclarationForm("3", 100, {{"AddBrand", Variant(std::int64_t{1})}});
  AddItem(work, {"1", "BOLTS", "ACME"});
  AddItem(work, {"2", "NUTS"});
  auto composer = NewComposer({"DECL"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(BodyLines(*composer),
            (std::vector<std::string>{"1:1:1", "1:1:BOLTS", "1:2:ACME", "1:5:2", "1:5:NUTS"}));
  // The data file itself keeps its rows.
  Table item("Item", work);
  item.Open();
  // The printed brand line is an extra row for printing. Two records here show that it was not
  // added to the Item table the user's data lives in.
  EXPECT_EQ(item.RecordCount(), 2);
}

}  // namespace
}  // namespace vyr
