// Row and cell insertion and deletion of the line-item editor.
#include "editors/body/RowCommands.h"

#include "common/text/NumberTexts.h"
#include "editors/body/BlockMark.h"
#include "editors/body/BodyEditor.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

#include <utility>

namespace vyr {

namespace {

// InsertRows and DeleteRows call this first, so that a row still being typed in is stored before
// rows are added or removed around it.
void PostIfEditing(DataSet& body) {
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
}

// Field F1 starts an item: a number above 0, or a heading, subtotal or
// total row.
bool StartsItem(DataSet& body) {
  Field* first = body.FindField("F1");
  if (first == nullptr) return false;
  const std::string mark = Big5UpperCase(Trim(first->AsString()));
  return mark == "B" || mark == "S" || mark == "T" || TextToIntDef(mark, 0) > 0;
}

void WriteCell(DataSet& body, int row, const std::string& field, const std::string& text) {
  body.SetRecNo(row);
  body.Edit();
  body.FieldByName(field).SetAsString(text);
  body.Post();
}

std::string CellAt(DataSet& body, int row, const std::string& field) {
  body.SetRecNo(row);
  return body.FieldByName(field).AsString();
}

}  // namespace

void AppendBlankRow(DataSet& body) {
  DataSetEvents events = body.DetachEvents();
  try {
    body.Append();
    body.Post();
  } catch (...) {
    // A row whose post failed is still in Insert state; it is dropped before the events come back,
    // so that no handler sees it.
    if (body.State() == DataSetState::Insert) body.Cancel();
    body.RestoreEvents(std::move(events));
    throw;
  }
  body.RestoreEvents(std::move(events));
}

bool IsBlankRow(DataSet& body) {
  for (int i = 0; i < body.FieldCount(); ++i)
    if (!Trim(body.Fields(i).AsString()).empty()) return false;
  return true;
}

// With rows 3 to 5 marked, deleting row 2 gives 2 to 4, and deleting row 4 gives 3 to 4. Deleting
// row 3 of a block 3 to 3 puts the end at 2, below the start, so both become -1. Call it once for
// each row deleted.
void ShiftBlockOnDelete(BodyEditor& editor, int row) {
  if (editor.BlockStart <= 0) return;
  if (row < editor.BlockStart) {
    --editor.BlockStart;
    --editor.BlockEnd;
  } else if (row <= editor.BlockEnd) {
    --editor.BlockEnd;
  }
  if (editor.BlockEnd < editor.BlockStart) editor.BlockStart = editor.BlockEnd = -1;
}

void InsertRows(BodyEditor& editor, int count) {
  DataSet& body = editor.DataTable();
  PostIfEditing(body);
  const int row = body.IsEmpty() ? 1 : body.RecNo();
  for (int i = 0; i < count; ++i) {
    if (body.IsEmpty()) {
      body.Append();
    } else {
      // In an empty body only the first blank is appended; the next ones are inserted before it at
      // row 1.
      body.SetRecNo(row);
      body.Insert();
    }
    body.Post();
    editor.ShiftBlockOnInsert(row);
  }
  if (body.RecordCount() >= row) body.SetRecNo(row);
}

void DeleteRows(BodyEditor& editor, int count) {
  DataSet& body = editor.DataTable();
  body.DisableControls();
  try {
    PostIfEditing(body);
    const int row = body.RecNo();
    for (int i = 0; i < count && row >= 1 && body.RecordCount() >= row; ++i) {
      // The rows below move up after each deletion, so the same number names the next one. From
      // row 5 of 6 with a count of 3, two rows go and the loop ends.
      body.SetRecNo(row);
      body.Delete();
      ShiftBlockOnDelete(editor, row);
    }
    ClipBlockToRows(editor, body.RecordCount());
  } catch (...) {
    body.EnableControls();
    throw;
  }
  body.EnableControls();
}

void InsertFieldCells(BodyEditor& editor, int count, CellShift mode, const std::string& fieldIn) {
  const std::string field = fieldIn.empty() ? editor.CurFieldName : fieldIn;
  DataSet& body = editor.DataTable();
  if (count <= 0 || body.FindField(field) == nullptr || body.IsEmpty()) return;
  BatchUpdate batch(editor);
  const int r = body.RecNo();
  int last = 0;
  if (mode == CellShift::ToTableEnd) {
    for (int i = 0; i < count; ++i) AppendBlankRow(body);
    last = body.RecordCount();
  } else {
    int next = 0;
    // The search begins below the current row, whose own item mark must not end the item. In the
    // last item next stays 0 and the rows are added at the table end.
    for (int row = r + 1; row <= body.RecordCount() && next == 0; ++row) {
      body.SetRecNo(row);
      if (StartsItem(body)) next = row;
    }
    for (int i = 0; i < count; ++i) {
      if (next > 0) {
        body.SetRecNo(next + i);
        body.Insert();
        editor.ShiftBlockOnInsert(next + i);
        body.Post();
      } else {
        AppendBlankRow(body);
      }
    }
    last = next > 0 ? next + count - 1 : body.RecordCount();
  }
  // From the bottom up, so that each cell is read before it is overwritten. With r 3, count 2 and
  // the next item at row 6, the new rows are 6 and 7: cells 5, 4 and 3 go to 7, 6 and 5, then 3
  // and 4 are emptied.
  for (int k = last; k >= r + count; --k) WriteCell(body, k, field, CellAt(body, k - count, field));
  for (int k = r; k < r + count && k <= last; ++k) WriteCell(body, k, field, "");
  body.SetRecNo(last);
  // If no text was moved into the last row and it holds nothing else, it is taken out again.
  if (IsBlankRow(body)) {
    body.Delete();
    ShiftBlockOnDelete(editor, last);
  }
  body.SetRecNo(r);
}

void DeleteFieldCells(BodyEditor& editor, int count, CellShift mode, const std::string& fieldIn) {
  const std::string field = fieldIn.empty() ? editor.CurFieldName : fieldIn;
  DataSet& body = editor.DataTable();
  if (count <= 0 || body.FindField(field) == nullptr || body.IsEmpty()) return;
  BatchUpdate batch(editor);
  const int r = body.RecNo();
  int written = r;
  for (int k = r; k <= body.RecordCount(); ++k) {
    const int source = k + count;
    std::string text;
    bool end = false;
    if (source <= body.RecordCount()) {
      body.SetRecNo(source);
      if (mode == CellShift::WithinItem && StartsItem(body))
        end = true;
      else
        text = body.FieldByName(field).AsString();
    }
    WriteCell(body, k, field, text);
    written = k;
    if (end) break;
  }
  if (mode == CellShift::ToTableEnd) {
    // Backwards from the end, so that a deletion does not renumber the rows still to be checked.
    // Blank rows that ended the table before the command go too.
    for (int row = body.RecordCount(); row >= 1; --row) {
      body.SetRecNo(row);
      if (!IsBlankRow(body)) break;
      body.Delete();
      ShiftBlockOnDelete(editor, row);
    }
  } else {
    body.SetRecNo(written);
    if (IsBlankRow(body)) {
      body.Delete();
      ShiftBlockOnDelete(editor, written);
    }
  }
  if (body.RecordCount() >= r) body.SetRecNo(r);
}

}  // namespace vyr
