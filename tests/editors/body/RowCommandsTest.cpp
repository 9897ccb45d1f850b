#include "editors/body/RowCommands.h"

#include <gtest/gtest.h>

#include "editors/BodyFixture.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class RowCommandsTest : public test::BodyFixture {
 protected:
  // F1|F3 of every row, rows joined by ";".
  std::string Rows() {
    std::string text;
    for (int row = 1; row <= item->RecordCount(); ++row)
      text += (row > 1 ? ";" : "") + Trim(At(row, 1)) + "|" + Trim(At(row, 3));
    return text;
  }
};

// The cells of one column move down or up from the current row, to the end
// of the table or within the item; rows left blank go.
TEST_F(RowCommandsTest, CellsMoveWithinTheColumn) {
  struct Case {
    const char* name;
    bool insert;
    CellShift mode;
    int count;
    const char* rows;
  } cases[] = {
      {"insert to the end", true, CellShift::ToTableEnd, 1, "1|a;|;|b;2|c;|d;|e"},
      {"insert two to the end", true, CellShift::ToTableEnd, 2, "1|a;|;|;2|b;|c;|d;|e"},
      {"insert within the item", true, CellShift::WithinItem, 1, "1|a;|;|b;|c;2|d;|e"},
      {"delete to the end", false, CellShift::ToTableEnd, 1, "1|a;|c;|d;2|e"},
      {"delete within the item", false, CellShift::WithinItem, 1, "1|a;|c;2|d;|e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->EmptyTable();
    AddRows({{"1", "", "a"}, {"", "", "b"}, {"", "", "c"}, {"2", "", "d"}, {"", "", "e"}});
    item->SetRecNo(2);
    if (c.insert)
      InsertFieldCells(*editor, c.count, c.mode, "F3");
    else
      DeleteFieldCells(*editor, c.count, c.mode, "F3");
    EXPECT_EQ(item->RecNo(), 2);
    EXPECT_EQ(Rows(), c.rows);
  }
}

// Whole rows: the block moves down for rows inserted above it and up and
// shorter for rows deleted above and inside it.
TEST_F(RowCommandsTest, RowsAndTheBlock) {
  AddRows({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
  editor->BlockStart = 3;
  editor->BlockEnd = 4;
  item->SetRecNo(2);
  InsertRows(*editor, 2);
  EXPECT_EQ(item->RecNo(), 2);
  EXPECT_EQ(Rows(), "1|;|;|;2|;3|;4|;5|");
  EXPECT_EQ(editor->BlockStart, 5);
  EXPECT_EQ(editor->BlockEnd, 6);
  item->SetRecNo(4);
  DeleteRows(*editor, 2);
  EXPECT_EQ(Rows(), "1|;|;|;4|;5|");
  EXPECT_EQ(editor->BlockStart, 4);
  EXPECT_EQ(editor->BlockEnd, 4);
  item->SetRecNo(4);
  DeleteRows(*editor, 9);
  EXPECT_EQ(Rows(), "1|;|;|");
  EXPECT_EQ(editor->BlockStart, -1) << "a block whose rows are gone is unmarked";
}

}  // namespace
}  // namespace vyr
