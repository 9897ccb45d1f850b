// Lookups, vehicle numbers and the required-field check of the editor.
#include "editors/body/BodyCommands.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Runs the editor's commands that work on a field over a row, a quantity group or the whole
// column. Commands that walk several rows do so inside a BatchUpdate, so that exits and screen
// updates stay quiet. The vehicle number dialog shows the flow: ReadItemColumn reads the group and
// its bounds, the dialog edits the lists, RewriteGroupColumn writes them back, and blank rows then
// go. The bounds travel by reference, because writing a list can make the group longer.
constexpr int kCopyCarNoEntry = 10830;

}  // namespace

int BodyFieldSize(DataSet& body, const std::string& field, int fallback) {
  Field* f = field.empty() ? nullptr : body.FindField(field);
  return f != nullptr && f->Size() > 0 ? f->Size() : fallback;
}

// The old values are cleared over the old bounds before the group grows, so a shorter list leaves
// no remains below it. FillColumnFromList makes no rows itself, hence EnsureItemRows first. Three
// values for rows 4..5 add row 6 and set last to 6.
void RewriteGroupColumn(BodyEditor& editor, const std::string& field, const std::vector<std::string>& values,
                        int first, int& last) {
  if (field.empty() || field == "F0") return;
  editor.ClearColumnRange(field, first, last);
  editor.EnsureItemRows(first, last, static_cast<int>(values.size()));
  editor.FillColumnFromList(values, field, first);
}

void WarnRoleUndefined(const std::string& field, const std::string& label) {
  if (field.empty() || field == "F0")
    ShowMessageBox("參數 "_b5 + label + " 沒有定義欄位號碼 !"_b5, mtWarning, mbOK);
}

std::vector<std::string> ReadItemColumn(BodyEditor& editor, const std::string& field, bool includeEmpty,
                                        int& first, int& last) {
  std::vector<std::string> values;
  first = last = 0;
  DataSet& body = editor.DataTable();
  // The batch posts a row still being inserted; GetQuantityRowRange refuses a table in Insert
  // state.
  BatchUpdate batch(editor);
  const int row = body.RecNo();
  if (!editor.GetQuantityRowRange(first, last)) return values;
  for (int r = first; r <= last; ++r) {
    body.SetRecNo(r);
    const std::string value = TrimRight(editor.GetFieldText(field));
    // With includeEmpty, entry i belongs to row first + i, so blanks keep their place. Without it
    // the gaps close and that relation is lost.
    if (includeEmpty || !Trim(value).empty()) values.push_back(value);
  }
  body.SetRecNo(row);
  return values;
}

bool HasFieldLookup(BodyEditor& editor, const std::string& field) {
  if (field.empty()) return false;
  const std::string mode = editor.LoadFieldAttributes(field).LookupMode;
  return mode == "X" || mode == "A" || mode == "x" || mode == "a";
}

void LookupFieldOnRow(BodyEditor& editor, const FieldLookup& lookup, bool overwrite) {
  const std::string field = editor.CurFieldName;
  if (editor.ReadOnlyData || !HasFieldLookup(editor, field)) return;
  DataSet& body = editor.DataTable();
  if (body.State() != DataSetState::Edit && body.State() != DataSetState::Insert) body.Edit();
  if (!Trim(editor.GetFieldText(field)).empty() && lookup) lookup(field, overwrite);
  // The lookup may have loaded attributes of other fields; this makes those of the current field
  // current again.
  editor.LoadFieldAttributes(field);
}

void LookupFieldOnAllRows(BodyEditor& editor, const FieldLookup& lookup, bool overwrite) {
  const std::string field = editor.CurFieldName;
  if (editor.ReadOnlyData || !HasFieldLookup(editor, field)) return;
  DataSet& body = editor.DataTable();
  const int row = body.RecNo();
  {
    BatchUpdate batch(editor);
    bool warn = true;
    const int rows = body.RecordCount();
    for (int r = 1; r <= rows; ++r) {
      body.SetRecNo(r);
      const std::string value = Trim(editor.GetFieldText(field));
      if (value.empty()) continue;
      body.Edit();
      const bool found = lookup && lookup(field, overwrite);
      try {
        // A refused post is cancelled, so that row keeps its old values and the loop goes on with
        // the next one.
        if (body.State() == DataSetState::Edit) body.Post();
      } catch (const DbError&) {
        body.Cancel();
      }
      if (found || !warn) continue;
      const std::string text =
          "項次："_b5 + Trim(editor.GetFieldText("F1")) + "，["_b5 + value + "] 找不到參考資料 !"_b5;
      // Ignore only silences the message; the rows that follow are still looked up.
      if (ShowMessageBox(text, mtWarning, mbOK | mbIgnore) == mrIgnore) warn = false;
    }
  }
  if (row > 0 && row <= body.RecordCount()) body.SetRecNo(row);
  editor.LoadFieldAttributes(field);
}

bool InputVehicleNumbers(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  const std::string bodyNo = Global.Roles.BodyField("IV15");
  const std::string engineNo = Global.Roles.BodyField("IV88");
  VehicleNumbersDialog dialog;
  dialog.BodyNoSize = BodyFieldSize(body, bodyNo, 20);
  dialog.EngineNoSize = BodyFieldSize(body, engineNo, 20);
  DataSet* entry = editor.EntryTable;
  if (entry != nullptr && !entry->Active()) entry->Open();
  // Kept beside the dialog's own flag, so that the entry is written back only when the user
  // changed it.
  const bool copied =
      entry != nullptr && Big5UpperCase(Trim(ReadEntryFieldLine(*entry, kCopyCarNoEntry, 0))) == "Y";
  dialog.CopyToDescription = copied;
  dialog.ReadOnly = editor.ReadOnlyData;
  int first = 0, last = 0;
  dialog.BodyNumbers = ReadItemColumn(editor, bodyNo, true, first, last);
  // Both reads start from the same row and so give the same bounds. They stay 0 when there is no
  // group, which the test on first below relies on.
  dialog.EngineNumbers = ReadItemColumn(editor, engineNo, true, first, last);
  if (ShowVehicleNumbersDialog(dialog) != kDialogOK) return false;
  WarnRoleUndefined(bodyNo, "IV15.車輛車身號碼"_b5);
  WarnRoleUndefined(engineNo, "IV88.車輛引擎號碼"_b5);
  if (first > 0 && !editor.ReadOnlyData) {
    BatchUpdate batch(editor);
    const int start = first;
    RewriteGroupColumn(editor, bodyNo, dialog.BodyNumbers, start, last);
    // Works on the bounds the first list may have widened. With rows 3..4, three body numbers and
    // two engine numbers, last is 5 by now: rows 3..5 are cleared of engine numbers and 3..4
    // filled. Only rows left blank as a whole are deleted after that.
    RewriteGroupColumn(editor, engineNo, dialog.EngineNumbers, start, last);
    editor.DeleteBlankRowsIn(start, last);
  }
  if (entry != nullptr && !editor.ReadOnlyData && dialog.CopyToDescription != copied)
    WriteEntryField(*entry, kCopyCarNoEntry, dialog.CopyToDescription ? "Y" : "N");
  return true;
}

void ShowRequiredFieldProblems(const std::vector<std::string>& lines) {
  if (lines.empty()) {
    ShowMessageBox("檢查完畢，必要欄位沒有問題。"_b5, mtInformation, mbOK);
    return;
  }
  if (lines.size() > 12) {
    MemoViewer memo;
    memo.Title = LocalizeWording("有問題的必要欄位"_b5);
    memo.Lines = lines;
    ShowMemoViewer(memo);
    return;
  }
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  ShowMessageBox(text, mtInformation, mbOK);
}

void MakeDeclQuantities(BodyEditor& editor) {
  const std::string& type = editor.CurBodyType();
  if (editor.ReadOnlyData || (type != "I" && type != "X" && type != "T")) return;
  // Type T gets method 0, which is not among the filling methods, so for it the command only moves
  // to the first row.
  const int method = type == "I"   ? editor.Switches.Parameter("FI05")
                     : type == "X" ? editor.Switches.Parameter("FI13")
                                   : 0;
  static constexpr int kFillingMethods[] = {140, 141, 144, 145, 150, 151, 154, 155};
  BatchUpdate batch(editor);
  if (std::find(std::begin(kFillingMethods), std::end(kFillingMethods), method) != std::end(kFillingMethods))
    SumTotals(editor).MakeDeclQuantity(true);
  if (!editor.DataTable().IsEmpty()) editor.DataTable().First();
  editor.ShowProgress(0, 0);
}

}  // namespace vyr
