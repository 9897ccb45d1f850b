/*
 * Keeps the marked block of the body editor and picks cell colours from it. The block lives in the
 * editor itself: BlockStart and BlockEnd are 1-based rows, both included, BlockMode is 0 for whole
 * rows and 1 for fields, and BlockFields names the columns of a field block. The commands change
 * this state and return whether the grid must be repainted; InBlock reads it when a cell is
 * coloured. A BlockStart of 0 or less means no block, whatever the other members hold.
 */
#include "editors/body/BlockMark.h"

#include "common/Global.h"
#include "common/forms/ColorShades.h"
#include "common/forms/EditorRoutines.h"
#include "editors/body/BodyEditor.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

bool HasBlock(const BodyEditor& editor) { return editor.BlockStart > 0; }

// A mode of 0 or 1 is kept, so a field block restarted on one row still covers the same
// BlockFields.
void MarkSingleRow(BodyEditor& editor, int row) {
  editor.BlockStart = editor.BlockEnd = row;
  if (editor.BlockMode != 0 && editor.BlockMode != 1) editor.BlockMode = 0;
}

int BlockColumnOf(const std::vector<BlockGridColumn>& columns, const std::string& field) {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (Big5SameText(columns[i].Field, field)) return static_cast<int>(i);
  return -1;
}

// Widens a field block to the columns from its first field to the field, or
// from the field to its last when the field lies left of the block.
void WidenBlockFields(BodyEditor& editor, const std::string& field,
                      const std::vector<BlockGridColumn>& columns) {
  // The caller has made sure BlockFields is not empty, which front() and back() need. Its names
  // stand in grid order, so they are the block's left and right edges.
  const int first = BlockColumnOf(columns, editor.BlockFields.front());
  const int target = BlockColumnOf(columns, field);
  const int last = BlockColumnOf(columns, editor.BlockFields.back());
  if (first < 0 || target < 0 || last < 0) return;
  // With the block on columns 2 to 4, a field at column 5 gives 2 to 5 and one at 0 gives 0 to 4;
  // one at 3 lies inside and narrows the block to 2 to 3.
  const int from = target < first ? target : first;
  const int to = target < first ? last : target;
  std::vector<std::string> fields;
  for (int i = from; i <= to; ++i)
    if (columns[static_cast<std::size_t>(i)].Visible)
      fields.push_back(columns[static_cast<std::size_t>(i)].Field);
  // When every column of the range is hidden the old fields stay, since a field block without
  // fields would cover no cell.
  if (!fields.empty()) editor.BlockFields = std::move(fields);
}

}  // namespace

bool SetBlockMark(BodyEditor& editor, int row, const std::string& field,
                  const std::vector<BlockGridColumn>& columns) {
  const bool fieldBlock = !field.empty();
  editor.BlockMode = fieldBlock ? 1 : 0;
  if (fieldBlock) {
    // Without a block, fields left over from an earlier one are replaced and not widened.
    if (!HasBlock(editor) || editor.BlockFields.empty())
      editor.BlockFields = {field};
    else if (!columns.empty())
      WidenBlockFields(editor, field, columns);
  }
  // With rows 3 to 6 marked, row 2 gives 2 to 6, row 9 gives 3 to 9 and row 5 gives 3 to 5. Row 3
  // or 6 reduces a row block to that single row, while a field block keeps 3 to 6.
  if (!HasBlock(editor)) {
    editor.BlockStart = editor.BlockEnd = row;
  } else if (row < editor.BlockStart) {
    editor.BlockStart = row;
  } else if (row > editor.BlockStart && row != editor.BlockEnd) {
    editor.BlockEnd = row;
  } else if (!fieldBlock) {
    editor.BlockStart = editor.BlockEnd = row;
  }
  return true;
}

// Repeated calls on the same row lengthen the block downwards: from row 4 the first gives 4 to 4,
// the next 4 to 5, until rowCount is reached.
bool GrowBlock(BodyEditor& editor, int row, int rowCount) {
  if (HasBlock(editor) && row == editor.BlockStart) {
    if (editor.BlockEnd >= rowCount) return false;
    ++editor.BlockEnd;
  } else {
    MarkSingleRow(editor, row);
  }
  return true;
}

bool ShrinkBlock(BodyEditor& editor, int row) {
  if (!HasBlock(editor)) {
    MarkSingleRow(editor, row);
    return true;
  }
  if (editor.BlockStart >= editor.BlockEnd) return false;
  --editor.BlockEnd;
  return true;
}

bool MoveBlockUp(BodyEditor& editor) {
  // Also covers the missing block, whose start of -1 is below 2. Both ends move together, so the
  // length stays.
  if (editor.BlockStart < 2) return false;
  --editor.BlockStart;
  --editor.BlockEnd;
  return true;
}

bool MoveBlockDown(BodyEditor& editor, int rowCount) {
  // HasBlock is needed here, as an end of -1 would pass the test against rowCount.
  if (!HasBlock(editor) || editor.BlockEnd >= rowCount) return false;
  ++editor.BlockStart;
  ++editor.BlockEnd;
  return true;
}

void ClipBlockToRows(BodyEditor& editor, int rowCount) {
  if (!HasBlock(editor)) return;
  // With 5 rows left, a block of 6 to 8 is unmarked and one of 4 to 8 becomes 4 to 5. Mode and
  // fields stay as they were, unlike in ClearBlockMark.
  if (rowCount < editor.BlockStart)
    editor.BlockStart = editor.BlockEnd = -1;
  else if (editor.BlockEnd > rowCount)
    editor.BlockEnd = rowCount;
}

void ClearBlockMark(BodyEditor& editor) {
  editor.BlockFields.clear();
  editor.BlockMode = 0;
  editor.BlockStart = editor.BlockEnd = -1;
}

bool InBlock(const BodyEditor& editor, int row, const std::string& field) {
  if (!HasBlock(editor) || row < editor.BlockStart || row > editor.BlockEnd) return false;
  // A row block covers every column, so the field is not looked at.
  if (editor.BlockMode == 0) return true;
  for (const std::string& name : editor.BlockFields)
    if (Big5SameText(name, field)) return true;
  return false;
}

BodyCellColours BodyCellColours::FromSettings() {
  BodyCellColours colours;
  colours.Mark = static_cast<std::uint32_t>(Global.BodyMarkColor);
  colours.Fixed = static_cast<std::uint32_t>(Global.BodyFixGridColor);
  colours.HasItemNo = static_cast<std::uint32_t>(Global.BodyHasItemNoColor);
  colours.ItemData = static_cast<std::uint32_t>(Global.BodyItemDataColor);
  colours.Empty = static_cast<std::uint32_t>(Global.BodyEmptyDataColor);
  colours.FixedOn = Global.Settings.On("BodyGridFixColor");
  return colours;
}

std::uint32_t BodyCellColour(const BodyEditor& editor, const BodyCellColours& colours, int row,
                             const std::string& field, bool rowMarked, bool rowHasData, bool plainState) {
  // The first condition that holds decides: the block shows even over the fixed colour, and with
  // the fixed colour on, row marks and data make no difference.
  std::uint32_t colour = colours.Empty;
  if (InBlock(editor, row, field))
    colour = colours.Mark;
  else if (colours.FixedOn)
    colour = colours.Fixed;
  else if (rowMarked)
    colour = colours.HasItemNo;
  else if (rowHasData)
    colour = colours.ItemData;
  return plainState ? colour : ShadeColor(colour, 30);
}

std::uint32_t BodyRowCellColour(BodyEditor& editor, const BodyCellColours& colours, int row,
                                const std::string& field, bool plainState) {
  DataSet& body = editor.DataTable();
  // Rows count from 1 here but from 0 in FieldTextAt. A field of nothing but blanks counts as
  // empty.
  const auto filled = [&body, row](int index) { return !Trim(body.FieldTextAt(row - 1, index)).empty(); };
  const Field* mark = body.FindField(editor.RowMarkField());
  const bool marked = mark != nullptr && filled(mark->Index());
  bool data = marked;
  // A marked row already has data, so the fields are searched only for an unmarked one, up to the
  // first filled field.
  for (int i = 0; i < body.FieldCount() && !data; ++i) data = filled(i);
  return BodyCellColour(editor, colours, row, field, marked, data, plainState);
}

void AlignCurrentRow(BodyEditor& editor) {
  if (editor.ReadOnlyData) return;
  DataSet& body = editor.DataTable();
  if (body.IsEmpty()) return;
  // The previous values are put back, not simply true, so events a caller had already switched off
  // stay off.
  const bool exitOnPost = editor.ExitOnPost, enterOnScroll = editor.EnterOnScroll;
  const bool exitOnScroll = editor.ExitOnScroll;
  editor.ExitOnPost = editor.EnterOnScroll = editor.ExitOnScroll = false;
  try {
    AlignRecordFields(body, editor.RowMarkField(), body.FieldCount() - 1);
  } catch (...) {
    editor.ExitOnPost = exitOnPost;
    editor.EnterOnScroll = enterOnScroll;
    editor.ExitOnScroll = exitOnScroll;
    throw;
  }
  editor.ExitOnPost = exitOnPost;
  editor.EnterOnScroll = enterOnScroll;
  editor.ExitOnScroll = exitOnScroll;
}

}  // namespace vyr
