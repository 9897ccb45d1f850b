// The marked block of the line-item editor: a row block of whole rows or a
// field block of adjacent grid columns over a range of rows, marked, grown,
// shrunk and moved by the block commands, and the background colour of a
// body cell by block, row mark and data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vyr {

class BodyEditor;

// A column of the active grid: its field and whether it is shown.
struct BlockGridColumn {
  std::string Field;
  bool Visible = true;
};

// The commands answer true when the grid needs repainting.

// Marks at row: a row block without a field, a field block with one. A
// field block widens from its columns to the field's over the visible
// columns of the active grid (none given: no grid is active). The row
// extends the block up or down; on the block's first or last row a row
// block shrinks to that row while a field block keeps its rows.
bool SetBlockMark(BodyEditor& editor, int row, const std::string& field,
                  const std::vector<BlockGridColumn>& columns);
// On the block's first row the block grows one row (not past rowCount);
// elsewhere a one-row block starts at row.
bool GrowBlock(BodyEditor& editor, int row, int rowCount);
// The block loses its last row; a one-row block stays; without a block a
// one-row block starts at row.
bool ShrinkBlock(BodyEditor& editor, int row);
bool MoveBlockUp(BodyEditor& editor);
bool MoveBlockDown(BodyEditor& editor, int rowCount);
// Cuts the block to the rows left; a block wholly past them is unmarked.
void ClipBlockToRows(BodyEditor& editor, int rowCount);
void ClearBlockMark(BodyEditor& editor);
// True when the cell lies in the block: a row of it, and for a field block
// a field of it (case ignored).
bool InBlock(const BodyEditor& editor, int row, const std::string& field);

// The screen colours of body cells.
struct BodyCellColours {
  std::uint32_t Mark = 0, Fixed = 0, HasItemNo = 0, ItemData = 0, Empty = 0;
  bool FixedOn = false;  // one colour for every cell outside the block
  static BodyCellColours FromSettings();
};
// The cell's background: the block colour, the fixed colour, the colour of
// a row with a row mark, of a row with data, or of an empty row; a cell
// drawn selected, focused or fixed is darkened by 30.
std::uint32_t BodyCellColour(const BodyEditor& editor, const BodyCellColours& colours, int row,
                             const std::string& field, bool rowMarked, bool rowHasData, bool plainState);
// The same for the cell of the body's row (1-based) as stored: marked when
// its row-mark field holds a value, with data when any field does.
std::uint32_t BodyRowCellColour(BodyEditor& editor, const BodyCellColours& colours, int row,
                                const std::string& field, bool plainState);

// Fills every empty field of the current row with the next non-empty value
// of that field below it within the item; nothing on a read-only file. The
// table's scroll and post events stay off meanwhile.
void AlignCurrentRow(BodyEditor& editor);

}  // namespace vyr
