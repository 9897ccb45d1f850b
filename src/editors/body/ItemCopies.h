// Blank rows around the items of the line-item editor's body and copies of
// items chosen by their numbers or in the advanced data-copy window.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class BodyEditor;

// The choices of the blank-row dialog.
enum class BlankRowChoice {
  HeadingRowsBeforeItems = 1,  // count "B" rows before every item
  BlankRowsBetweenItems,       // count blank rows before every item after the first
  DeleteBlankRowsAbove,        // up to count blank rows right above every item
  DeleteAllBlankRows,
};

// Applies the choice over the whole body (a count of 0 or less inserts or
// deletes nothing); the body goes to its first row. Rows the walk inserts
// or deletes move the marked block.
void ApplyBlankRowChoice(BodyEditor& editor, BlankRowChoice choice, int count);

// Copies the rows of the items numbered first to last (each with its
// continuation rows; with skipBlank only rows holding some text) copies
// times before the current row, in their order; the cursor stays on that
// row number, now the first copied row. The block mark is cleared when
// items were found. Returns the rows inserted.
int CopyItemsByNumber(BodyEditor& editor, int first, int last, bool skipBlank, int copies);

// One line of the copy-by-number dialog.
struct ItemCopyLine {
  int First = 0, Last = 0, Copies = 1;
};
// Runs the lines with a range (both numbers above 0, last not below
// first) so that their copies stand before the current row in the order of
// the lines. Returns the rows inserted.
int CopyItemLines(BodyEditor& editor, const std::vector<ItemCopyLine>& lines, bool skipBlank);

// The kind of a body type the advanced data-copy window takes: 1 packing
// list, 2 trade-facilitation body, 3 other forms, 0 items and condensed
// list.
int AdvanceDataCopyKind(const std::string& bodyType);
// The advanced data-copy window within the open data file, over the
// editor's tables; on OK the body is read again. Nothing for a read-only
// file. True on OK.
bool CopyBySelection(BodyEditor& editor);

}  // namespace vyr
