/*
 * Checks the editing side of the EDI layout table: posting and deleting rows, the printout with
 * its byte positions, the code lists and the controls shown for an attribute. The editing tests
 * write to a real EDIApp table and read it back, with answers queued for the questions asked. The
 * printout is tested both from a list of rows in memory and from rows posted to the table. The
 * last two tests need no database.
 */
#include "edi/flat/LayoutEditing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "edi/flat/FlatEDIFixture.h"
#include "edi/flat/LayoutPrint.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

class LayoutEditingTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    CreateMainTable("EDIApp");
  }
  // Rows share the message 5105A and record 01, so the SEQ alone decides whether two of them have
  // the same key.
  static EDIAppRec Rec(int seq, const std::string& name, const std::string& attribute, int length = 2) {
    EDIAppRec row = test::Row(attribute, length);
    row.EDINo = "5105A";
    row.RecName = "01";
    row.SEQ = seq;
    row.CName = name;
    return row;
  }
};

// The checks run in a fixed order. A row without a name is cancelled silently, even with an
// attribute; a missing attribute and a taken key are each told to the user. A null original marks
// the row as an insert.
TEST_F(LayoutEditingTest, PostingRefusesRowsWithoutAttributeOrWithATakenKey) {
  EXPECT_EQ(PostLayoutRow(Rec(10, "", "A"), nullptr), LayoutPost::Cancelled);
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(PostLayoutRow(Rec(10, "Name", ""), nullptr), LayoutPost::NoAttribute);
  EXPECT_EQ(ui->Texts().back(), "屬性必須先定義 !");
  EXPECT_EQ(PostLayoutRow(Rec(10, "Name", "A"), nullptr), LayoutPost::Posted);
  EXPECT_EQ(PostLayoutRow(Rec(20, "Next", "N", 6), nullptr), LayoutPost::Posted);
  EXPECT_EQ(PostLayoutRow(Rec(10, "Again", "A"), nullptr), LayoutPost::DuplicateKey);
  EXPECT_EQ(ui->Texts().back(), "這個記錄名稱及序號的資料已經存在 !");
  // An edit of a row keeps its place; an insert at the first row proposes a SEQ before it.
  const EDIAppRec original = Rec(20, "Next", "N", 6);
  // The original tells the post that SEQ 20 is the row's own key; with nullptr the same row would
  // be refused as a duplicate.
  EXPECT_EQ(PostLayoutRow(Rec(20, "Renamed", "N", 6), &original), LayoutPost::Posted);
  // The first row has SEQ 10, so 5 leaves room on both sides for further inserts.
  EXPECT_EQ(ProposeLayoutSeq("5105A", "01", 10), 5);
  const std::vector<EDIAppRec> rows = LoadLayoutRows("5105A");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].CName, "Renamed");
  // The answer is queued before the question. After No the function returns false, after Yes it
  // deletes the row and returns true.
  ui->Answer(mrNo);
  EXPECT_FALSE(DeleteLayoutRowAsked(rows[0]));
  ui->Answer(mrYes);
  EXPECT_TRUE(DeleteLayoutRowAsked(rows[0]));
  EXPECT_EQ(LoadLayoutRows("5105A").size(), 1u);
}

// A position is 1 plus the lengths of the rows before it in the same record: 1, 1 + 2 = 3, 3 + 6 =
// 9. Record 02 starts again at 1, and its second row stands at 1 + 3 = 4.
TEST_F(LayoutEditingTest, ThePrintoutCountsPositionsPerRecord) {
  std::vector<EDIAppRec> rows = {Rec(10, "A", "X", 2), Rec(20, "B", "A", 6), Rec(30, "C", "E", 0)};
  EDIAppRec other = Rec(10, "D", "X", 3);
  other.RecName = "02";
  // With part P the Part column prints the width, here 4, and not the letter.
  other.Part = "P";
  other.Width = 4;
  rows.push_back(other);
  rows.push_back(Rec(20, "E", "N", 5));
  rows.back().RecName = "02";
  RowListSource source = LayoutPrintRows(rows, false);
  std::vector<std::string> positions, parts;
  for (source.First(); !source.Eof(); source.Next()) {
    positions.push_back(source.Value(source.FieldIndex("Pos")).Text);
    parts.push_back(source.Value(source.FieldIndex("Part")).Text);
  }
  EXPECT_EQ(positions, (std::vector<std::string>{"1", "3", "9", "1", "4"}));
  EXPECT_EQ(parts[3], "4");
  Report report = BuildLayoutPrintReport("5105A", "X", true);
  EXPECT_NE(report.FindComponent("QRCheck"), nullptr);
}

TEST_F(LayoutEditingTest, EachPrintingCountsAgainAndOnlyTheFirstTellsTheHook) {
  // The rows have to be in the table, since the printout is given just the message code and loads
  // them itself.
  for (const EDIAppRec& row : {Rec(10, "A", "X", 2), Rec(20, "B", "A", 6), Rec(30, "C", "N", 4)})
    ASSERT_EQ(PostLayoutRow(row, nullptr), LayoutPost::Posted);
  LayoutPrintout printout("5105A", "X", false);
  EXPECT_FALSE(printout.Printed());
  FixedCellTextMeasurer measurer;
  const ReportDocument first = printout.Prepare(measurer);
  EXPECT_TRUE(printout.Printed());
  // A second run on the same object must begin its position count afresh; a count carried over
  // would change the texts compared below.
  const ReportDocument again = printout.Prepare(measurer);
  // Flattens the pages into their texts in order and leaves out items of other kinds, so two
  // printings can be compared as plain lists.
  auto texts = [](const ReportDocument& document) {
    std::vector<std::string> list;
    for (const ReportPage& page : document.Pages)
      for (const PageItem& item : page.Items)
        if (item.Kind == PageItemKind::Text) list.push_back(item.Text);
    return list;
  };
  const std::vector<std::string> firstTexts = texts(first);
  // The third row starts after the 2 and 6 bytes before it, in both printings.
  EXPECT_NE(std::find(firstTexts.begin(), firstTexts.end(), "9"), firstTexts.end());
  EXPECT_EQ(texts(again), firstTexts);
  EXPECT_EQ(LayoutPrintout::Caption(), Utf8ToBig5("EDI訊息號碼表"));
}

TEST(LayoutCodeLists, CaptionsAndCodesMapBothWays) {
  using namespace literals;
  // The sizes are fixed on purpose of the test: a code added to or lost from a list shows here
  // before the captions are compared.
  ASSERT_EQ(LayoutAttributeEntries().size(), 40u);
  ASSERT_EQ(LayoutTypeEntries().size(), 7u);
  ASSERT_EQ(LayoutPartEntries().size(), 16u);
  struct Case {
    const std::vector<CodeEntry>& Entries;
    std::string Code, Caption;
  };
  const Case cases[] = {
      {LayoutAttributeEntries(), "N", "數值右靠並補前置零"_b5},
      {LayoutAttributeEntries(), "+", "收件人識別碼"_b5},
      {LayoutAttributeEntries(), "Q", "Q"},  // outside the list: shown as stored
      {LayoutAttributeEntries(), "", ""},
      {LayoutTypeEntries(), "", ""},
      {LayoutTypeEntries(), "L", "I 迴圈"_b5},
      {LayoutPartEntries(), "P", "部份"_b5},
      {LayoutPartEntries(), "7", "表身中最近的一欄"_b5},
  };
  // Both directions are tried for each case. A code outside the list serves as its own caption and
  // so survives the round trip, as does the empty code.
  for (const Case& c : cases) {
    EXPECT_EQ(LayoutCodeCaption(c.Entries, c.Code), c.Caption) << c.Code;
    EXPECT_EQ(LayoutCodeOfText(c.Entries, c.Caption), c.Code) << c.Code;
  }
  // A code typed as it is stored is kept.
  EXPECT_EQ(LayoutCodeOfText(LayoutAttributeEntries(), "N"), "N");
  // Part A and attribute A have different captions and do not mix.
  EXPECT_EQ(LayoutCodeOfText(LayoutPartEntries(), "字串"_b5), "字串"_b5);
}

// The attribute decides which inputs make sense for a row. Record starts such as R and X show the
// minimum length, end rows hide all the optional inputs, and field rows show line, width and part
// instead.
TEST(LayoutRowControls, FollowTheAttribute) {
  using namespace literals;
  const LayoutRowControls start = LayoutControlsForAttribute("R", false);
  EXPECT_TRUE(start.TypeShown && start.FieldNoShown && start.MinLengthShown);
  EXPECT_FALSE(start.LineNoShown || start.StartPosShown || start.WidthShown || start.PartShown ||
               start.CheckShown);
  EXPECT_EQ(start.MinLengthCaption, "有效訊息長度需大於"_b5);
  // The caption says "longer than", and the writer compares the same way: a record of exactly 24
  // bytes is dropped.
  EXPECT_EQ(start.MinLengthDefault, "(空白時預設為 24 )"_b5);
  EXPECT_EQ(LayoutControlsForAttribute("X", false).MinLengthShown, true);
  for (const char* end : {"E", "e"}) {
    const LayoutRowControls c = LayoutControlsForAttribute(end, false);
    EXPECT_FALSE(c.TypeShown || c.FieldNoShown || c.LineNoShown || c.StartPosShown || c.WidthShown ||
                 c.PartShown || c.CheckShown || c.MinLengthShown)
        << end;
  }
  const LayoutRowControls field = LayoutControlsForAttribute("A", false);
  EXPECT_TRUE(field.TypeShown && field.LineNoShown && field.WidthShown && field.PartShown &&
              field.CheckShown);
  EXPECT_FALSE(field.MinLengthShown);
  // The second argument hides the check input, even for an attribute that would otherwise show it.
  EXPECT_FALSE(LayoutControlsForAttribute("A", true).CheckShown);
  EXPECT_FALSE(LayoutControlsForAttribute("", true).CheckShown);
  EXPECT_EQ(field.FieldNoCaption, "項次號碼"_b5);
  EXPECT_EQ(field.LineNoCaption, "資料行數"_b5);
  EXPECT_EQ(field.FixStringCaption, "固定字串"_b5);
  // An f row uses the same two columns for another purpose, so their labels change: the field
  // number becomes the repeat limit and the line number the count of repetitions.
  const LayoutRowControls repeat = LayoutControlsForAttribute("f", false);
  EXPECT_EQ(repeat.FieldNoCaption, "重複限制"_b5);
  EXPECT_EQ(repeat.LineNoCaption, "可重複數"_b5);
  // For these attributes the fixed text holds the number descriptor, so 4.2 stands for four
  // integer and two decimal digits, and label and note change with it.
  for (const char* number : {"N", "n", "L", "l"}) {
    const LayoutRowControls c = LayoutControlsForAttribute(number, false);
    EXPECT_EQ(c.FixStringCaption, "數值描述"_b5) << number;
    EXPECT_EQ(c.FixStringNote, "(四位整數二位小數輸入成 4.2)"_b5) << number;
  }
  // The zero-blank number codes keep the fixed-string label.
  EXPECT_EQ(LayoutControlsForAttribute("1", false).FixStringNote, "($0D 表示 #13, $0A 表示 #10)"_b5);
}

}  // namespace
}  // namespace vyr
