// Copy, cut, erase and paste of the line-item editor over its own row
// records and the system clipboard's text.
#include "editors/body/EditorClipboard.h"

#include <algorithm>
#include <cctype>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/TextFiles.h"
#include "common/text/Big5Text.h"
#include "common/text/TextWrap.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RowCommands.h"
#include "editors/body/RowWalk.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/interaction/SystemClipboard.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// The F<n> fields of the body in table order.
std::vector<Field*> RecordFields(DataSet& body) {
  // The table order matters: RowRecord writes the fields in this order and FillRowFromRecord reads
  // them back by position.
  std::vector<Field*> fields;
  for (int i = 0; i < body.FieldCount(); ++i) {
    Field& field = body.Fields(i);
    const std::string& name = field.FieldName();
    // "F8" and "f12" qualify, a bare "F" or "F8A" does not. The cast is needed because isdigit is
    // undefined for negative char values, which bytes above 127 can be.
    if (name.size() > 1 && (name[0] == 'F' || name[0] == 'f') &&
        std::all_of(name.begin() + 1, name.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      fields.push_back(&field);
  }
  return fields;
}

std::string FixedWidth(const std::string& text, int width) {
  // Cutting before padding brings long and short texts alike to the width, which the column
  // positions in a record depend on: "AB" at width 4 becomes "AB" and two blanks.
  return PadRightSpaces(Big5SafeHead(text, static_cast<std::size_t>(std::max(width, 0))), width);
}

int FieldWidth(DataSet& body, const std::string& fieldName) {
  Field* field = body.FindField(fieldName);
  // An unknown field counts as width 0, which CutToFieldWidth takes as no limit and answers with
  // the uncut text.
  return field != nullptr ? field->Size() : 0;
}

void PostRow(DataSet& body) {
  if (IsEditing(body)) body.Post();
}

// The row a paste starts on: the current one, after its edit is posted; an
// empty body gets its first row.
int PasteStartRow(DataSet& body) {
  // The pending edit is posted before the record number is read, so the paste starts from a
  // settled row.
  PostRow(body);
  if (body.IsEmpty()) {
    body.Append();
    body.Post();
  }
  return body.RecNo();
}

bool BlockIsMarked(const BodyEditor& editor) {
  // Rows count from 1, so a start of 0 means that no block is marked.
  return editor.BlockStart > 0 && editor.BlockEnd >= editor.BlockStart;
}

// The fields of the visible grid columns from the selected one on.
std::vector<std::string> FieldsFromSelected(const ClipboardPlace& place) {
  std::vector<std::string> fields;
  // A negative selection starts at the first column; one past the last column gives an empty list,
  // on which the table pastes return false.
  for (std::size_t i = static_cast<std::size_t>(std::max(place.SelectedColumn, 0)); i < place.Columns.size();
       ++i)
    if (place.Columns[i].Visible && !place.Columns[i].Field.empty()) fields.push_back(place.Columns[i].Field);
  return fields;
}

// The row's display line: the grid's columns from the first as long as they
// show a field, each padded or cut to its size.
std::string DisplayLine(DataSet& body, const ClipboardPlace& place) {
  std::string line;
  for (const BlockGridColumn& column : place.Columns) {
    Field* field = column.Field.empty() ? nullptr : body.FindField(column.Field);
    // The first column without a field ends the line rather than being skipped. Hidden columns are
    // included here, unlike in FieldsFromSelected.
    if (field == nullptr) break;
    line += FixedWidth(field->AsString(), field->Size());
  }
  return line;
}

std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t at; (at = line.find('\t', start)) != std::string::npos; start = at + 1)
    cells.push_back(line.substr(start, at - start));
  // The rest after the last tab is added even when empty, so there is at least one cell and empty
  // ones keep their place: "a", two tabs and "b" give "a", "" and "b".
  cells.push_back(line.substr(start));
  return cells;
}

std::string JoinWithLineBreaks(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r\n" : "") + lines[i];
  return text;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// A pasted value in the quantity column of an item body, or the carton
// column of a packing list, makes a row without a row mark a note row.
void MarkNoteRowIfCounted(BodyEditor& editor, const std::string& field) {
  // Body types other than I, X, T and P leave the counted field empty, and then nothing is marked.
  const std::string& type = editor.CurBodyType();
  std::string counted;
  if (type == "I" || type == "X" || type == "T")
    counted = Global.Roles.BodyField("IV01");
  else if (type == "P")
    counted = Global.Roles.BodyField("PK01");
  if (!counted.empty() && SameName(counted, field)) editor.MarkNoteRow(field);
}

// Writes a cell formatted by its field's attributes into the row being edited.
void WritePastedCell(BodyEditor& editor, const std::string& field, const std::string& cell) {
  editor.LoadFieldAttributes(field);
  editor.SetFieldText(field, editor.FormatFieldText(cell, field));
  MarkNoteRowIfCounted(editor, field);
}

void EditOrAppendRow(DataSet& body, int row) {
  // One row is appended however far row lies beyond the end, so callers have to go down the table
  // without gaps for the written row to get that number.
  if (row > body.RecordCount()) {
    body.Last();
    body.Append();
  } else {
    body.SetRecNo(row);
    body.Edit();
  }
}

// The first step of both pastes: a system clipboard that another program
// changed since the last copy turns the kind into a text from elsewhere.
std::string CheckSystemClipboard(EditorClipboard& clip) {
  const std::string text = CurrentClipboard().Text();
  // An empty system clipboard says nothing about another program, so the editor's own kind and
  // text stay in force.
  if (text.empty()) return text;
  const bool records = clip.Kind == kClipboardRows || clip.Kind == kClipboardTable;
  // Copied rows are compared by line count only, because OwnClipboard holds whole records while
  // the system clipboard got the shorter display lines. Other kinds are compared by their full
  // text.
  if ((records && SplitTextLines(text).size() != clip.OwnClipboard.size()) ||
      (!records && text != clip.Text)) {
    clip.Kind = kClipboardOther;
    clip.Text = text;
  }
  return text;
}

void PutOnSystemClipboard(EditorClipboard& clip, const std::string& text) {
  CurrentClipboard().SetText(text);
  // The length is kept so that PasteInsert can tell whether the system clipboard still holds this
  // text.
  clip.TextLength = static_cast<int>(text.size());
}

// Gates off while pasted values are written, restored afterwards.
class PasteGates {
 public:
  explicit PasteGates(BodyEditor& editor) : editor_(editor), exitOnPost_(editor.ExitOnPost) {
    editor_.ExitOnPost = false;
  }
  // Restores the value found on entry rather than true, so gates opened inside other gates do not
  // switch the exit check on too early. It also runs when a paste throws.
  ~PasteGates() { editor_.ExitOnPost = exitOnPost_; }
  PasteGates(const PasteGates&) = delete;
  PasteGates& operator=(const PasteGates&) = delete;

 private:
  BodyEditor& editor_;
  bool exitOnPost_;
};

void DeleteTrailingBlankRows(DataSet& body) {
  // The count is read again each time because Delete shrinks the table. The current row ends up on
  // the last row with content, so callers have to set their position again.
  while (body.RecordCount() > 0) {
    body.Last();
    if (!IsBlankRow(body)) break;
    body.Delete();
  }
}

void PasteRecordsAbove(BodyEditor& editor, const std::vector<std::string>& records) {
  DataSet& body = editor.DataTable();
  BatchUpdate batch(editor);
  PostRow(body);
  const int row = body.IsEmpty() ? 1 : body.RecNo();
  // The records go in from last to first at the same row, each pushing the earlier ones down. A, B
  // and C pasted at row 4 insert C, then B, then A, and end as A, B, C in rows 4 to 6.
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    // An empty table has no row to insert above, so its first record is appended; from then on row
    // 1 exists and the others are inserted over it.
    if (body.IsEmpty() || row > body.RecordCount()) {
      body.Last();
      body.Append();
    } else {
      body.SetRecNo(row);
      body.Insert();
    }
    FillRowFromRecord(body, *record);
    body.Post();
    editor.ShiftBlockOnInsert(row);
  }
  body.SetRecNo(row);
}

// A text table pasted into new cells of the columns from the selected one,
// from the current row down; a cell too long for its field wraps into the
// rows below. wrapped: the lines are one wrapped value, whose first line
// goes into the current cell.
bool PasteTable(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place,
                const std::string& text, bool wrapped) {
  clip.OwnClipboard = SplitTextLines(text);
  // A reference into the clipboard, not a copy: OwnClipboard must not change until the rows are
  // written.
  const std::vector<std::string>& lines = clip.OwnClipboard;
  const std::vector<std::string> fields = FieldsFromSelected(place);
  if (lines.empty() || fields.empty()) return false;
  DataSet& body = editor.DataTable();
  BatchUpdate batch(editor);
  PasteGates gates(editor);
  const int start = PasteStartRow(body);
  const std::size_t columns = std::min(SplitCells(lines.front()).size(), fields.size());
  // A value wrapped into three lines needs only two new cells, because PasteInsert has already
  // emptied the current one to take a line.
  const int cells = static_cast<int>(lines.size()) - (wrapped ? 1 : 0);
  for (std::size_t c = 0; c < columns && cells > 0; ++c) {
    // Each column's cells are inserted from the starting row, so the position is set again before
    // every column.
    body.SetRecNo(start);
    InsertFieldCells(editor, cells, CellShift::ToTableEnd, fields[c]);
  }
  int row = start;
  for (const std::string& line : lines) {
    const std::vector<std::string> parts = SplitCells(line);
    int rowsUsed = 1;
    for (std::size_t c = 0; c < parts.size() && c < fields.size(); ++c) {
      const std::string& cell = parts[c];
      const int width = FieldWidth(body, fields[c]);
      const std::size_t excess = cell.size() > static_cast<std::size_t>(width) ? cell.size() - width : 0;
      // The test looks at as many leading bytes as the cell is too long. "  1234" for a field of 4
      // has an excess of 2, both blanks, so it is written as one formatted cell instead of being
      // wrapped.
      if (excess > 0 && !Trim(cell.substr(0, excess)).empty()) {
        const std::vector<std::string> pieces = CutToFieldWidth(cell, width, place.CopyNotWrap);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
          EditOrAppendRow(body, row + static_cast<int>(k));
          editor.SetFieldText(fields[c], pieces[k]);
          MarkNoteRowIfCounted(editor, fields[c]);
          body.Post();
        }
        // The next line starts below the tallest cell of this one: cells taking 1 and 3 rows move
        // it down by 3, so wrapped pieces are not overwritten.
        rowsUsed = std::max(rowsUsed, static_cast<int>(pieces.size()));
      } else {
        EditOrAppendRow(body, row);
        WritePastedCell(editor, fields[c], cell);
        body.Post();
      }
    }
    row += rowsUsed;
  }
  DeleteTrailingBlankRows(body);
  // Deleting blank rows can remove the starting row itself, hence the limit to the rows that are
  // left.
  if (body.RecordCount() > 0) body.SetRecNo(std::min(start, body.RecordCount()));
  return true;
}

// The copy that cut and erase make first: a block about to be emptied goes
// to the clipboards whole, also when an edit has the focus.
ClipboardPlace CopyPlaceFor(const BodyEditor& editor, const ClipboardPlace& place) {
  ClipboardPlace copy = place;
  if (BlockIsMarked(editor)) copy.InEdit = false;
  return copy;
}

}  // namespace

// Joins the F fields at their fixed sizes and trims the end, so a row whose F fields are blank
// gives an empty record. With sizes 3 and 4, "AB" and "X" become "AB X".
std::string RowRecord(DataSet& body) {
  std::string record;
  for (Field* field : RecordFields(body)) record += FixedWidth(field->AsString(), field->Size());
  return TrimRight(record);
}

void FillRowFromRecord(DataSet& body, const std::string& record) {
  std::size_t at = 0;
  for (Field* field : RecordFields(body)) {
    const std::size_t size = static_cast<std::size_t>(std::max(field->Size(), 0));
    const std::string piece = at < record.size() ? TrimRight(record.substr(at, size)) : std::string();
    // Advanced before the value is set, so a field that refuses its piece does not shift the
    // pieces of those after it. Since RowRecord trims the end, fields beyond the record's length
    // are set to empty.
    at += size;
    try {
      field->SetAsString(piece);
    } catch (const DbError&) {
      // A field that refuses its value keeps the old one; the row is still posted.
    }
  }
}

std::vector<std::string> CutToFieldWidth(const std::string& text, int width, bool copyNotWrap) {
  if (width <= 0) return {text};
  // In this mode only the first line survives and the rest of the text is dropped.
  if (copyNotWrap) return {FirstWrappedLine(text, width, false, false)};
  std::vector<std::string> lines;
  WrapTextBig5(text, width, lines, true, false, false);
  // Callers get at least one line, so a text that wraps to nothing still produces a cell to write.
  if (lines.empty()) lines.push_back({});
  return lines;
}

// Chooses the source in a fixed order: the focused edit, the marked block, the selected text, then
// the current cell. Kind, the private copy and the system clipboard are set together, since the
// pastes compare them to notice a foreign text.
void CopyBlock(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place) {
  if (editor.ReadOnlyData) return;
  if (place.InEdit) {
    // The edit's text is a value of its own: the kind the next editor
    // starts from stays.
    clip.OwnClipboard.clear();
    clip.Kind = kClipboardValue;
    clip.Text = place.HasSelection ? place.SelectedText : place.EditText;
    PutOnSystemClipboard(clip, clip.Text);
    return;
  }
  DataSet& body = editor.DataTable();
  if (BlockIsMarked(editor)) {
    // Posting first puts unsaved values into the table before the loops below move the current
    // row, which is restored at the end.
    PostRow(body);
    const int current = body.RecNo();
    clip.OwnClipboard.clear();
    std::string text;
    // The mark can reach past the last row: a block of rows 3 to 9 in a table of 5 copies rows 3
    // to 5.
    const int last = std::min(editor.BlockEnd, body.RecordCount());
    if (editor.BlockMode == 1) {
      for (int row = editor.BlockStart; row <= last; ++row) {
        body.SetRecNo(row);
        std::string line;
        for (std::size_t i = 0; i < editor.BlockFields.size(); ++i) {
          Field* field = body.FindField(editor.BlockFields[i]);
          // A field that is not in the table still yields an empty cell, so the later columns stay
          // in line.
          line += (i > 0 ? "\t" : "") + (field != nullptr ? TrimRight(field->AsString()) : std::string());
        }
        clip.OwnClipboard.push_back(line);
        text += line + "\r\n";
      }
      clip.Kind = kClipboardTable;
    } else {
      for (int row = editor.BlockStart; row <= last; ++row) {
        body.SetRecNo(row);
        std::string record = RowRecord(body);
        // The blank last row of the table is the grid's row for new entries.
        if (row == body.RecordCount() && record.empty()) continue;
        clip.OwnClipboard.push_back(std::move(record));
        // One display line goes out for each record kept, which is what the line count in
        // CheckSystemClipboard relies on.
        if (!place.Columns.empty()) text += DisplayLine(body, place) + "\r\n";
      }
      clip.Kind = kClipboardRows;
    }
    if (!CurrentClipboard().SetText(text)) {
      if (clip.Kind == kClipboardRows)
        ShowMessageBox("刪除資料太大 !\r\n沒有拷貝至 Windows 剪貼簿，\r\n但有拷貝至 VYR 本身的剪貼簿。"_b5,
                       mtInformation, mbOK);
      // After a failed copy the remembered length is 0, so an empty system clipboard still matches
      // it in PasteInsert and the editor's own rows can be pasted.
      text.clear();
    }
    clip.TextLength = static_cast<int>(text.size());
    if (current > 0 && current <= body.RecordCount()) body.SetRecNo(current);
  } else if (place.HasSelection) {
    clip.Kind = kClipboardOther;
    clip.Text = place.SelectedText;
    PutOnSystemClipboard(clip, clip.Text);
  } else {
    clip.Kind = kClipboardValue;
    clip.Text = place.CurrentField.empty() ? std::string() : editor.GetFieldText(place.CurrentField);
    PutOnSystemClipboard(clip, clip.Text);
    clip.OwnClipboard.clear();
  }
  Global.LastClipboardKind = clip.Kind;
}

// Copies first, then removes the block and moves the cells or rows below it up. True means that
// the removal was done here; false leaves the cut to the cell editor or means that nothing could
// be cut.
bool CutBlock(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place) {
  if (place.CurrentField.empty() || editor.ReadOnlyData) return false;
  DataSet& body = editor.DataTable();
  int row = body.RecNo();
  CopyBlock(editor, clip, CopyPlaceFor(editor, place));
  if (!BlockIsMarked(editor)) {
    // The cell editor cuts its own selection; an edit's field is emptied,
    // its row left in edit mode.
    if (!place.InEdit || body.IsEmpty()) return false;
    if (!IsEditing(body)) body.Edit();
    editor.SetFieldText(place.CurrentField, {});
    return true;
  }
  const int start = editor.BlockStart;
  const int height = std::min(editor.BlockEnd, body.RecordCount()) - start + 1;
  const bool fieldBlock = editor.BlockMode == 1;
  const std::vector<std::string> fields = editor.BlockFields;
  const bool currentInBlock = std::any_of(
      fields.begin(), fields.end(), [&](const std::string& f) { return SameName(f, place.CurrentField); });
  if (height > 0) {
    // Rows below the block move up by its height, so a current row 8 becomes 5 when rows 3 to 5
    // are cut. For a field block this applies only if the current column is in it, because the
    // other columns do not move.
    if (row > editor.BlockEnd && (!fieldBlock || currentInBlock)) row -= height;
    BatchUpdate batch(editor);
    body.SetRecNo(start);
    if (fieldBlock) {
      for (const std::string& field : fields) {
        // Every field's cells are deleted from the block's first row, whatever row the previous
        // deletion ended on.
        body.SetRecNo(start);
        DeleteFieldCells(editor, height, CellShift::ToTableEnd, field);
      }
    } else {
      DeleteRows(editor, height);
    }
  }
  // The cut can take away the row aimed at, so it is limited to the rows left. An empty table is
  // skipped, as clamp needs an upper bound not below 1.
  if (body.RecordCount() > 0) body.SetRecNo(std::clamp(row, 1, body.RecordCount()));
  // Cleared last, because the steps above still need the block's bounds.
  ClearBlockMark(editor);
  return true;
}

void EraseBlock(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place) {
  if (editor.ReadOnlyData) return;
  CopyBlock(editor, clip, CopyPlaceFor(editor, place));
  DataSet& body = editor.DataTable();
  if (!BlockIsMarked(editor)) {
    if (!place.CurrentField.empty()) editor.SetFieldText(place.CurrentField, {});
    return;
  }
  // No rows are removed, so the row numbers stay valid throughout and the block remains marked,
  // unlike after a cut.
  const int current = body.RecNo();
  BatchUpdate batch(editor);
  const int last = std::min(editor.BlockEnd, body.RecordCount());
  for (int row = editor.BlockStart; row <= last; ++row) {
    body.SetRecNo(row);
    body.Edit();
    std::vector<Field*> fields;
    if (editor.BlockMode == 1) {
      for (const std::string& name : editor.BlockFields)
        if (Field* field = body.FindField(name)) fields.push_back(field);
    } else {
      // A row block empties only the F fields; the row's other fields keep their values.
      fields = RecordFields(body);
    }
    for (Field* field : fields) {
      try {
        field->SetAsString({});
      } catch (const DbError&) {
        // A field that refuses to be emptied keeps its value.
      }
    }
    body.Post();
  }
  if (current > 0 && current <= body.RecordCount()) body.SetRecNo(current);
}

// Works in two stages: first it settles what the clipboard holds, correcting Kind when the text
// came from elsewhere, contains tabs or breaks, or does not fit the cell; then the switch pastes
// by that kind.
bool PasteInsert(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place) {
  if (place.CurrentField.empty() || editor.ReadOnlyData) return false;
  std::string text = CheckSystemClipboard(clip);
  // An edit holds one line: what follows the first line break stays out.
  if (place.InEdit) {
    clip.Kind = kClipboardOther;
    // Without a line break find_first_of gives npos; the limit turns it into the text's length,
    // where erase removes nothing instead of throwing.
    text.erase(std::min(text.find_first_of("\r\n"), text.size()));
  }
  // Catches what the line count lets through: another program's three lines pass for three copied
  // rows in CheckSystemClipboard, but a different length exposes them here.
  if (static_cast<int>(text.size()) != clip.TextLength) {
    clip.Kind = kClipboardOther;
    clip.Text = text;
  }
  bool wrapped = false;
  // Kept because text may get the part before the caret put in front of it below, while a plain
  // paste adds PasteHead itself and needs the bare value.
  const std::string pasted = text;
  if (clip.Kind == kClipboardOther) {
    if (text.empty()) return false;
    if (text.find('\t') != std::string::npos || HasLineBreak(text)) clip.Kind = kClipboardTable;
    clip.Text = text;
    clip.TextLength = static_cast<int>(text.size());
    clip.OwnClipboard = SplitTextLines(text);
    // The edit pastes from the system clipboard itself, so the shortened single line has to be put
    // there first.
    if (place.InEdit) CurrentClipboard().SetText(text);
    if (clip.Kind == kClipboardOther && !place.InEdit) {
      text = place.TextBeforeCaret + text;
      const int width = FieldWidth(editor.DataTable(), place.CurrentField);
      // What stands before the caret counts too: 6 bytes there and 7 pasted make 13, which wraps
      // in a field of 10.
      if (static_cast<int>(text.size()) > width) {
        wrapped = true;
        clip.Kind = kClipboardTable;
        text = JoinWithLineBreaks(CutToFieldWidth(text, width, place.CopyNotWrap));
        // The text before the caret is now part of the wrapped lines, so the cell is emptied to
        // keep it from appearing twice.
        editor.SetFieldText(place.CurrentField, {});
      }
    }
  }
  if (text.find('\t') != std::string::npos) clip.Kind = kClipboardTable;
  switch (clip.Kind) {
    case kClipboardRows:
      if (clip.OwnClipboard.empty()) return false;
      PasteRecordsAbove(editor, clip.OwnClipboard);
      return true;
    case kClipboardValue: editor.SetFieldText(place.CurrentField, clip.Text); return true;
    // No grid has the focus: a table goes into no cells.
    case kClipboardTable: return !place.InEdit && PasteTable(editor, clip, place, text, wrapped);
    // The edit pastes the line itself.
    case kClipboardOther:
      if (!place.InEdit) editor.SetFieldText(place.CurrentField, place.PasteHead + pasted + place.PasteTail);
      return true;
    default: return false;
  }
}

// Writes over the cells or rows from the current one on instead of pushing them down. addLines
// makes room first; with onlyWhereNeeded as well, a table gets new rows only where the existing
// ones are in use.
bool PasteOverlay(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place, bool addLines,
                  bool onlyWhereNeeded) {
  if (place.CurrentField.empty() || editor.ReadOnlyData) return false;
  std::string text = CheckSystemClipboard(clip);
  if (text.find('\t') != std::string::npos) clip.Kind = kClipboardTable;
  DataSet& body = editor.DataTable();
  const int width = FieldWidth(body, place.CurrentField);
  if (clip.Kind == kClipboardRows) {
    if (clip.OwnClipboard.empty()) return false;
    BatchUpdate batch(editor);
    const int start = PasteStartRow(body);
    // The new rows are made before any record is written, so the loop fills them and the old rows
    // end up below.
    if (addLines) InsertRows(editor, static_cast<int>(clip.OwnClipboard.size()));
    int row = start;
    for (const std::string& record : clip.OwnClipboard) {
      EditOrAppendRow(body, row++);
      FillRowFromRecord(body, record);
      body.Post();
    }
    body.SetRecNo(start);
    return true;
  }
  if (clip.Kind == kClipboardValue) {
    if (addLines && !onlyWhereNeeded) InsertRows(editor, 1);
    editor.SetFieldText(place.CurrentField, clip.Text);
    return true;
  }
  if (clip.Kind == kClipboardOther) {
    // Unlike PasteInsert, an empty system clipboard falls back on the text remembered from the
    // last copy.
    if (text.empty()) text = clip.Text;
    if (text.empty()) return false;
    if (text.find('\t') != std::string::npos || HasLineBreak(text)) {
      clip.Kind = kClipboardTable;
    } else if (static_cast<int>((place.TextBeforeCaret + text).size()) > width) {
      clip.Kind = kClipboardTable;
      text = JoinWithLineBreaks(CutToFieldWidth(place.TextBeforeCaret + text, width, place.CopyNotWrap));
    }
  }
  if (clip.Kind == kClipboardOther) {
    if (addLines && !onlyWhereNeeded) InsertRows(editor, 1);
    editor.SetFieldText(place.CurrentField, place.PasteHead + text + place.PasteTail);
    return true;
  }
  if (clip.Kind != kClipboardTable) return false;
  std::vector<std::string> lines = SplitTextLines(text);
  if (std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        // A line with tabs does not start the cutting, because its length is spread over several
        // cells.
        return static_cast<int>(l.size()) > width && l.find('\t') == std::string::npos;
      })) {
    std::vector<std::string> cut;
    for (const std::string& line : lines) {
      const std::vector<std::string> pieces = CutToFieldWidth(line, width, place.CopyNotWrap);
      cut.insert(cut.end(), pieces.begin(), pieces.end());
    }
    lines = std::move(cut);
  }
  clip.OwnClipboard = lines;
  const std::vector<std::string> fields = FieldsFromSelected(place);
  if (lines.empty() || fields.empty()) return false;
  BatchUpdate batch(editor);
  PasteGates gates(editor);
  const int start = PasteStartRow(body);
  if (addLines && onlyWhereNeeded) {
    // Starts at 1 because the first line goes over the current row. With three lines from row 4,
    // rows 5 and 6 are checked: one whose first table field is blank is reused, one that is filled
    // gets a new row in its place.
    for (int i = 1; i < static_cast<int>(lines.size()); ++i) {
      const int row = start + i;
      if (row > body.RecordCount()) {
        body.Last();
        body.Append();
        body.Post();
      } else {
        body.SetRecNo(row);
        if (!Trim(body.Fields(0).AsString()).empty()) InsertRows(editor, 1);
      }
    }
    body.SetRecNo(start);
  } else if (addLines) {
    InsertRows(editor, static_cast<int>(lines.size()));
  }
  int row = start;
  for (const std::string& line : lines) {
    EditOrAppendRow(body, row++);
    const std::vector<std::string> parts = SplitCells(line);
    // Cells beyond the last visible column are dropped, and fields for which the line has no cell
    // keep their values.
    for (std::size_t c = 0; c < parts.size() && c < fields.size(); ++c)
      WritePastedCell(editor, fields[c], parts[c]);
    body.Post();
  }
  body.SetRecNo(start);
  return true;
}

void GetItemRowRange(BodyEditor& editor, int& first, int& last) {
  DataSet& body = editor.DataTable();
  // Both stay at -1 when the table has no rows, which tells the caller that there is no range.
  first = last = -1;
  const int count = body.RecordCount();
  if (count <= 0) return;
  const std::string& numberField = editor.RowMarkField();
  // Reading a mark moves the current row, so the search below takes its starting row from walk. A
  // missing mark field reads as no mark.
  const auto mark = [&body, &numberField](int row) {
    body.SetRecNo(row);
    Field* field = body.FindField(numberField);
    return field != nullptr ? Trim(field->AsString()) : std::string();
  };
  // A note row ("N"), a heading ("B") or a row without a mark belongs to
  // the numbered row above it.
  RowWalk walk(body);
  // Stays at 1 when no numbered row is found at or above the starting row.
  first = 1;
  for (int row = std::clamp(walk.StartRecNo(), 1, count); row >= 1; --row)
    if (IsItemNumberMark(mark(row))) {
      first = row;
      break;
    }
  last = count;
  for (int row = first + 1; row <= count; ++row)
    if (!mark(row).empty()) {
      last = row - 1;
      break;
    }
  // Blank rows at the end are left out, but never the first row: an item in row 4, with the next
  // one in row 9 and rows 7 and 8 blank, gives 4 to 6.
  for (; last > first; --last) {
    body.SetRecNo(last);
    if (!IsBlankRow(body)) break;
  }
}

bool CopyBlockHere(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place) {
  DataSet& body = editor.DataTable();
  const int row = body.RecNo();
  // A block cannot be copied into its own rows.
  if (!BlockIsMarked(editor) || (row >= editor.BlockStart && row <= editor.BlockEnd)) return false;
  const bool fieldBlockBelow = editor.BlockMode == 1 && editor.BlockStart > row;
  const int height = editor.BlockEnd - editor.BlockStart + 1;
  CopyBlock(editor, clip, place);
  // The copy walks through the block's rows, so the target row is set again before pasting.
  body.SetRecNo(row);
  const bool pasted = PasteInsert(editor, clip, place);
  if (body.RecordCount() >= row) body.SetRecNo(row);
  // The inserted cells pushed the block's own cells down.
  if (pasted && fieldBlockBelow) {
    // Only field blocks are moved here, since pasted rows report each insertion through
    // ShiftBlockOnInsert. A field block in rows 10 to 12 copied to row 4 is then marked at 13 to
    // 15.
    editor.BlockStart += height;
    editor.BlockEnd += height;
  }
  return pasted;
}

bool MoveBlockHere(BodyEditor& editor, EditorClipboard& clip, const ClipboardPlace& place) {
  DataSet& body = editor.DataTable();
  if (!BlockIsMarked(editor) || place.CurrentField.empty() || editor.ReadOnlyData) return false;
  const bool fieldBlock = editor.BlockMode == 1;
  // Whole rows cannot move into themselves, but a field block can be moved within its rows, for
  // example to another column.
  if (!fieldBlock && body.RecNo() >= editor.BlockStart && body.RecNo() <= editor.BlockEnd) return false;
  // Height and field count are read now because CutBlock clears the mark they come from.
  const int height = std::min(editor.BlockEnd, body.RecordCount()) - editor.BlockStart + 1;
  const std::size_t fieldCount = editor.BlockFields.size();
  if (!CutBlock(editor, clip, place)) return false;
  // CutBlock has already corrected the current row for the rows or cells removed above it, so this
  // is the target in the shortened table.
  const int row = body.RecNo();
  const bool pasted = PasteInsert(editor, clip, place);
  if (body.RecordCount() >= row) body.SetRecNo(row);
  editor.BlockMode = fieldBlock ? 1 : 0;
  editor.BlockStart = row;
  // The mark is rebuilt over the pasted place: a height of 3 at row 5 gives rows 5 to 7.
  editor.BlockEnd = row + height - 1;
  editor.BlockFields.clear();
  if (fieldBlock) {
    std::size_t at = 0;
    while (at < place.Columns.size() && !SameName(place.Columns[at].Field, place.CurrentField)) ++at;
    // The block's new fields are the visible columns from the current one on, as many as before or
    // fewer at the right edge. If the current field has no column, the list stays empty.
    for (; at < place.Columns.size() && editor.BlockFields.size() < fieldCount; ++at)
      if (place.Columns[at].Visible) editor.BlockFields.push_back(place.Columns[at].Field);
  }
  return pasted;
}

}  // namespace vyr
