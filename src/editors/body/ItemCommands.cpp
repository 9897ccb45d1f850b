// Item commands of the line-item editor.
#include "editors/body/ItemCommands.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/ItemCommandDialogs.h"
#include "editors/body/Renumber.h"
#include "editors/body/RowCommands.h"
#include "platform/db/DataSet.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Edits a body table item by item, finding where an item starts by its row mark or, for copying,
// by its data fields. The commands check that the change is allowed, open a batch, search by
// moving the table's own cursor, change rows and then place the cursor. That cursor is shared with
// the helpers, which move it freely, so row numbers (counted from 1) are saved first and set again
// before an insert or write. Inserting and deleting rows must also keep the editor's marked block
// in step.
std::string ItemRowMark(BodyEditor& editor) { return Trim(editor.GetFieldText(editor.RowMarkField())); }

// The number is written only on success. InsertOneItem relies on this: its 0 survives a search
// over rows without a numeric mark.
bool ItemMarkNumber(const std::string& mark, int& number) {
  std::int64_t value = 0;
  if (!TryTextToInt(Trim(mark), value)) return false;
  number = static_cast<int>(value);
  return true;
}

// The fields that carry an item's data: quantity, declared quantity and
// item number of the item bodies; carton and item number of the packing
// list; declared quantity and item number of the condensed list.
std::vector<std::string> ItemDataFields(const std::string& bodyType) {
  const auto& roles = Global.Roles;
  if (bodyType == "I" || bodyType == "X" || bodyType == "T")
    return {roles.BodyField("IV01"), roles.BodyField("IV09"), roles.BodyField("IV00")};
  if (bodyType == "P") return {roles.BodyField("PK01"), roles.BodyField("PK00")};
  return {roles.BodyField("ST22"), roles.BodyField("ST20")};
}

// Looks at the row the cursor is on, so the caller positions it first. A role without a field is
// skipped, and one filled field is enough.
bool RowHasItemData(BodyEditor& editor, const std::vector<std::string>& fields) {
  for (const std::string& field : fields)
    if (!field.empty() && !Trim(editor.GetFieldText(field)).empty()) return true;
  return false;
}

// Every field but the row mark is blank.
bool BlankButRowMark(DataSet& body, const std::string& markField) {
  for (int i = 0; i < body.FieldCount(); ++i) {
    Field& field = body.Fields(i);
    if (field.FieldName() != markField && !Trim(field.AsString()).empty()) return false;
  }
  return true;
}

// Every row mark from the row on that is a whole number moves by delta.
void ShiftItemNumbers(BodyEditor& editor, int fromRow, int delta) {
  DataSet& body = editor.DataTable();
  const std::string& markField = editor.RowMarkField();
  // Blank marks and letters such as B, S or T stay as they are. The cursor is left on the last row
  // visited, so callers set it again.
  for (int row = fromRow; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    int number = 0;
    if (ItemMarkNumber(ItemRowMark(editor), number))
      editor.SetFieldText(markField, editor.FormatFieldText(std::to_string(number + delta), markField));
  }
}

// The nearest row above the row whose item data is not empty; 1 when none.
int ItemStartAbove(BodyEditor& editor, int row, const std::vector<std::string>& fields) {
  DataSet& body = editor.DataTable();
  // The start is judged by the item data, not by the row mark, so an unmarked row with a quantity
  // counts as one. Without such a row the answer 1 makes the copy take everything above.
  for (int above = row - 1; above >= 1; --above) {
    body.SetRecNo(above);
    if (RowHasItemData(editor, fields)) return above;
  }
  return 1;
}

// Copies of the rows from the item start above the row down to the row
// before it, inserted before the row; returns the rows inserted.
int CopyItemAboveBefore(BodyEditor& editor, int row, const std::vector<std::string>& fields) {
  const int source = ItemStartAbove(editor, row, fields);
  // With the row at 5 and the nearest data in row 3, two rows (3 and 4) are copied. For row 1 the
  // difference is 0 and nothing is above to copy.
  if (row - source <= 0) return 0;
  // The search has moved the cursor, and the copy takes the rows above wherever it stands.
  editor.DataTable().SetRecNo(row);
  return editor.CopyLinesAbove(row - source, Global.Settings.On("AltJCopySpaceLine"),
                               Global.Settings.On("CopyDescription"));
}

void DeleteItemRowAt(BodyEditor& editor, int row) {
  DataSet& body = editor.DataTable();
  body.SetRecNo(row);
  body.Delete();
  // The marked block is held as row numbers, so it has to follow each single deletion.
  ShiftBlockOnDelete(editor, row);
}

}  // namespace

void InsertOneItem(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  const std::string markField = editor.RowMarkField();
  if (editor.ReadOnlyData || body.FindField(markField) == nullptr) return;
  BatchUpdate batch(editor);
  if (body.IsEmpty()) {
    const std::string first = editor.FormatFieldText("1", markField);
    body.Append();
    body.FieldByName(markField).SetAsString(first);
    body.Post();
    return;
  }
  const int current = body.RecNo();
  const int rows = body.RecordCount();
  int number = 0;
  int numberedRow = 0;
  // Looks for the number of the item the cursor is in, starting with the current row itself.
  // Without one the number stays 0 and the new item becomes 1.
  for (int row = current; row >= 1 && numberedRow == 0; --row) {
    body.SetRecNo(row);
    if (ItemMarkNumber(ItemRowMark(editor), number)) numberedRow = row;
  }
  int newRow = 0;
  body.SetRecNo(current);
  if (current == rows && BlankButRowMark(body, markField)) {
    // A blank last row takes the number; one numbered already keeps it.
    newRow = current;
    if (numberedRow == current) --number;
  } else {
    // The new row goes before the next row with any mark, also a letter, so it lands after the
    // unmarked rows of the current item.
    for (int row = current + 1; row <= rows && newRow == 0; ++row) {
      body.SetRecNo(row);
      if (!ItemRowMark(editor).empty()) newRow = row;
    }
    if (newRow > 0) {
      body.SetRecNo(newRow);
      editor.ShiftBlockOnInsert(newRow);
      body.Insert();
      body.Post();
    } else {
      newRow = rows + 1;
      AppendBlankRow(body);
    }
  }
  body.SetRecNo(newRow);
  // Writes the number of the item above on purpose, because the shift that follows starts at this
  // same row. With item 1 in row 1, item 2 in row 3 and the cursor in row 2, row 3 is inserted as
  // 1; the shift makes it 2 and the old item 2 becomes 3.
  editor.SetFieldText(markField, editor.FormatFieldText(std::to_string(number), markField));
  ShiftItemNumbers(editor, newRow, 1);
  if (Global.Settings.On("NewItemAndCopy") && newRow > 1) {
    // The new item is a copy of the one above, under the new number.
    const int copied = CopyItemAboveBefore(editor, newRow, ItemDataFields(editor.CurBodyType()));
    if (copied > 0) {
      // The copies push the blank new row down by their count. With the new row at 3 and two rows
      // copied, the blank one is now row 5 and goes, while row 3, the first copy, takes the
      // number.
      DeleteItemRowAt(editor, newRow + copied);
      body.SetRecNo(newRow);
      editor.SetFieldText(markField, editor.FormatFieldText(std::to_string(number + 1), markField));
    }
  }
  body.SetRecNo(newRow);
}

void DeleteOneItem(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData || body.FindField(editor.RowMarkField()) == nullptr) return;
  BatchUpdate batch(editor);
  if (body.IsEmpty()) return;
  int first = body.RecNo();
  // Climbs to the nearest marked row. If no mark is found, row 1 is taken as the start of the
  // item.
  for (; first > 1; --first) {
    body.SetRecNo(first);
    if (!ItemRowMark(editor).empty()) break;
  }
  DeleteItemRowAt(editor, first);
  // The row index does not advance, since each deletion brings the next row up to the same place.
  // The loop ends at the next marked row or at the end of the table.
  while (first <= body.RecordCount()) {
    body.SetRecNo(first);
    if (!ItemRowMark(editor).empty()) break;
    DeleteItemRowAt(editor, first);
  }
  if (first <= body.RecordCount()) {
    ShiftItemNumbers(editor, first, -1);
    body.SetRecNo(first);
  } else if (!body.IsEmpty()) {
    body.Last();
  }
}

void JumpToNextItem(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  const std::string markField = editor.RowMarkField();
  if (body.FindField(markField) == nullptr) return;
  BatchUpdate batch(editor);
  if (body.IsEmpty()) return;
  const int current = body.RecNo();
  std::string previous;
  // Headings and subtotals (B, S) are passed over in the search for the current item's mark. Any
  // other text ends it, so a T row yields no number and no new item is added.
  for (int row = current; row >= 1 && previous.empty(); --row) {
    body.SetRecNo(row);
    const std::string mark = ItemRowMark(editor);
    if (mark != "B" && mark != "S") previous = mark;
  }
  for (int row = current + 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    if (!ItemRowMark(editor).empty()) return;
  }
  body.SetRecNo(current);
  int number = 0;
  // A read-only file still allows the jump to an existing mark; only adding a row is refused. By
  // now the cursor is back where it was.
  if (editor.ReadOnlyData || !ItemMarkNumber(previous, number)) return;
  const std::string next = editor.FormatFieldText(std::to_string(number + 1), markField);
  body.Append();
  body.FieldByName(markField).SetAsString(next);
  body.Post();
}

void CopyOneItem(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData) return;
  BatchUpdate batch(editor);
  const int current = body.RecNo();
  if (body.IsEmpty() || current <= 1) return;
  const std::vector<std::string> fields = ItemDataFields(editor.CurBodyType());
  const auto hasData = [&](int row) {
    body.SetRecNo(row);
    return RowHasItemData(editor, fields);
  };
  int target = current;
  bool appended = false;
  bool blankLast = false;
  // The target is the row the copy goes before. With the setting, or on a row with item data, it
  // starts as the current row; otherwise it is searched for below.
  const bool priorItem = Global.Settings.On("AltJCopyPriorItem") || hasData(current);
  if (!priorItem) {
    int found = 0;
    for (int row = current; row <= body.RecordCount() && found == 0; ++row)
      if (hasData(row)) found = row;
    // With data in rows 2 and 5 and the cursor in 3, the target is 5 and rows 2 to 4, the cursor's
    // own item, are copied.
    if (found > 0) {
      target = found;
    } else {
      body.Last();
      if (!IsBlankRow(body)) {
        AppendBlankRow(body);
        appended = true;
      }
      target = body.RecordCount();
      blankLast = true;
    }
  }
  if (priorItem || blankLast) {
    bool filledBelow = false;
    for (int row = current + 1; row <= body.RecordCount() && !filledBelow; ++row) {
      body.SetRecNo(row);
      filledBelow = !IsBlankRow(body);
    }
    body.SetRecNo(current);
    // If the cursor row or a row below it is filled, the target climbs to an item start, so that
    // no item is split. On a blank tail it stays: with data in rows 2 and 4 and the cursor in a
    // blank last row 5, row 4 is copied before row 5.
    if (filledBelow || !IsBlankRow(body)) {
      while (target > 1 && !hasData(target)) --target;
    }
  }
  CopyItemAboveBefore(editor, target, fields);
  // Taken now because removing the helper row and renumbering both may move the cursor.
  const int place = body.RecNo();
  if (appended) {
    body.Last();
    if (IsBlankRow(body)) DeleteItemRowAt(editor, body.RecordCount());
  }
  if (Global.Settings.On("AutoItemRenumber")) RenumberItems(editor, false);
  if (!body.IsEmpty()) body.SetRecNo(std::min(place, body.RecordCount()));
}

namespace {

// Makes n places at the cursor with makeRoom (at most one per row above),
// then fills each with the current field's text of the row n above it.
void CopyFieldIntoNewPlaces(BodyEditor& editor, int n,
                            const std::function<void(const std::string&, int)>& makeRoom) {
  DataSet& body = editor.DataTable();
  const std::string field = editor.CurFieldName;
  if (editor.ReadOnlyData || body.FindField(field) == nullptr) return;
  BatchUpdate batch(editor);
  const int row = body.RecNo();
  // Cut so that the first source row, row - n, is never above row 1.
  n = std::min(n, row - 1);
  if (body.IsEmpty() || n <= 0) return;
  makeRoom(field, n);
  for (int i = n - 1; i >= 0; --i) {
    // With the cursor in row 6 and n = 2, row 5 is copied to row 7 and then row 4 to row 6. The
    // sources all lie above the new places.
    body.SetRecNo(row + i - n);
    const std::string text = editor.GetFieldText(field);
    // Inserted cells need not lengthen the table, so a place can fall beyond the last row and is
    // then left out.
    if (row + i > body.RecordCount()) continue;
    body.SetRecNo(row + i);
    editor.SetFieldText(field, text);
  }
  body.SetRecNo(row);
}

}  // namespace

void InsertRowsCopyField(BodyEditor& editor, int n) {
  CopyFieldIntoNewPlaces(editor, n, [&editor](const std::string&, int count) { InsertRows(editor, count); });
}

void InsertCellsCopyField(BodyEditor& editor, int n) {
  CopyFieldIntoNewPlaces(editor, n, [&editor](const std::string& field, int count) {
    InsertFieldCells(editor, count, CellShift::WithinItem, field);
  });
}

void JumpToOneItem(BodyEditor& editor, int itemNo) {
  DataSet& body = editor.DataTable();
  if (itemNo <= 0 || body.IsEmpty() || body.FindField("F1") == nullptr) return;
  if (IsEditing(body)) body.Post();
  for (int row = 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    double number = 0;
    // The first match in table order wins, so a missing number leads to a higher one: asked for 4
    // among 3, 5 and 6, the cursor stops on 5.
    if (TryTextToFloat(Trim(body.FieldByName("F1").AsString()), number) && number >= itemNo) return;
  }
  body.Last();
}

void DeleteItemRange(BodyEditor& editor, int from, int to, bool withHeadings) {
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData || body.FindField(editor.RowMarkField()) == nullptr) return;
  BatchUpdate batch(editor);
  bool deleting = false;
  for (int row = 1; row <= body.RecordCount();) {
    body.SetRecNo(row);
    const std::string mark = ItemRowMark(editor);
    int number = 0;
    const bool numbered = ItemMarkNumber(mark, number);
    // For 2 to 3 over the marks 1, 2, blank, 3, S, 4, deletion begins at 2, takes the blank and S
    // rows along and stops at 4.
    if (mark == "T" || (numbered && number > to)) break;
    if (numbered && number >= from) deleting = true;
    if (deleting && (withHeadings || mark != "B")) {
      DeleteItemRowAt(editor, row);
      continue;
    }
    ++row;
  }
  // Runs after the loop whether or not an item matched the range.
  DeleteRowsWithMarks(editor, "T", "T");
}

void ClearFieldRange(BodyEditor& editor, int from, int to) {
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData) return;
  BatchUpdate batch(editor);
  std::vector<int> columns;
  for (int i = 0; i < body.FieldCount(); ++i) {
    const int number = RoleFieldNumber(body.Fields(i).FieldName());
    if (number >= from && number <= to) columns.push_back(i);
  }
  if (columns.empty()) return;
  for (int row = 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    body.Edit();
    for (const int column : columns) body.Fields(column).SetAsString("");
    body.Post();
  }
}

void DeleteRowsWithMarks(BodyEditor& editor, const std::string& a, const std::string& b) {
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData || body.FindField(editor.RowMarkField()) == nullptr) return;
  BatchUpdate batch(editor);
  // Goes from the bottom up, so a deletion does not move the rows still to be checked.
  for (int row = body.RecordCount(); row >= 1; --row) {
    body.SetRecNo(row);
    const std::string mark = ItemRowMark(editor);
    if (mark == a || mark == b) DeleteItemRowAt(editor, row);
  }
}

void DeleteAllBlankRows(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData) return;
  BatchUpdate batch(editor);
  for (int row = body.RecordCount(); row >= 1; --row) {
    body.SetRecNo(row);
    if (IsBlankRow(body)) DeleteItemRowAt(editor, row);
  }
}

bool ApplyBodyDeleteChoices(BodyEditor& editor, const BodyDeleteDialog& choices) {
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData) return false;
  BatchUpdate batch(editor);
  if (choices.DeleteAll) {
    while (!body.IsEmpty()) {
      body.First();
      body.Delete();
    }
    // The rows were deleted without shifting the block, so it is cleared as a whole. The other
    // choices are not looked at.
    editor.BlockStart = editor.BlockEnd = -1;
    return true;
  }
  // Text that is no number becomes -1, which the range checks below reject, so an empty box skips
  // its step.
  const auto number = [](const std::string& text) { return TextToIntDef(Trim(text), -1); };
  // A field box's text starts with the field's number in three characters.
  const auto fieldNumber = [&number](const std::string& text) { return number(text.substr(0, 3)); };
  bool ran = false;
  const int fromItem = number(choices.FromItem), toItem = number(choices.ToItem);
  if (choices.DeleteItems && fromItem >= 0 && toItem >= fromItem) {
    DeleteItemRange(editor, fromItem, toItem, choices.WithHeadings);
    ran = true;
  }
  const int fromField = fieldNumber(choices.FromField), toField = fieldNumber(choices.ToField);
  if (choices.DeleteFields && fromField >= 0 && toField >= fromField) {
    ClearFieldRange(editor, fromField, toField);
    ran = true;
  }
  if (choices.DeleteSubtotals) {
    DeleteRowsWithMarks(editor, "S", "T");
    ran = true;
  }
  // Comes after the field range, so that rows left blank by the clearing go in the same run.
  if (choices.DeleteBlankRows) {
    DeleteAllBlankRows(editor);
    ran = true;
  }
  if (!body.IsEmpty()) body.First();
  return ran;
}

}  // namespace vyr
