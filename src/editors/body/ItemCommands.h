// The item commands of the line-item editor: an item is the row whose row
// mark holds a number and the unmarked rows below it. A new item after the
// current one, the current item deleted, the next item (or a new one at the
// end), a copy of the item above, copies of a field from the rows above, a
// jump to an item number, and the deletions of the deletion dialog. Each
// runs as one batch update; none changes a read-only file.
#pragma once

#include <string>

namespace vyr {

class BodyEditor;
struct BodyDeleteDialog;

// A new row after the current item numbered one above it; the later items
// move up by one. An empty body gets item 1. With the setting NewItemAndCopy
// the new item is a copy of the item above. The cursor goes to the new item.
void InsertOneItem(BodyEditor& editor);
// Deletes the item that holds the current row; the later items move down
// by one and the cursor stays at the same place (the last row when none
// is left there).
void DeleteOneItem(BodyEditor& editor);
// The next row with a row mark, or a new row at the end numbered one above
// the item the cursor is in (none when that mark is no number).
void JumpToNextItem(BodyEditor& editor);
// Copies the item above the current one (setting AltJCopyPriorItem, or a
// current row that starts an item) or the item above the next item start
// below the cursor, before that row; renumbers with AutoItemRenumber.
void CopyOneItem(BodyEditor& editor);
// n new rows (n cut to the rows above) before the current one whose current
// field is copied from the row n places above; the cursor goes to the first.
void InsertRowsCopyField(BodyEditor& editor, int n);
// The same with n cells inserted into the current field within the item.
void InsertCellsCopyField(BodyEditor& editor, int n);
// The first row whose F1 reads as a number at least itemNo (the last row
// when none); nothing for a number not above 0.
void JumpToOneItem(BodyEditor& editor, int itemNo);

// The deletion steps of the dialog.
// From the first row whose mark is a number at least from, every row up to
// a row marked "T" or numbered above to (headings "B" only withHeadings);
// the total block ("T" rows) goes too.
void DeleteItemRange(BodyEditor& editor, int from, int to, bool withHeadings);
// Empties the fields numbered from..to on every row.
void ClearFieldRange(BodyEditor& editor, int from, int to);
// Deletes every row whose trimmed row mark is a or b.
void DeleteRowsWithMarks(BodyEditor& editor, const std::string& a, const std::string& b);
void DeleteAllBlankRows(BodyEditor& editor);
// The dialog's choices in their order: everything, or the item range, the
// field range, subtotals and totals, blank rows (a range whose bounds are
// missing or reversed is passed over). True when a choice ran.
bool ApplyBodyDeleteChoices(BodyEditor& editor, const BodyDeleteDialog& choices);

}  // namespace vyr
