#include "editors/body/EditorClipboard.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/body/BodyEditor.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/interaction/SystemClipboard.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

// A body of fields of different widths (F1 4, F2 12, F3 20, F4 8 bytes), so
// that records, wrapping and Big5 cuts show at the field borders.
class EditorClipboardTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    TableDef def;
    def.Name = "Item";
    def.Field("F1", FieldKind::String, 4)
        .Field("F2", FieldKind::String, 12)
        .Field("F3", FieldKind::String, 20)
        .Field("F4", FieldKind::String, 8);
    FindDatabase(Folder())->CreateTable(def);
    FindDatabase(Folder())->CreateTable(MasterFormTableDef("CB22"));
    item = std::make_unique<Table>("Item", Folder());
    item->Open();
    cb22 = std::make_unique<Table>("CB22", Folder());
    cb22->Open();
    editor = std::make_unique<BodyEditor>(*item, "I", "F1");
    editor->FieldDefs = cb22.get();
    place.Columns = {{"F1"}, {"F2"}, {"F3"}, {"F4"}};
    place.SelectedColumn = 1;
    place.CurrentField = "F2";
  }
  void TearDown() override {
    editor.reset();
    item.reset();
    cb22.reset();
    ProgramTest::TearDown();
  }
  void AddRows(const std::vector<std::vector<std::string>>& rows) {
    for (const auto& row : rows) {
      item->Append();
      for (std::size_t i = 0; i < row.size(); ++i) item->Fields(static_cast<int>(i)).SetAsString(row[i]);
      item->Post();
    }
    item->First();
  }
  // The trimmed fields of every row, "|" between fields, ";" between rows.
  std::string Rows() {
    std::string text;
    for (int row = 1; row <= item->RecordCount(); ++row) {
      item->SetRecNo(row);
      text += row > 1 ? ";" : "";
      for (int f = 0; f < item->FieldCount(); ++f)
        text += (f > 0 ? "|" : "") + Trim(item->Fields(f).AsString());
    }
    return text;
  }
  void MarkRows(int first, int last) {
    editor->BlockStart = first;
    editor->BlockEnd = last;
    editor->BlockMode = 0;
  }

  std::unique_ptr<Table> item, cb22;
  std::unique_ptr<BodyEditor> editor;
  EditorClipboard clip;
  ClipboardPlace place;
};

// Row records are padded to every field's size, Chinese text included, and
// read back piece by piece; the trailing blanks go.
TEST_F(EditorClipboardTest, RowRecordsKeepFieldWidths) {
  const std::string name = "許功蓋"_b5;
  AddRows({{"1", name, "", "9"}});
  const std::string record = RowRecord(*item);
  EXPECT_EQ(record, "1   " + name + "      " + std::string(20, ' ') + "9");
  item->Edit();
  FillRowFromRecord(*item, "2   ab");
  item->Post();
  EXPECT_EQ(Rows(), "2|ab||") << "pieces past the end of the record are empty";
}

// A row block copied goes to both clipboards; the blank last row of the
// table is left out; the records paste above the current row in order.
TEST_F(EditorClipboardTest, RowBlockCopiesAndPastesAbove) {
  AddRows({{"1", "a"}, {"2", "b"}, {"3", "c"}, {}});
  MarkRows(2, 4);
  item->SetRecNo(1);
  CopyBlock(*editor, clip, place);
  EXPECT_EQ(clip.Kind, kClipboardRows);
  EXPECT_EQ(clip.OwnClipboard.size(), 2U);
  EXPECT_EQ(Global.LastClipboardKind, kClipboardRows);
  const std::string line2 = "2   b" + std::string(11, ' ') + std::string(20, ' ') + std::string(8, ' ');
  EXPECT_EQ(CurrentClipboard().Text(), line2 + "\r\n" + "3   c" + std::string(39, ' ') + "\r\n");
  EXPECT_EQ(clip.TextLength, static_cast<int>(CurrentClipboard().Text().size()));
  EXPECT_EQ(item->RecNo(), 1);
  ASSERT_TRUE(PasteInsert(*editor, clip, place));
  EXPECT_EQ(Rows(), "2|b||;3|c||;1|a||;2|b||;3|c||;|||");
  EXPECT_EQ(editor->BlockStart, 4) << "the block moved down with the inserted rows";
}

// Another program changed the clipboard after a row-block copy: the
// overlay paste keeps the own records while the line count matches, the
// insert paste only when the length matches too.
TEST_F(EditorClipboardTest, ForeignTextAfterARowCopy) {
  struct Case {
    const char* name;
    std::string foreign;
    bool overlay;
    const char* rows;
  } cases[] = {
      {"overlay, same line count", "x\r\ny\r\n", true, "1|a||;2|b||;1|a||;2|b||"},
      {"insert, same line count", "x\r\ny\r\n", false, "1|a||;2|b||;1|x||;2|y||;|a||;|b||"},
      {"overlay, other line count", "x\r\n", true, "1|a||;2|b||;1|x||;2|b||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->EmptyTable();
    AddRows({{"1", "a"}, {"2", "b"}});
    MarkRows(1, 2);
    CopyBlock(*editor, clip, place);
    CurrentClipboard().SetText(c.foreign);
    editor->BlockStart = editor->BlockEnd = -1;
    AddRows({{"1", "a"}, {"2", "b"}});
    item->SetRecNo(3);
    ASSERT_TRUE(c.overlay ? PasteOverlay(*editor, clip, place, false, false)
                          : PasteInsert(*editor, clip, place));
    EXPECT_EQ(Rows(), c.rows);
  }
}

// A text from elsewhere longer than its field wraps into the rows below by
// the field's byte width, never inside a Chinese character, or keeps its
// first line only with CopyNotWrap.
TEST_F(EditorClipboardTest, LongValueWrapsByFieldWidth) {
  const std::string text = "abcdefghijk"_b5 + "許功蓋許功蓋"_b5 + "abcdefg";
  ASSERT_EQ(text.size(), 30U);
  for (bool copyNotWrap : {false, true}) {
    SCOPED_TRACE(copyNotWrap ? "CopyNotWrap" : "wrapping");
    item->EmptyTable();
    AddRows({{"1", "x"}, {"", "y"}});
    clip = {};
    CurrentClipboard().SetText(text);
    place.CopyNotWrap = copyNotWrap;
    ASSERT_TRUE(PasteInsert(*editor, clip, place));
    if (copyNotWrap) {
      EXPECT_EQ(Rows(), "1|abcdefghijk||;|y||");
    } else {
      EXPECT_EQ(Rows(), "1|abcdefghijk||;|" + "許功蓋許功蓋"_b5 + "||;|abcdefg||;|y||");
    }
  }
}

// A text table goes into new cells of the visible columns from the selected
// one; cells past the last column are dropped.
TEST_F(EditorClipboardTest, TablePasteSkipsHiddenColumns) {
  struct Case {
    const char* name;
    int selected;
    const char* rows;
  } cases[] = {
      {"from the first column", 0, "a|o|b|;c||d|;1||x|"},
      {"from the last column", 3, "1|o|x|a;|||c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->EmptyTable();
    AddRows({{"1", "o", "x"}});
    clip = {};
    CurrentClipboard().SetText("a\tb\r\nc\td\r\n");
    place.Columns = {{"F1"}, {"F2", false}, {"F3"}, {"F4"}};
    place.SelectedColumn = c.selected;
    ASSERT_TRUE(PasteInsert(*editor, clip, place));
    EXPECT_EQ(clip.Kind, kClipboardTable);
    EXPECT_EQ(Rows(), c.rows);
  }
}

// Cut removes the block and its mark and keeps the cursor on its data row;
// erase empties the block and keeps it marked; a field block's cut moves
// the column up.
TEST_F(EditorClipboardTest, CutAndErase) {
  AddRows({{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
  MarkRows(1, 2);
  item->SetRecNo(4);
  ASSERT_TRUE(CutBlock(*editor, clip, place));
  EXPECT_EQ(Rows(), "3|c||;4|d||");
  EXPECT_EQ(item->RecNo(), 2) << "still on row 4 of before";
  EXPECT_EQ(editor->BlockStart, -1);
  EXPECT_EQ(clip.OwnClipboard.size(), 2U);

  MarkRows(1, 1);
  EraseBlock(*editor, clip, place);
  EXPECT_EQ(Rows(), "|||;4|d||");
  EXPECT_EQ(editor->BlockStart, 1) << "erase keeps the mark";

  item->EmptyTable();
  AddRows({{"1", "a"}, {"2", "b"}, {"3", "c"}});
  MarkRows(1, 1);
  editor->BlockMode = 1;
  editor->BlockFields = {"F2"};
  ASSERT_TRUE(CutBlock(*editor, clip, place));
  EXPECT_EQ(clip.Kind, kClipboardTable);
  EXPECT_EQ(CurrentClipboard().Text(), "a\r\n");
  EXPECT_EQ(Rows(), "1|b||;2|c||;3|||");
}

// A row block moved below keeps its order and is marked where it went; a
// field block copied above pushes its own cells, and its mark, down.
TEST_F(EditorClipboardTest, MoveAndCopyTheBlockHere) {
  AddRows({{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
  MarkRows(1, 2);
  item->SetRecNo(4);
  ASSERT_TRUE(MoveBlockHere(*editor, clip, place));
  EXPECT_EQ(Rows(), "3|c||;1|a||;2|b||;4|d||");
  EXPECT_EQ(editor->BlockStart, 2);
  EXPECT_EQ(editor->BlockEnd, 3);

  MarkRows(3, 4);
  editor->BlockMode = 1;
  editor->BlockFields = {"F2"};
  item->SetRecNo(1);
  ASSERT_TRUE(CopyBlockHere(*editor, clip, place));
  EXPECT_EQ(item->RecNo(), 1);
  EXPECT_EQ(Rows(), "3|b||;1|d||;2|c||;4|a||;|b||;|d||");
  EXPECT_EQ(editor->BlockStart, 5);
  EXPECT_EQ(editor->BlockEnd, 6);
}

// A read-only file is neither cut nor pasted into.
TEST_F(EditorClipboardTest, ReadOnlyLeavesTheBody) {
  AddRows({{"1", "a"}, {"2", "b"}});
  MarkRows(1, 1);
  editor->ReadOnlyData = true;
  CurrentClipboard().SetText("x");
  EXPECT_FALSE(CutBlock(*editor, clip, place));
  EraseBlock(*editor, clip, place);
  EXPECT_FALSE(PasteInsert(*editor, clip, place));
  EXPECT_FALSE(PasteOverlay(*editor, clip, place, true, false));
  EXPECT_EQ(Rows(), "1|a||;2|b||");
}

// The item around the current row reaches up past note ("N"), heading
// ("B") and unmarked rows to its numbered row, down to the row before the
// next marked one, without its trailing blank rows.
TEST_F(EditorClipboardTest, ItemRowRangeFromTheNumberedRow) {
  int first = 0, last = 0;
  GetItemRowRange(*editor, first, last);
  EXPECT_EQ(first, -1) << "an empty body";
  EXPECT_EQ(last, -1);
  AddRows({{"N", "a"},
           {"", "b"},
           {"1", "c"},
           {"", "d"},
           {"N", "e"},
           {"", "f"},
           {"B", "g"},
           {"2", "h"},
           {""},
           {""}});
  struct Case {
    int row, first, last;
  };
  const Case cases[] = {{1, 1, 2}, {2, 1, 2}, {3, 3, 4}, {4, 3, 4}, {5, 3, 4},
                        {6, 3, 4}, {7, 3, 4}, {8, 8, 8}, {10, 8, 8}};
  for (const Case& c : cases) {
    item->SetRecNo(c.row);
    GetItemRowRange(*editor, first, last);
    EXPECT_EQ(first, c.first) << "row " << c.row;
    EXPECT_EQ(last, c.last) << "row " << c.row;
    EXPECT_EQ(item->RecNo(), c.row);
  }
}

}  // namespace
}  // namespace vyr
