/*
 * Checks the editing helpers for item tables: copying a row on insert, finding field captions,
 * trimming blank lines and closing gaps within an item. The fixture opens a table with the fields
 * F1 to F3, and Rows() turns its content into one string to compare. CopyBuffer() is shared by the
 * whole program and keeps the answer "yes to all" between calls.
 */
#include "common/forms/EditorRoutines.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class EditorRoutinesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Clears what an earlier test left, such as an answer that would suppress the question.
    CopyBuffer() = CopyRecordBuffer();
    test::CreateBody(Folder(), "Item", 3);
    item.SetDatabaseName(Folder());
    item.Open();
  }
  void AddRows(const std::vector<std::vector<std::string>>& rows) {
    for (const auto& row : rows) test::AppendRow(item, {{"F1", row[0]}, {"F2", row[1]}, {"F3", row[2]}});
  }
  std::string Rows() {
    std::string text;
    // This walks the cursor to the end, so a test must set the record number again before the next
    // call that works from the current row.
    for (item.First(); !item.Eof(); item.Next()) {
      text += item.FieldByName("F1").AsString() + "|" + item.FieldByName("F2").AsString() + "|" +
              item.FieldByName("F3").AsString() + ";";
    }
    return text;
  }
  Table item{"Item"};
};

TEST_F(EditorRoutinesTest, CopyTheCurrentRowIntoANewOne) {
  AddRows({{"1", "A", "B"}});
  EXPECT_FALSE(AskCopyRecordOnInsert(item));
  EXPECT_TRUE(ui->Messages().empty());

  Global.DBaseInsertQuery = true;
  // While the setting was off nothing was asked. Now No is asked again next time, but "yes to all"
  // holds, so three calls show two messages.
  ui->Answer(mrNo);
  EXPECT_FALSE(AskCopyRecordOnInsert(item));
  ui->Answer(mrYesToAll);
  EXPECT_TRUE(AskCopyRecordOnInsert(item));
  EXPECT_TRUE(AskCopyRecordOnInsert(item));  // asked no more
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].Text, "新增資料後是否複製原資料 ?");
  EXPECT_EQ(ui->Messages()[0].Buttons, mbYes | mbNo | mbYesToAll);

  CopyBuffer().Pending = true;
  item.Append();
  InsertCopiedRecordValues(item);
  item.Post();
  EXPECT_EQ(Rows(), "1|A|B;1|A|B;");
  ResetCopyYesToAll();
  EXPECT_FALSE(CopyBuffer().YesToAll);
}

TEST_F(EditorRoutinesTest, FieldCaptions) {
  const std::vector<std::string> list{"品名::F4 <! goods", "數量", "單價::PRICE"};
  std::vector<std::string> captions, names;
  EXPECT_TRUE(SplitFieldCaptionList(list, captions, names));
  EXPECT_EQ(captions, (std::vector<std::string>{"品名", "數量", "單價"}));
  EXPECT_EQ(names[2], "PRICE");
  // With true the caption is found by field name, ignoring case; with false it comes from the
  // entry at the given index. When neither gives one, the field name itself is returned, even for
  // index 7 past the end of the list.
  EXPECT_EQ(GetFieldCaption(true, "price", list, 0, names, captions), "單價");
  EXPECT_EQ(GetFieldCaption(false, "F5", list, 1, names, captions), "數量");
  EXPECT_EQ(GetFieldCaption(false, "F4", list, 0, names, captions), "F4");
  EXPECT_EQ(GetFieldCaption(true, "F9", list, 7, names, captions), "F9");
  // A list in which no entry names a field gives false.
  EXPECT_FALSE(SplitFieldCaptionList({"a", "b"}, captions, names));

  std::vector<std::string> lines{"a", " ", "b", "", "  "};
  DeleteTrailingBlankLines(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", " ", "b"}));
}

TEST_F(EditorRoutinesTest, AlignMovesValuesUpWithinTheItem) {
  AddRows({{"1", "", "X"}, {"", "", "Y"}, {"", "b1", ""}, {"", "b2", "Z"}, {"2", "c", "W"}});
  item.SetRecNo(1);
  // F1 marks where an item starts, so rows 1 to 4 belong together and row 5 stays as it is. b1 and
  // b2 climb from rows 3 and 4 to rows 1 and 2, while Z in F3 keeps its place.
  AlignRecordFields(item, "F1", 2);
  EXPECT_EQ(Rows(), "1|b1|X;|b2|Y;||;||Z;2|c|W;");

  // An empty mark takes the next row's.
  item.SetRecNo(3);
  // The 2 climbs from row 5 to row 3; c and W stay behind in row 5.
  AlignRecordFields(item, "F1", 0);
  EXPECT_EQ(Rows(), "1|b1|X;|b2|Y;2||;||Z;|c|W;");
}

}  // namespace
}  // namespace vyr
