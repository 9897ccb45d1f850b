#include "editors/body/BlockMark.h"

#include <gtest/gtest.h>

#include "common/forms/ColorShades.h"
#include "editors/BodyFixture.h"
#include "editors/body/RowCommands.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class BlockMarkTest : public test::BodyFixture {
 protected:
  std::string Mark() const {
    std::string text = std::to_string(editor->BlockStart) + "-" + std::to_string(editor->BlockEnd) + " m" +
                       std::to_string(editor->BlockMode);
    for (const std::string& field : editor->BlockFields) text += " " + field;
    return text;
  }
  // Columns F1..F8 of the grid; F4 and F5 hidden.
  std::vector<BlockGridColumn> Columns() const {
    std::vector<BlockGridColumn> columns;
    for (int i = 1; i <= 8; ++i) columns.push_back({"F" + std::to_string(i), i != 4 && i != 5});
    return columns;
  }
};

// Marking from a row and a field: a row block extends and collapses on
// its ends, a field block widens over the visible columns.
TEST_F(BlockMarkTest, MarksRowAndFieldBlocks) {
  struct Step {
    int row;
    const char* field;
    const char* mark;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"row block", {{5, "", "5-5 m0"}, {9, "", "5-9 m0"}, {9, "", "9-9 m0"}}},
      {"row block from its start", {{5, "", "5-5 m0"}, {9, "", "5-9 m0"}, {5, "", "5-5 m0"}}},
      {"row above the block", {{5, "", "5-5 m0"}, {3, "", "3-5 m0"}}},
      {"field block right, then left",
       {{2, "F3", "2-2 m1 F3"}, {4, "F6", "2-4 m1 F3 F6"}, {4, "F1", "2-4 m1 F1 F2 F3 F6"}}},
      {"field block keeps its rows on its ends",
       {{2, "F3", "2-2 m1 F3"}, {4, "F3", "2-4 m1 F3"}, {4, "F3", "2-4 m1 F3"}, {2, "F3", "2-4 m1 F3"}}},
      {"row block turned field block", {{2, "", "2-2 m0"}, {3, "F7", "2-3 m1 F7"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBlockMark(*editor);
    for (const Step& step : c.steps) {
      EXPECT_TRUE(SetBlockMark(*editor, step.row, step.field, Columns()));
      EXPECT_EQ(Mark(), step.mark);
    }
  }
  // Without an active grid a field block keeps its fields.
  ClearBlockMark(*editor);
  SetBlockMark(*editor, 1, "F2", {});
  SetBlockMark(*editor, 2, "F6", {});
  EXPECT_EQ(Mark(), "1-2 m1 F2");
}

// Growing, shrinking and moving: what changes and when nothing does (then
// no repaint either).
TEST_F(BlockMarkTest, GrowsShrinksAndMoves) {
  struct Case {
    const char* name;
    int start, end, mode;
    char command;  // g grow, s shrink, u up, d down
    int row;
    bool repaint;
    const char* mark;
  } cases[] = {
      {"grow on the start", 3, 4, 0, 'g', 3, true, "3-5 m0"},
      {"grow at the last row", 3, 10, 0, 'g', 3, false, "3-10 m0"},
      {"grow elsewhere starts anew", 3, 4, 1, 'g', 7, true, "7-7 m1"},
      {"grow resets an odd mode", 3, 4, 5, 'g', 7, true, "7-7 m0"},
      {"shrink", 3, 5, 0, 's', 8, true, "3-4 m0"},
      {"shrink one row", 3, 3, 0, 's', 3, false, "3-3 m0"},
      {"shrink without a block", -1, -1, 0, 's', 6, true, "6-6 m0"},
      {"up", 2, 4, 0, 'u', 1, true, "1-3 m0"},
      {"up from row 1", 1, 4, 0, 'u', 1, false, "1-4 m0"},
      {"down", 2, 4, 0, 'd', 1, true, "3-5 m0"},
      {"down at the last row", 8, 10, 0, 'd', 1, false, "8-10 m0"},
      {"down without a block", -1, -1, 0, 'd', 1, false, "-1--1 m0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->BlockStart = c.start;
    editor->BlockEnd = c.end;
    editor->BlockMode = c.mode;
    bool repaint = false;
    switch (c.command) {
      case 'g': repaint = GrowBlock(*editor, c.row, 10); break;
      case 's': repaint = ShrinkBlock(*editor, c.row); break;
      case 'u': repaint = MoveBlockUp(*editor); break;
      default: repaint = MoveBlockDown(*editor, 10); break;
    }
    EXPECT_EQ(repaint, c.repaint);
    EXPECT_EQ(Mark(), c.mark);
  }
}

// Deleting rows: the only row of a one-row block unmarks it, a row above
// moves it up, the last rows going cut it.
TEST_F(BlockMarkTest, FollowsDeletedRows) {
  struct Case {
    const char* name;
    int start, end, row, count;
    const char* mark;
  } cases[] = {
      {"only row of the block", 3, 3, 3, 1, "-1--1 m0"},     {"row above", 3, 4, 1, 1, "2-3 m0"},
      {"first row of a longer block", 3, 4, 3, 1, "3-3 m0"}, {"rows below", 1, 2, 4, 2, "1-2 m0"},
      {"the table's end", 4, 5, 4, 2, "-1--1 m0"},           {"into the table's end", 3, 5, 4, 2, "3-3 m0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->EmptyTable();
    AddRows({{"1"}, {"a"}, {"b"}, {"2"}, {"c"}});
    editor->BlockStart = c.start;
    editor->BlockEnd = c.end;
    item->SetRecNo(c.row);
    DeleteRows(*editor, c.count);
    EXPECT_EQ(Mark(), c.mark);
  }
  editor->BlockStart = 2;
  editor->BlockEnd = 6;
  ClipBlockToRows(*editor, 4);
  EXPECT_EQ(Mark(), "2-4 m0");
}

// The cell colour by block, fixed switch, row mark and data; other states
// darker.
TEST_F(BlockMarkTest, ColoursCells) {
  BodyCellColours colours;
  colours.Mark = 0x0000FF;
  colours.Fixed = 0x00FF00;
  colours.HasItemNo = 0xFF0000;
  colours.ItemData = 0x808080;
  colours.Empty = 0xFFFFFF;
  editor->BlockStart = 2;
  editor->BlockEnd = 3;
  editor->BlockMode = 1;
  editor->BlockFields = {"F2", "F3"};
  struct Case {
    const char* name;
    int row;
    const char* field;
    bool fixedOn, marked, data;
    std::uint32_t colour;
  } cases[] = {
      {"in the field block", 3, "f2", true, true, true, 0x0000FF},
      {"beside the field block", 3, "F4", false, true, true, 0xFF0000},
      {"below the block", 4, "F2", true, true, true, 0x00FF00},
      {"row with data", 1, "F2", false, false, true, 0x808080},
      {"empty row", 1, "F2", false, false, false, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    colours.FixedOn = c.fixedOn;
    EXPECT_EQ(BodyCellColour(*editor, colours, c.row, c.field, c.marked, c.data, true), c.colour);
    EXPECT_EQ(BodyCellColour(*editor, colours, c.row, c.field, c.marked, c.data, false),
              ShadeColor(c.colour, 30));
  }
  editor->BlockMode = 0;
  EXPECT_EQ(BodyCellColour(*editor, colours, 2, "F9", false, false, true), 0x0000FFu);
}

// Aligning pulls the next values of the item up into the current row's
// empty fields; a read-only file stays as it is.
TEST_F(BlockMarkTest, AlignsTheCurrentRow) {
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    item->EmptyTable();
    AddRows({{"1", "", "a"}, {"", "x", ""}, {"2", "y", "b"}});
    editor->ReadOnlyData = readOnly;
    item->SetRecNo(1);
    AlignCurrentRow(*editor);
    item->SetRecNo(1);
    EXPECT_EQ(Trim(At(1, 2)), readOnly ? "" : "x");
    EXPECT_TRUE(editor->ExitOnPost && editor->EnterOnScroll && editor->ExitOnScroll);
  }
}

}  // namespace
}  // namespace vyr
