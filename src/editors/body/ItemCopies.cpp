/*
 * Reworks the rows of an editor's body in bulk: it adds or removes rows around the items and
 * copies items chosen by number. The walks go by row number and treat a row as an item when its
 * row mark reads as a positive number. Both entry points that walk the body first switch its
 * controls off and post a row still in edit, then move the cursor freely and put it somewhere
 * definite at the end. CopyItemLines is a loop over CopyItemsByNumber, while CopyBySelection
 * leaves the work to a dialog and only reloads the body afterwards.
 */
#include "editors/body/ItemCopies.h"

#include <string>

#include "common/datafile/BodyRoutines.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BlockMark.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ItemCommands.h"
#include "editors/body/RowCommands.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Controls of the body off for a walk that moves through every row.
class ControlsOff {
 public:
  // Pairing the two calls with the object's lifetime switches the controls back on at an early
  // return or an exception too.
  explicit ControlsOff(DataSet& body) : body_(body) { body_.DisableControls(); }
  ~ControlsOff() { body_.EnableControls(); }
  ControlsOff(const ControlsOff&) = delete;
  ControlsOff& operator=(const ControlsOff&) = delete;

 private:
  DataSet& body_;
};

void PostEditedRow(DataSet& body) {
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
}

// Leaves the cursor on the row, so callers restore the position themselves. A missing mark field
// reads as an empty mark.
std::string CopyRowMarkAt(BodyEditor& editor, int row) {
  DataSet& body = editor.DataTable();
  body.SetRecNo(row);
  const Field* mark = body.FindField(editor.RowMarkField());
  return mark == nullptr ? std::string() : Trim(mark->AsString());
}

// The item number of a row mark; -1 when it is none.
int CopiedItemNumber(const std::string& mark) {
  std::int64_t value = 0;
  return TryTextToInt(mark, value) && value > 0 && value <= 0x7fffffff ? static_cast<int>(value) : -1;
}

void InsertHeadingRows(BodyEditor& editor, int count) {
  DataSet& body = editor.DataTable();
  // Going upward keeps the row numbers still to visit valid, as an insert only shifts the rows
  // from its place down. With items at rows 1 and 3 and a count of 1, row 3 is served first and
  // the items end at rows 2 and 5.
  for (int row = body.RecordCount(); row >= 1; --row) {
    if (CopiedItemNumber(CopyRowMarkAt(editor, row)) <= 0) continue;
    for (int i = 0; i < count; ++i) {
      body.SetRecNo(row);
      try {
        body.Insert();
        body.FieldByName(editor.RowMarkField()).SetAsString("B");
        body.Post();
        // The block moves only after the post succeeded; a failed insert is cancelled and the walk
        // goes on.
        editor.ShiftBlockOnInsert(row);
      } catch (const DbError&) {
        body.Cancel();
      }
    }
  }
}

void DeleteRowAt(BodyEditor& editor, int row) {
  editor.DataTable().SetRecNo(row);
  editor.DataTable().Delete();
  ShiftBlockOnDelete(editor, row);
}

void DeleteBlankRowsAbove(BodyEditor& editor, int count) {
  DataSet& body = editor.DataTable();
  for (int row = body.RecordCount(); row >= 1 && !body.IsEmpty(); --row) {
    if (CopiedItemNumber(CopyRowMarkAt(editor, row)) <= 0) continue;
    // Each deletion above moves the item up by one, so row is lowered with it and still points at
    // the item. An item at row 5 with blank rows 3 and 4 and a count of 2 ends at row 3. The first
    // row that is not blank ends the run.
    for (int removed = 0; removed < count && row > 1; ++removed, --row) {
      body.SetRecNo(row - 1);
      if (!IsBlankRow(body)) break;
      DeleteRowAt(editor, row - 1);
    }
  }
}

}  // namespace

void ApplyBlankRowChoice(BodyEditor& editor, BlankRowChoice choice, int count) {
  DataSet& body = editor.DataTable();
  ControlsOff off(body);
  PostEditedRow(body);
  switch (choice) {
    case BlankRowChoice::HeadingRowsBeforeItems:
      if (count > 0) InsertHeadingRows(editor, count);
      break;
    case BlankRowChoice::BlankRowsBetweenItems:
      InsertRowsBetweenItems(body, count, editor.RowMarkField());
      break;
    case BlankRowChoice::DeleteBlankRowsAbove:
      if (count > 0) DeleteBlankRowsAbove(editor, count);
      break;
    case BlankRowChoice::DeleteAllBlankRows: DeleteAllBlankRows(editor); break;
  }
  // The marked block must not reach past the last row after deletions.
  ClipBlockToRows(editor, body.RecordCount());
  if (!body.IsEmpty()) body.First();
}

int CopyItemsByNumber(BodyEditor& editor, int first, int last, bool skipBlank, int copies) {
  DataSet& body = editor.DataTable();
  if (body.IsEmpty() || copies <= 0) return 0;
  ControlsOff off(body);
  PostEditedRow(body);
  const int here = body.RecNo();
  int from = -1, to = -1;
  const int rows = body.RecordCount();
  for (int row = 1; row <= rows;) {
    const int number = CopiedItemNumber(CopyRowMarkAt(editor, row));
    if (number < first || number > last) {
      // A higher number ends the scan only once a match was found; before that it is skipped. For
      // item 2 at row 4 with unmarked rows 5 and 6 and item 3 at row 7, the span becomes 4 to 6.
      if (number > last && from > 0) break;
      ++row;
      continue;
    }
    if (from < 0) from = row;
    to = row++;
    while (row <= rows && CopyRowMarkAt(editor, row).empty()) to = row++;
  }
  if (from < 0) {
    body.SetRecNo(here);
    return 0;
  }
  ClearBlockMark(editor);
  // The texts are taken before the first insert, because inserting above the source rows would
  // change their numbers.
  std::vector<std::vector<std::string>> buffer;
  for (int row = from; row <= to; ++row) {
    body.SetRecNo(row);
    if (skipBlank && IsBlankRow(body)) continue;
    std::vector<std::string> texts;
    for (int i = 0; i < body.FieldCount(); ++i) texts.push_back(body.Fields(i).AsString());
    buffer.push_back(std::move(texts));
  }
  int at = here;
  for (int copy = 0; copy < copies; ++copy) {
    for (const std::vector<std::string>& texts : buffer) {
      body.SetRecNo(at);
      body.Insert();
      for (std::size_t i = 0; i < texts.size(); ++i) body.Fields(static_cast<int>(i)).SetAsString(texts[i]);
      body.Post();
      // The next row goes below the one just inserted, which keeps the order. From row 3, two
      // buffered rows copied twice fill rows 3 to 6, and 7 - 3 = 4 is returned.
      ++at;
    }
  }
  body.SetRecNo(here);
  return at - here;
}

int CopyItemLines(BodyEditor& editor, const std::vector<ItemCopyLine>& lines, bool skipBlank) {
  int inserted = 0;
  // Each call inserts at the same row number and pushes earlier copies down, so running the lines
  // backwards leaves the first line's copies on top.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (line->First > 0 && line->Last > 0 && line->Last >= line->First)
      inserted += CopyItemsByNumber(editor, line->First, line->Last, skipBlank, line->Copies);
  return inserted;
}

int AdvanceDataCopyKind(const std::string& bodyType) {
  if (bodyType == "P") return 1;
  if (bodyType == "X") return 2;
  if (bodyType == "T") return 3;
  return 0;
}

bool CopyBySelection(BodyEditor& editor) {
  if (editor.ReadOnlyData) return false;
  AdvanceDataCopyDialog dialog;
  dialog.InitialKind = AdvanceDataCopyKind(editor.CurBodyType());
  dialog.FieldDefTable = editor.FileFieldDefs;
  dialog.BodyTable = &editor.DataTable();
  dialog.EntryTable = editor.EntryTable;
  if (ShowAdvanceDataCopyDialog(dialog) != kDialogOK) return false;
  // The dialog works on the editor's own body table, so the rows are read again after OK.
  if (editor.DataTable().Active()) editor.DataTable().Refresh();
  return true;
}

}  // namespace vyr
