// The plain form preview's pagination over the starter import declaration:
// body rows per page, the overflow below the body, two-column bodies,
// ditto marks, footers by the form's tailer type and break marks.
#include "print/preview/FormPreviewPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/db/TableCopies.h"
#include "common/files/FileHelpers.h"
#include "editors/StarterWork.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

TEST(FormPreviewRulesTest, BreakMarksDecideTheLinesOfAPage) {
  struct Case {
    std::vector<int> Marks;
    int Next, Fit, Total;
    bool AtTop;
    int Expected;
  };
  const Case cases[] = {
      {{}, 0, 10, 6, false, 6},     // no marks, everything fits
      {{}, 0, 4, 6, false, 0},      // no marks, too long: moves whole
      {{}, 0, 4, 6, true, 4},       // ... unless at the body top
      {{3, 6}, 0, 6, 9, false, 6},  // a mark right at the end of what fits
      {{3, 6}, 0, 5, 9, false, 3},  // back to the mark before
      {{7}, 0, 5, 9, false, 0},     // the first mark beyond: nothing
      {{7}, 0, 5, 9, true, 5},      // ... but at the top as many as fit
      {{2, 4}, 0, 6, 9, false, 4},  // no mark beyond, too long: up to the last mark
      {{2, 4}, 4, 6, 9, false, 5},  // the rest fits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinesAtBreakMarks(c.Marks, c.Next, c.Fit, c.Total, c.AtTop), c.Expected)
        << "next " << c.Next << " fit " << c.Fit << " total " << c.Total;
  }
  EXPECT_TRUE(RowPrintsBelowBody(2, 2));
  EXPECT_FALSE(RowPrintsBelowBody(2, 3));
  EXPECT_FALSE(RowPrintsBelowBody(0, 1));
  // Nine rows with room for five or more a column: six and three.
  EXPECT_EQ(FirstColumnRows(9, 5, 0), 6);
  EXPECT_EQ(FirstColumnRows(9, 7, 0), 6);
  // Too many rows to balance: the column takes what it holds.
  EXPECT_EQ(FirstColumnRows(30, 5, 0), 5);
}

TEST(FormPreviewRulesTest, ColumnsBalanceAtTheirBreakMarks) {
  const std::vector<int> marks{2, 4, 6, 8};
  struct Case {
    std::vector<int> Marks;
    int Rows, AddBodyLineNo, Height;
  };
  const Case cases[] = {
      {marks, 10, 0, 7},  // lowered until the second column holds half the first
      {marks, 3, 0, 3},   // too little room, nothing to extend by
      {marks, 3, 3, 6},   // extended, and then everything fits
      {marks, 3, 1, 3},   // extended in vain: the rows available
      {{}, 10, 0, 10},    // no marks: the rows available
  };
  for (const Case& c : cases)
    EXPECT_EQ(BalancedColumnHeight(c.Marks, 0, 10, c.Rows, 2, c.AddBodyLineNo), c.Height) << c.Rows;
  EXPECT_EQ(ColumnLines(marks, 0, 10, 7, 2, false), (std::vector<int>{6, 4}));
  // A column ends at a mark; what does not fit waits.
  EXPECT_EQ(ColumnLines(marks, 0, 10, 3, 2, false), (std::vector<int>{2, 2}));
}

TEST(FormPreviewRulesTest, ValuesPrintByTheirFieldDefinition) {
  FieldDefinition def;
  def.FieldLength = 12;
  def.Decimal = 4;
  def.Attribute = "R";
  struct Case {
    std::string Value;
    int PrintDec;
    std::string Expected;
  };
  const Case cases[] = {
      {"12.5000", 2, "  12.50"},       {"12.5000", 0, "   12.5"},    {"12.0000", 0, "     12"},
      {"12.5000PCS", 2, "  12.50PCS"}, {"#12.5000", -1, " 12.5000"}, {"\"", 2, "     \""},
      {"------", 0, "------"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPreviewValue(&def, c.PrintDec, c.Value), c.Expected) << c.Value;
  EXPECT_EQ(FormatPreviewValue(nullptr, 0, "12.5000"), "12.5000");
}

TEST(FormPreviewRulesTest, UnitsAndSignsTakeTheirColumns) {
  FieldDefinition before;  // "US$" before a number of up to six characters
  before.FieldLength = 10;
  before.Attribute = "R";
  before.Decimal = 2;
  before.UnitPosition = "L";
  before.DefaultUnit = "US$";
  before.MaxLength = 6;
  FieldDefinition after = before;  // "PCS" stored behind the number
  after.UnitPosition = "R";
  after.DefaultUnit.clear();
  after.UnitLength = 3;
  struct Case {
    const FieldDefinition* Def;
    std::string Attribute, Value;
    bool FontDiffers;
    std::string Text, ShiftLeft;
  };
  const Case cases[] = {
      {&before, "", "    100.00", false, "    US$100.00", "US$"},
      {&before, "", "      9.50", false, "    US$  9.50", "US$"},  // units line up over the widest
      {&before, "", "     -5.00", false, "      -  5.00", "US$"},  // the sign stands where the unit would
      {&before, "U", "    100.00", false, "    100.00US$", "US$"},
      {&before, "", "      0.00", false, "      0.00", ""},  // no positive number: no unit
      {&before, "", "      0.00", true, "0.00", "US$"},      // ... but another font still makes room
      {&after, "U", "   5.00PCS", false, "PCS   5.00", ""},
      {&after, "", "   5.00PCS", false, "   5.00PCS", ""},
  };
  for (const Case& c : cases) {
    BodyFieldParam field;
    field.Attribute = c.Attribute;
    const PreviewValuePlacement placed = PlacePreviewValue(c.Def, field, c.FontDiffers, c.Value);
    EXPECT_EQ(placed.Text, c.Text) << "[" << c.Value << "] " << c.Attribute;
    EXPECT_EQ(placed.ShiftLeft, c.ShiftLeft) << "[" << c.Value << "] " << c.Attribute;
  }

  // Another font: the number ends where the field's run of zeros would.
  BodyFieldParam plain;
  const PreviewValuePlacement other = PlacePreviewValue(&after, plain, true, "   5.00PCS");
  EXPECT_TRUE(other.AlignEnd);
  EXPECT_EQ(other.EndZeros, "0000000");
  EXPECT_EQ(other.EndAgainst, "5.00");

  // "L" moves a column left by the room its widest value leaves.
  BodyFieldParam leftAdjusted;
  leftAdjusted.Adjust = "L";
  FieldDefinition text;
  text.FieldLength = 10;
  text.MaxLength = 4;
  EXPECT_EQ(PlacePreviewValue(&text, leftAdjusted, false, "ABCD").ShiftLeft, "HHHHHH");

  // A summed column's rule starts where its widest value does.
  FieldDefinition summed = text;
  summed.Summed = true;
  EXPECT_EQ(FormatPreviewValue(&summed, -1, "----------"), "      ----");
}

TEST(FormPreviewRulesTest, MeasuringFindsTheWidestValueAndTheRoomForItsUnit) {
  std::vector<FieldDefinition> defs(2);
  defs[0].FieldLength = 10;
  defs[0].UnitPosition = "L";
  defs[0].DefaultUnit = "US$";
  defs[1].FieldLength = 4;
  defs[1].UnitPosition = "L";
  defs[1].DefaultUnit = "US$";
  MeasureUnitFields(defs, {{"    100.00", "  12"},
                           {"-12345.678", "1234"},  // the sign does not count
                           {"----------", "----"},  // nor rules over the whole field
                           {"", ""}});              // nor empty values
  EXPECT_EQ(defs[0].MaxLength, 9);
  EXPECT_EQ(defs[0].UnitLength, 9);  // 6 + 3 fit in 10; 9 + 3 do not
  EXPECT_EQ(defs[1].MaxLength, 4);
  EXPECT_EQ(defs[1].UnitLength, 0);  // no value leaves room for the unit
}

TEST(FormPreviewRulesTest, MarkedValuesFollowTheirFieldsPrintState) {
  struct Case {
    const char* Part;
    bool On;
    const char* Value;
    bool Marked, Total;
    const char* Expected;
    bool OnAfter;
  };
  const Case cases[] = {
      {"T", false, "  12", false, false, "  12", true},    // toggles on
      {"T", true, "  12", false, false, "", false},        // toggles off
      {"T", true, "@ 12", false, false, "  12", true},     // "@" switches on, blanked
      {"T", true, "  12", true, false, "  12", true},      // a marked row switches on
      {"&", false, "  12", false, false, " @12", true},    // the blank before the value
      {"&", false, "  #12", false, false, "  @12", true},  // ... or its "#"
      {"&", false, "  12", false, true, "  12", true},     // no sign on a total row
      {"Q", false, "  12", false, true, "", false},        // "Q" skips total rows
      {"@", false, "  12", false, false, " @12", true},
      {"S", false, "  12", false, false, "", true},  // prints once on
      {"S", true, "  12", false, false, "  12", true},
      {"S", true, "@x", false, false, "NEXT", false},    // the next row's value
      {"S", true, "", false, false, "", true},           // empty changes nothing
      {"", false, "  12", false, false, "  12", false},  // other fields as they are
  };
  for (const Case& c : cases) {
    bool on = c.On;
    EXPECT_EQ(MarkedBodyValue(c.Part, on, c.Value, c.Marked, c.Total, "NEXT"), c.Expected)
        << c.Part << " [" << c.Value << "]";
    EXPECT_EQ(on, c.OnAfter) << c.Part << " [" << c.Value << "]";
  }
}

TEST(FormPreviewRulesTest, AHeadingTakesTheValuesOfItsFirstItem) {
  // Columns: item number, description, quantity. A marker that is no
  // number, met while a heading waits for its item, is cleared.
  std::vector<std::string> marks{"B", "X", "1", "", "B", "2", "T", "B", "3"};
  std::vector<std::vector<std::string>> values{{"", "FRUIT", ""},   {"", "", ""},     {"1", "APPLE", "5"},
                                               {"", "RED", ""},     {"", "NUTS", ""}, {"2", "PECAN", "7"},
                                               {"", "TOTAL", "12"}, {"", "LATE", ""}, {"3", "FIG", "1"}};
  ReorderHeadingRows(marks, values, 1);
  EXPECT_EQ(marks, (std::vector<std::string>{"1", "", "", "", "2", "", "T", "B", "3"}));
  EXPECT_EQ(values[0], (std::vector<std::string>{"1", "FRUIT", "5"}));
  EXPECT_EQ(values[2], (std::vector<std::string>{"", "APPLE", ""}));
  EXPECT_EQ(values[4], (std::vector<std::string>{"2", "NUTS", "7"}));
  // Nothing moves after the first total row.
  EXPECT_EQ(values[7], (std::vector<std::string>{"", "LATE", ""}));
}

class FormPreviewPagesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    Global.WorkPreviewPath = Folder() + "preview/";
  }

  void SetForm(const std::string& assignments) {
    Query update(Global.WorkMainPath);
    update.SetSQL("UPDATE `CB20` SET " + assignments + " WHERE `FormNo` = 16000");
    update.ExecSQL();
  }

  // The item numbers on page n, with whether each stood in the right column.
  std::vector<std::pair<std::string, bool>> ItemNumbers(FormPreviewPages& pages, int page) {
    std::vector<std::pair<std::string, bool>> numbers;
    for (const PreviewLine& line : pages.Draw(page).Lines) {
      if (std::abs(line.X - 12) < 0.01 || std::abs(line.X - (12 + 105 - 1)) < 0.01) {
        if (!line.Text.empty() && line.Text.find_first_not_of("0123456789 ") == std::string::npos)
          numbers.emplace_back(Trim(line.Text), line.X > 50);
      }
    }
    return numbers;
  }

  std::string Form() const { return "進口報單"_b5; }

  void SetNextForm(const std::string& name) {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    ASSERT_TRUE(forms.Locate("FormNo", {Variant(16000)}));
    forms.Edit();
    forms.FieldByName("NextFormName").SetAsString(name);
    forms.Post();
  }
};

bool AllOfV(const std::string& text) {
  return !text.empty() && text.find_first_not_of('v') == std::string::npos;
}

void AddNumberedItems(int count, const char* description) {
  std::vector<std::string> numbers;
  for (int i = 1; i <= count; ++i) numbers.push_back(std::to_string(i));
  Table item("Item", Global.WorkDataPath);
  item.Open();
  for (const std::string& number : numbers) {
    item.Append();
    item.FieldByName(Global.Roles.BodyField("IV00")).SetAsString(number);
    item.FieldByName("F4").SetAsString(description);
    item.Post();
  }
}

// Body rows by their own marker ("" continues the item above) and description.
void AddBodyRows(const std::vector<std::pair<std::string, std::string>>& rows) {
  Table item("Item", Global.WorkDataPath);
  item.Open();
  for (const auto& [mark, description] : rows) {
    item.Append();
    item.FieldByName(Global.Roles.BodyField("IV00")).SetAsString(mark);
    item.FieldByName("F4").SetAsString(description);
    item.Post();
  }
}

void SetDescriptionLine(int line) {
  Query update(Global.WorkMainPath);
  update.SetSQL("UPDATE `CB24` SET `VLine` = " + std::to_string(line) +
                " WHERE `FormNo` = 16000 AND `FieldNo` = 4");
  update.ExecSQL();
}

// The lines of a page at the description's place, top down.
std::vector<std::pair<double, std::string>> Descriptions(FormPreviewPages& pages, int page) {
  std::vector<std::pair<double, std::string>> lines;
  for (const PreviewLine& line : pages.Draw(page).Lines) {
    if (std::abs(line.X - 22) < 0.01 && line.Y >= 82) lines.emplace_back(line.Y, Trim(line.Text));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_F(FormPreviewPagesTest, RowsFillTheBodyAndTheOverflowRuleKeepsTheLastOnes) {
  // Room for five rows of the default line.
  SetForm("`BodyHeight` = 22, `AddItemLineNo` = 2");
  AddNumberedItems(7, "APPLE");
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  // Two rows left when the body is full: they print below it.
  EXPECT_EQ(pages.PageCount(), 1);
  EXPECT_EQ(ItemNumbers(pages, 1).size(), 7u);

  AddNumberedItems(1, "APPLE");
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  // Three left: the page ends after five.
  ASSERT_EQ(pages.PageCount(), 2);
  EXPECT_EQ(ItemNumbers(pages, 1).size(), 5u);
  EXPECT_EQ(ItemNumbers(pages, 2).size(), 3u);
}

TEST_F(FormPreviewPagesTest, TwoColumnsBalanceNineRowsAsSixAndThree) {
  SetForm("`BodyHeight` = 31, `BodyPrintMode` = '6'");
  AddNumberedItems(9, "PEAR");
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  ASSERT_EQ(pages.PageCount(), 1);
  const auto numbers = ItemNumbers(pages, 1);
  ASSERT_EQ(numbers.size(), 9u);
  int right = 0;
  for (const auto& [number, inRight] : numbers) right += inRight;
  EXPECT_EQ(right, 3);
}

TEST_F(FormPreviewPagesTest, RepeatedValuesPrintADittoButNeverFirstOnAPage) {
  SetForm("`BodyHeight` = 22");
  Query update(Global.WorkMainPath);
  update.SetSQL("UPDATE `CB24` SET `Attribute` = 'S' WHERE `FormNo` = 16000 AND `FieldNo` = 4");
  update.ExecSQL();
  AddNumberedItems(7, "APPLE");
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  ASSERT_EQ(pages.PageCount(), 2);
  auto descriptions = [&](int page) {
    std::vector<std::string> texts;
    for (const PreviewLine& line : pages.Draw(page).Lines) {
      if (std::abs(line.X - 22) < 0.01 && line.Y >= 82) texts.push_back(Trim(line.Text));
    }
    return texts;
  };
  EXPECT_EQ(descriptions(1), (std::vector<std::string>{"APPLE", "\"", "\"", "\"", "\""}));
  EXPECT_EQ(descriptions(2), (std::vector<std::string>{"APPLE", "\""}));
}

TEST_F(FormPreviewPagesTest, FootersFollowTheTailerType) {
  SetForm("`BodyHeight` = 22");
  AddNumberedItems(12, "FIG");  // three pages
  struct Case {
    const char* Tailer;
    std::vector<bool> Footers;
  };
  const Case cases[] = {{"F", {true, false, false}}, {"L", {false, false, true}}, {"E", {true, true, true}}};
  for (const Case& c : cases) {
    SetForm(std::string("`TailerType` = '") + c.Tailer + "'");
    FormPreviewPages pages;
    ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
    ASSERT_EQ(pages.PageCount(), 3) << c.Tailer;
    for (int page = 1; page <= 3; ++page)
      EXPECT_EQ(pages.FooterOn(page), c.Footers[page - 1]) << c.Tailer << " page " << page;
  }
  // A single page prints its footer whatever the kind.
  Query clear(Global.WorkDataPath);
  clear.SetSQL("DELETE FROM `Item`");
  clear.ExecSQL();
  SetForm("`TailerType` = 'F', `TitleType` = ''");
  FormPreviewPages single;
  ASSERT_TRUE(single.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  EXPECT_EQ(single.PageCount(), 1);
  EXPECT_TRUE(single.FooterOn(1));
}

// An entry after the body whose first break mark lies beyond the lines
// that fit moves whole to the next page, where it starts at the body top.
TEST_F(FormPreviewPagesTest, AnEntryAfterTheBodyBreaksOnlyAtItsMarks) {
  SetForm("`BodyHeight` = 26");
  Query update(Global.WorkMainPath);
  update.SetSQL(
      "UPDATE `CB23` SET `Attribute` = 'D', `VDepend` = 1, `PrintHeight` = 0 WHERE `FormNo` = 16000 AND "
      "`EntryNo` = 16050");
  update.ExecSQL();
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 16050, "L1\r\nL2\r\nL3\r\n~L4\r\nL5\r\nL6"));
  AddNumberedItems(3, "KIWI");
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  ASSERT_EQ(pages.PageCount(), 2);
  auto entryLines = [&](int page) {
    std::vector<std::string> lines;
    for (const PreviewLine& line : pages.Draw(page).Lines) {
      if (line.Text.size() == 2 && line.Text[0] == 'L') lines.push_back(line.Text);
    }
    return lines;
  };
  EXPECT_TRUE(entryLines(1).empty());
  EXPECT_EQ(entryLines(2), (std::vector<std::string>{"L1", "L2", "L3", "L4", "L5", "L6"}));
}

TEST_F(FormPreviewPagesTest, ItemBlocksTakeFourLinesAndTotalsGatherBelow) {
  // Room for two blocks of four lines a page.
  SetForm("`BodyHeight` = 40, `BodyPrintMode` = '3', `PrintTotal` = 1");
  SetDescriptionLine(2);
  AddBodyRows({{"1", "APPLE"}, {"", "RED"}, {"S", "SUB"}, {"2", "PEAR"}, {"3", "FIG"}, {"T", "99"}});
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  ASSERT_EQ(pages.PageCount(), 2);
  EXPECT_EQ(ItemNumbers(pages, 1).size(), 2u);
  const auto first = Descriptions(pages, 1);
  // The description on each block's second line, the continuation on the
  // item's third; the subtotal row is not printed.
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].second, "APPLE");
  EXPECT_EQ(first[1].second, "RED");
  EXPECT_NEAR(first[1].first - first[0].first, kPreviewLineMM, 0.01);
  EXPECT_EQ(first[2].second, "PEAR");
  EXPECT_NEAR(first[2].first - first[0].first, 4 * kPreviewLineMM, 0.01);
  bool total = false, underline = false;
  for (const PreviewLine& line : pages.Draw(2).Lines) {
    total = total || line.Text.rfind("Total :", 0) == 0;
    underline = underline || (std::abs(line.X - 22) < 0.01 && AllOfV(Trim(line.Text)));
  }
  EXPECT_TRUE(total);
  EXPECT_TRUE(underline);
  EXPECT_FALSE(pages.Draw(2).Lines.empty());
}

TEST_F(FormPreviewPagesTest, ATotalBlockAfterAContinuationStartsOnTheNextBlock) {
  SetForm("`BodyPrintMode` = '3', `PrintTotal` = 1");
  SetDescriptionLine(2);
  AddBodyRows({{"1", "FIG"}, {"", "GREEN"}, {"T", "99"}});
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  const auto descriptions = Descriptions(pages, 1);
  ASSERT_FALSE(descriptions.empty());
  ASSERT_EQ(descriptions[0].second, "FIG");
  double totalY = -1;
  for (const PreviewLine& line : pages.Draw(1).Lines) {
    if (line.Text.rfind("Total :", 0) == 0) totalY = line.Y;
  }
  // FIG on the block's second line, GREEN on its third, the total on the
  // first line of the next block.
  EXPECT_NEAR(totalY - descriptions[0].first, 3 * kPreviewLineMM, 0.01);
}

TEST_F(FormPreviewPagesTest, HeadingsTakeTheirItemsValuesFromATemporaryCopy) {
  SetForm("`BodyPrintMode` = '7'");
  AddBodyRows({{"B", "FRUIT"}, {"1", "APPLE"}});
  const std::string copy = "PrevFrmTempDB";
  {
    FormPreviewPages pages;
    ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
    EXPECT_TRUE(Table(copy, Global.WorkDataPath).Exists());
    const auto descriptions = Descriptions(pages, 1);
    ASSERT_EQ(descriptions.size(), 2u);
    EXPECT_EQ(descriptions[0].second, "FRUIT");
    double numberY = 0;
    for (const PreviewLine& line : pages.Draw(1).Lines) {
      if (std::abs(line.X - 12) < 0.01 && Trim(line.Text) == "1") numberY = line.Y;
    }
    // The item's number stands on the heading's line.
    EXPECT_NEAR(numberY, descriptions[0].first, 0.01);
  }
  EXPECT_FALSE(Table(copy, Global.WorkDataPath).Exists());
}

// A list form takes its item number and description from the list's own
// columns: its heading keeps its description when the item's values move up.
TEST_F(FormPreviewPagesTest, AListFormsHeadingKeepsTheListsDescription) {
  SetForm("`BodyPrintMode` = '7', `FormType` = 'S'");
  AddBodyRows({{"B", "FRUIT"}, {"1", "APPLE"}});
  ASSERT_TRUE(CopyParadoxTable(AddPathBackslash(Global.WorkDataPath) + "Item.DB",
                               AddPathBackslash(Global.WorkDataPath) + "Statis.DB"));
  *Global.Roles.TextRole("ST20") = Global.Roles.BodyField("IV00");
  *Global.Roles.TextRole("ST21") = "F4";
  *Global.Roles.TextRole("IV03") = "F99";  // the invoice's description lies elsewhere
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  const auto descriptions = Descriptions(pages, 1);
  ASSERT_EQ(descriptions.size(), 2u);
  EXPECT_EQ(descriptions[0].second, "FRUIT");
  EXPECT_EQ(descriptions[1].second, "APPLE");
}

TEST_F(FormPreviewPagesTest, FieldLinesBelowTheBodyContinueAtTheNextPagesTop) {
  // Five lines of body; the description on each row's third line.
  SetForm("`BodyHeight` = 22, `BodyPrintMode` = '2'");
  SetDescriptionLine(3);
  AddBodyRows({{"1", "D1"}, {"2", "D2"}, {"3", "D3"}});
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  ASSERT_EQ(pages.PageCount(), 2);
  EXPECT_EQ(ItemNumbers(pages, 1).size(), 2u);
  const auto first = Descriptions(pages, 1), second = Descriptions(pages, 2);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 2u);
  // The second item's description opens the next page, above the third item.
  EXPECT_EQ(second[0].second, "D2");
  EXPECT_EQ(second[1].second, "D3");
  EXPECT_EQ(ItemNumbers(pages, 2), (std::vector<std::pair<std::string, bool>>{{"3", false}}));
  EXPECT_LT(second[0].first, second[1].first);
}

TEST_F(FormPreviewPagesTest, OneItemAPageSkippingHeadings) {
  SetForm("`BodyPrintMode` = '5'");
  AddBodyRows({{"B", "FRUIT"}, {"1", "APPLE"}, {"", "RED"}, {"2", "PEAR"}, {"S", "SUB"}, {"3", "FIG"}});
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  EXPECT_EQ(pages.PageCount(), 3);
}

TEST_F(FormPreviewPagesTest, PagesAfterTheFirstTakeTheNextFormsHeaderAndFooter) {
  SetForm("`BodyHeight` = 22, `TitleType` = '', `TailerType` = 'F'");
  AddNumberedItems(12, "FIG");  // three pages
  {
    FormPreviewPages pages;
    ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
    ASSERT_EQ(pages.PageCount(), 3);
    EXPECT_FALSE(pages.HeaderOn(2));
    EXPECT_FALSE(pages.FooterOn(2));
  }
  SetNextForm(Form());
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  ASSERT_EQ(pages.PageCount(), 3);
  for (int page = 2; page <= 3; ++page) {
    EXPECT_TRUE(pages.HeaderOn(page)) << page;
    EXPECT_TRUE(pages.FooterOn(page)) << page;
    EXPECT_EQ(ItemNumbers(pages, page).size(), page == 3 ? 2u : 5u);
  }
  EXPECT_EQ(ItemNumbers(pages, 1).size(), 5u);
  EXPECT_EQ(pages.FormName(), Form());
  // A next form that is missing is named and the form pages on by itself.
  SetNextForm("NOFORM");
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  EXPECT_EQ(pages.PageCount(), 3);
  EXPECT_FALSE(pages.HeaderOn(2));
  ASSERT_EQ(ui->Texts().size(), 1u);
}

// A narrow M entry after the body spreads over columns, each ending at a
// break mark, as low as everything still fits.
TEST_F(FormPreviewPagesTest, AnMEntrySpreadsOverBalancedColumns) {
  Query update(Global.WorkMainPath);
  update.SetSQL(
      "UPDATE `CB23` SET `Attribute` = 'M', `VDepend` = 1, `PrintHeight` = 0, `PrintWidth` = 0 WHERE "
      "`FormNo` = "
      "16000 AND `EntryNo` = 16050");
  update.ExecSQL();
  ASSERT_TRUE(
      WriteEntryFieldIn(Global.WorkDataPath, 16050, "L1\r\nL2\r\n~L3\r\nL4\r\n~L5\r\nL6\r\n~L7\r\nL8"));
  AddNumberedItems(2, "KIWI");
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  ASSERT_EQ(pages.PageCount(), 1);
  std::map<std::string, std::pair<double, double>> at;
  for (const PreviewLine& line : pages.Draw(1).Lines) {
    if (line.Text.size() == 2 && line.Text[0] == 'L') at[line.Text] = {line.X, line.Y};
  }
  ASSERT_EQ(at.size(), 8u);
  // Two lines a column, four columns side by side.
  for (int column = 0; column < 4; ++column) {
    const auto& top = at["L" + std::to_string(2 * column + 1)];
    const auto& below = at["L" + std::to_string(2 * column + 2)];
    EXPECT_DOUBLE_EQ(top.first, below.first) << column;
    EXPECT_NEAR(below.second - top.second, kPreviewLineMM, 0.01) << column;
    EXPECT_DOUBLE_EQ(top.second, at["L1"].second) << column;
    if (column > 0) {
      EXPECT_GT(top.first, at["L" + std::to_string(2 * column - 1)].first) << column;
    }
  }
}

// On page 1 an "A" or "P" entry prints at its own place in columns of its
// print height; an "A" entry that does not fit there whole waits to flow.
TEST_F(FormPreviewPagesTest, OwnPlaceEntriesFillColumnsOfTheirHeight) {
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 16050, "L1\r\nL2\r\nL3\r\nL4\r\nL5"));
  AddNumberedItems(1, "KIWI");
  for (const char* kind : {"P", "A"}) {
    SCOPED_TRACE(kind);
    Query update(Global.WorkMainPath);
    update.SetSQL(std::string("UPDATE `CB23` SET `Attribute` = '") + kind +
                  "', `VDepend` = 0, `VPos` = 200, `HPos` = 20, `PrintHeight` = 9, `PrintWidth` = 0 WHERE "
                  "`FormNo` = 16000 AND `EntryNo` = 16050");
    update.ExecSQL();
    FormPreviewPages pages;
    ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
    std::map<std::string, std::pair<double, double>> at;
    for (const PreviewLine& line : pages.Draw(1).Lines)
      if (line.Text.size() == 2 && line.Text[0] == 'L') at[line.Text] = {line.X, line.Y};
    ASSERT_EQ(at.size(), 5u);
    // Two rows a column: L1 L2 | L3 L4 | L5, from the entry's own place.
    EXPECT_DOUBLE_EQ(at["L1"].first, 20);
    EXPECT_DOUBLE_EQ(at["L1"].second, 200);
    EXPECT_DOUBLE_EQ(at["L3"].second, 200);
    EXPECT_DOUBLE_EQ(at["L5"].second, 200);
    EXPECT_DOUBLE_EQ(at["L2"].first, at["L1"].first);
    EXPECT_GT(at["L3"].first, at["L1"].first);
    EXPECT_GT(at["L5"].first, at["L3"].first);
  }
}

TEST(FormPreviewRulesTest, TheChargeDescriptionLiesOverTheGoods) {
  const struct {
    std::string goods, charge, shown;
  } cases[] = {
      {"APPLES", "", "APPLES"},         {"APPLES", "  X", "APXLES"}, {"AB", "    FREIGHT", "AB  FREIGHT"},
      {"蘋果"_b5, " X", " X果"_b5},  // a character cut in half gives way whole
      {"ABCD", " 運費"_b5, "A運費"_b5},
  };
  for (const auto& c : cases) EXPECT_EQ(OverlayNonBlankText(c.goods, c.charge), c.shown) << c.charge;
}

TEST_F(FormPreviewPagesTest, AReferenceCycleEndsAndAMissingFormIsNamed) {
  Query update(Global.WorkMainPath);
  update.SetSQL("UPDATE `CB23` SET `RefEntryNo` = 16004 WHERE `EntryNo` = 16000");
  update.ExecSQL();
  update.SetSQL("UPDATE `CB23` SET `RefEntryNo` = 16000 WHERE `EntryNo` = 16004");
  update.ExecSQL();
  EXPECT_EQ(ResolveEntryReference(16000, 16004), 16000);
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  EXPECT_EQ(pages.PageCount(), 1);

  EXPECT_FALSE(pages.Load("NOFORM", Global.WorkMainPath, Global.WorkDataPath));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "表單 [NOFORM] 不存在 !");
}

TEST_F(FormPreviewPagesTest, AUnitBeforeTheNumberPrintsBeforeIt) {
  // The starter form's first numeric body field it prints takes "US$" before
  // its numbers; the widest value is measured when the form loads.
  Query placed(Global.WorkMainPath);
  placed.SetSQL("SELECT `FieldNo` FROM `CB24` WHERE `FormNo` = 16000 ORDER BY `FieldNo`");
  placed.Open();
  std::vector<int> printed;
  for (; !placed.Eof(); placed.Next()) printed.push_back(placed.FieldByName("FieldNo").AsInteger());
  Table defs("CB22D", Global.WorkDataPath);
  defs.Open();
  int number = 0;
  for (defs.First(); !defs.Eof() && number == 0; defs.Next()) {
    const int no = defs.FieldByName("FieldNo").AsInteger();
    if (Trim(defs.FieldByName("Type").AsString()) == "I" &&
        Trim(defs.FieldByName("Attribute").AsString()) == "R" &&
        std::find(printed.begin(), printed.end(), no) != printed.end() && no != 1) {
      number = no;
      defs.Edit();
      defs.FieldByName("UnitPosition").SetAsString("L");
      defs.FieldByName("DefaultUnit").SetAsString("US$");
      defs.Post();
    }
  }
  ASSERT_NE(number, 0);
  const int length = [&] {
    Table d("CB22D", Global.WorkDataPath);
    d.Open();
    EXPECT_TRUE(d.Locate("Type;FieldNo", {Variant("I"), Variant(number)}));
    return d.FieldByName("FieldLength").AsInteger();
  }();
  AddNumberedItems(1, "APPLE");
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.Last();
    item.Edit();
    const std::string value = "100.00";
    item.FieldByName("F" + std::to_string(number))
        .SetAsString(std::string(length - value.size(), ' ') + value);
    item.Post();
  }
  FormPreviewPages pages;
  ASSERT_TRUE(pages.Load(Form(), Global.WorkMainPath, Global.WorkDataPath));
  bool found = false;
  for (const PreviewLine& line : pages.Draw(1).Lines) {
    if (Trim(line.Text) == "US$100.00") found = true;
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace vyr
