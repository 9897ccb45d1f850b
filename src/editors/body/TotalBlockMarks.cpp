/*
 * Tidies the end of body tables in two steps: trailing blank rows are deleted first, then rows
 * below the last total row are marked as total rows too. The DataSet overload does the work; the
 * editor overload wraps it in a batch update. NormalizeTotalBlocksOfSlots picks between that
 * wrapper and a table opened directly, slot by slot.
 */
#include "editors/body/TotalBlockMarks.h"

#include "common/Global.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/text/TableWording.h"
#include "editors/body/BlockMark.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RowCommands.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace vyr {

namespace {

bool InEdit(DataSet& body) {
  return body.State() == DataSetState::Edit || body.State() == DataSetState::Insert;
}

}  // namespace

int NormalizeTotalBlock(DataSet& body, const std::string& rowMarkField) {
  if (!body.Active()) return 0;
  if (InEdit(body)) body.Post();
  // The position is kept as a row number, because the steps below move the cursor and may delete
  // the row it stood on.
  const int start = body.RecNo();
  body.DisableControls();
  int marked = 0;
  try {
    // Going upwards keeps the numbers of the rows still to be visited valid after a deletion.
    for (int row = body.RecordCount(); row >= 1; --row) {
      body.SetRecNo(row);
      if (!IsBlankRow(body)) break;
      body.Delete();
    }
    if (body.FindField(rowMarkField) != nullptr) {
      int totalRow = 0;
      // For the marks item, "T", "B", "S" the walk passes rows 4 and 3 and stops at row 2; rows 3
      // and 4 are then marked and 2 is returned. If the last row is already "T", nothing lies
      // below it and nothing changes.
      for (int row = body.RecordCount(); row >= 1 && totalRow == 0; --row) {
        body.SetRecNo(row);
        const std::string mark = GetInheritedFieldValue(body, rowMarkField);
        if (mark == "T") totalRow = row;
        if (mark != "B" && mark != "S") break;
      }
      for (int row = totalRow + 1; totalRow > 0 && row <= body.RecordCount(); ++row) {
        body.SetRecNo(row);
        try {
          body.Edit();
          body.FieldByName(rowMarkField).SetAsString("T");
          body.Post();
          ++marked;
        } catch (const DbError&) {
          body.Cancel();
        }
      }
    }
    if (const int rows = body.RecordCount(); rows > 0)
      body.SetRecNo(start < 1 ? 1 : start > rows ? rows : start);
  } catch (...) {
    // Each DisableControls needs its EnableControls, also when an error leaves the function.
    body.EnableControls();
    throw;
  }
  body.EnableControls();
  return marked;
}

int NormalizeTotalBlock(BodyEditor& editor) {
  BatchUpdate batch(editor);
  const int marked = NormalizeTotalBlock(editor.DataTable(), editor.RowMarkField());
  // The row count is read again here because trailing rows may just have been deleted.
  ClipBlockToRows(editor, editor.DataTable().RecordCount());
  return marked;
}

void NormalizeTotalBlocksOfSlots(BodyEditor& editor) {
  const std::string tableName = BodyTypeTableName(editor.CurBodyType());
  for (int slot = 0; slot < static_cast<int>(Global.WorkFileSlots.size()); ++slot) {
    const TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
    if (!info.Modified || info.ReadOnlySetting) continue;
    // The current slot's body is already held by the editor, so it is tidied there and not opened
    // a second time.
    if (slot == Global.CurrentSlot) {
      NormalizeTotalBlock(editor);
      continue;
    }
    try {
      Table body(tableName, SlotWorkDatabase(slot));
      body.Open();
      NormalizeTotalBlock(body, editor.RowMarkField());
      body.Close();
    } catch (const DbError&) {
      // A work file without this body has nothing to tidy.
    }
  }
}

}  // namespace vyr
