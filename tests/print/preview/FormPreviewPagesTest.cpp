// The plain form preview's pagination over the starter import declaration:
// body rows per page, the overflow below the body, two-column bodies,
// ditto marks, footers by the form's tailer type and break marks.
#include "print/preview/FormPreviewPages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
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
};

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

}  // namespace
}  // namespace vyr
