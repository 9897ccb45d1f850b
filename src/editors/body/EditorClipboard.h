// The line-item editor's clipboards: its own list of fixed-width row
// records beside the system clipboard's readable text, and the copy, cut,
// erase and paste commands over the marked block or the current cell. Each
// command that changes rows runs as one batch update.
#pragma once

#include <string>
#include <vector>

#include "editors/body/BlockMark.h"

namespace vyr {

class BodyEditor;
class DataSet;

// What the clipboards hold.
enum ClipboardKinds : int {
  kClipboardRows = 1,   // row records in OwnClipboard
  kClipboardValue = 2,  // one cell value in Text
  kClipboardTable = 3,  // lines of TAB-separated cells
  kClipboardOther = 4,  // a text from elsewhere or a part of a cell
};

struct EditorClipboard {
  std::vector<std::string> OwnClipboard;
  int Kind = 0;
  std::string Text;
  // Big5 bytes of the text last put on, or taken from, the system clipboard.
  int TextLength = -1;
};

// Where a command works: the active grid's columns from the first (none
// when no grid is active), its selected column, the current field, and the
// cell editor's (or focused edit's) selection, the text before its caret
// and the text before and after what a paste replaces (the selection, or
// nothing at the caret).
struct ClipboardPlace {
  std::vector<BlockGridColumn> Columns;
  int SelectedColumn = 0;
  std::string CurrentField;
  bool CopyNotWrap = false;
  bool HasSelection = false;
  std::string SelectedText;
  std::string TextBeforeCaret;
  std::string PasteHead, PasteTail;
  // A data-bound edit of a declaration-style screen has the focus: its
  // whole text, and its selection above.
  bool InEdit = false;
  std::string EditText;
};

// The current row as a record: every F field in table order, padded with
// blanks or cut to its size without splitting a Big5 character, trailing
// blanks removed.
std::string RowRecord(DataSet& body);
// Fills the row being edited from a record cut into pieces of each field's
// size; a piece past the end is empty, a field that refuses is skipped.
void FillRowFromRecord(DataSet& body, const std::string& record);
// A text too long for a field: its first wrapped line (copyNotWrap) or all
// its lines of at most width bytes, continuation lines trimmed on the left.
std::vector<std::string> CutToFieldWidth(const std::string& text, int width, bool copyNotWrap);

// Copies the block (row records, or the block fields joined by TAB) or the
// current cell to both clipboards; the row stays. From a focused edit only
// its selection, or its whole text, is copied. Nothing on a read-only file.
void CopyBlock(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place);
// Copies, then removes the block's rows or cells and unmarks it; the cursor
// stays on the same data row; without a block a focused edit's field is
// emptied. False when nothing was cut.
bool CutBlock(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place);
// Copies, then empties the block's fields (or the current cell); the block
// stays marked and the rows stay.
void EraseBlock(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place);
// Pastes above the current row (row records), into the current cell (one
// value) or into new cells from the selected column down (a text table).
// A focused edit takes the first line of the system clipboard's text, put
// back there for the edit's own paste: true with kind 4 leaves that paste
// to it. False when nothing was pasted.
bool PasteInsert(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place);
// Pastes over the rows from the current one; addLines inserts blank rows
// for the lines first, onlyWhereNeeded only before rows that start an item.
bool PasteOverlay(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place, bool addLines,
                  bool onlyWhereNeeded);

// The rows of the item around the current row, for the write-back to the
// reference tables: from its numbered row (row 1 when none is above) to
// the row before the next marked row, trailing blank rows left out; both
// -1 on an empty body. The current row stays.
void GetItemRowRange(BodyEditor& editor, int& first, int& last);

// A copy of the marked block pasted at the current row when the row lies
// outside it; the block stays marked on its data. False when nothing was
// pasted.
bool CopyBlockHere(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place);
// The marked block cut and pasted at the current row, and marked there: a
// field block at the current field's column, over as many visible columns
// as it had; a row block only from a row outside it.
bool MoveBlockHere(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place);

}  // namespace vyr
