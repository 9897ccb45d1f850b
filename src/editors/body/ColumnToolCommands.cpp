// The column commands of the line-item editor behind their dialogs.
#include "editors/body/ColumnToolCommands.h"

#include <memory>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "editors/body/BlockMark.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodySort.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/FieldOperations.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// A hook that is not installed answers Cancel, so the commands take the same path as when the user
// backs out. The dialog is passed by reference because the hook writes its answers into it.
template <class Dialog>
int ShowColumnDialog(const std::function<int(Dialog&)>& hook, Dialog& dialog) {
  return hook ? hook(dialog) : kDialogCancel;
}

// Posts a row still being edited or inserted, so that the dialog and the command behind it work on
// stored data rather than on a half-typed row. The commands call it before they read rows or open
// the dialog.
void PostRowBeforeDialog(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
}

// A start of 0 means no block, and a block of a single row has the same start and end.
bool BlockMarked(const BodyEditor& editor) {
  return editor.BlockStart > 0 && editor.BlockEnd >= editor.BlockStart;
}

BodySortDialog SortDialogFor(BodyEditor& editor, const std::string& field, int formNo) {
  BodySortDialog dialog;
  // The field code, such as "F3", stands in as the title until a definition with a name that is
  // not empty is found.
  dialog.DisplayName = field;
  for (const BodyFieldEntry& entry : BodyTypeFields(editor))
    if ("F" + std::to_string(entry.FieldNo) == field && !entry.FieldName.empty())
      dialog.DisplayName = entry.FieldName;
  dialog.BodyType = editor.CurBodyType();
  dialog.FieldName = field;
  // A form number of 0 never counts as a packing slip, even if one of the two role entries is 0
  // itself.
  dialog.PackingSlip = dialog.BodyType == "P" && formNo != 0 &&
                       (formNo == Global.Roles.AF[12] || formNo == Global.Roles.AF[13]);
  return dialog;
}

// The check list has one entry more than the field names: entry 0 stands for all fields and the
// entry for a name sits one place after it. With 8 names there are 9 checks. Remembered checks are
// taken over as they are.
BodySearchDialog SearchDialogFor(BodyEditor& editor, const BodySearchState& search) {
  BodySearchDialog dialog;
  for (const BodyFieldEntry& entry : BodyTypeFields(editor)) dialog.FieldNames.push_back(entry.FieldName);
  dialog.Answer.FieldChecks = search.FieldChecks;
  // The first search looks in all fields.
  if (dialog.Answer.FieldChecks.empty()) {
    dialog.Answer.FieldChecks.assign(dialog.FieldNames.size() + 1, false);
    dialog.Answer.FieldChecks[0] = true;
  }
  dialog.Answer.Text = search.Text;
  dialog.Answer.Next = search.Next;
  return dialog;
}

bool RunSortAnswer(BodyEditor& editor, const BodySortDialog& dialog) {
  BodySortOptions options;
  // Only the packing list sets a group field, and which one depends on the slip choice as the
  // dialog returned it, not on the preselected value.
  if (dialog.BodyType == "P")
    options.GroupField = Global.Roles.BodyField(dialog.PackingSlip ? "PK16" : "PK02");
  // Without the headings choice the sort is a plain one, and the answers about item numbers and
  // repeated headings are not looked at.
  if (!dialog.WithinHeadings) return SortBodyRows(editor, dialog.FieldName, dialog.Ascending, options);
  options.DropRepeatedHeadings = dialog.DropRepeatedHeadings;
  options.SortKind =
      dialog.ThenByItemNumber ? BodySortOptions::WithinHeadingsThenItemNo : BodySortOptions::WithinHeadings;
  // Sorted on by item number the items keep their rising numbers.
  return SortBodyRows(editor, dialog.FieldName, dialog.ThenByItemNumber || dialog.Ascending, options);
}

}  // namespace

// Walks the whole definition table and keeps the rows whose trimmed type equals the editor's body
// type. Rows with an empty name stay in the list, because SearchDialogFor lines up its checks with
// the positions here. Names lose only their trailing blanks.
std::vector<BodyFieldEntry> BodyTypeFields(BodyEditor& editor) {
  std::vector<BodyFieldEntry> fields;
  DataSet* defs = editor.FieldDefs;
  if (defs == nullptr || !defs->Active() || defs->IsEmpty()) return fields;
  // The definitions are shared with the cell lookups: their place comes back.
  const int place = defs->RecNo();
  for (defs->First(); !defs->Eof(); defs->Next())
    if (Trim(defs->FieldByName("Type").AsString()) == editor.CurBodyType())
      fields.push_back({static_cast<int>(defs->FieldByName("FieldNo").AsInteger()),
                        TrimRight(defs->FieldByName("FieldName").AsString())});
  // A place below 1 is no row to return to, so the cursor is then left at the end.
  if (place >= 1) defs->SetRecNo(place);
  return fields;
}

std::string DescriptionFieldOf(const std::string& bodyType) {
  if (bodyType == "P") return Global.Roles.BodyField("PK02");
  if (bodyType == "S") return Global.Roles.BodyField("ST21");
  return Global.Roles.BodyField("IV03");
}

bool SortFieldCommand(BodyEditor& editor, const std::string& field, int formNo) {
  if (editor.ReadOnlyData || field.empty()) return false;
  PostRowBeforeDialog(editor);
  BodySortDialog dialog = SortDialogFor(editor, field, formNo);
  if (ShowColumnDialog(InstalledBodyToolHooks().BodySort, dialog) != kDialogOK) return false;
  return RunSortAnswer(editor, dialog);
}

// Unlike the other commands this one also runs on a read-only file. The remembered search is
// handed on only after a Yes, so backing out of the dialog leaves it as it was.
int SearchDataCommand(BodyEditor& editor, BodySearchState& search) {
  PostRowBeforeDialog(editor);
  if (!BodyHasRowsToSearch(editor)) return -1;
  BodySearchDialog dialog = SearchDialogFor(editor, search);
  if (ShowColumnDialog(InstalledBodyToolHooks().BodySearch, dialog) != kDialogYes) return -1;
  return SearchBody(editor, search, dialog.Answer);
}

int SortOrSearchCommand(BodyEditor& editor, BodySearchState& search, const std::string& field, int formNo) {
  if (editor.ReadOnlyData || field.empty()) return -1;
  PostRowBeforeDialog(editor);
  // The check comes before the dialog and so holds back the sort half as well as the search.
  if (!BodyHasRowsToSearch(editor)) return -1;
  BodySortAndSearchDialog dialog{SortDialogFor(editor, field, formNo), SearchDialogFor(editor, search)};
  const int answer = ShowColumnDialog(InstalledBodyToolHooks().BodySortAndSearch, dialog);
  // The sort's own result is not passed on: the return value is a field index for a search hit,
  // and -1 covers a sort as well as a cancelled dialog.
  if (answer == kDialogOK) RunSortAnswer(editor, dialog.Sort);
  if (answer != kDialogYes) return -1;
  return SearchBody(editor, search, dialog.Search.Answer);
}

int ReplaceDataCommand(BodyEditor& editor) {
  if (editor.ReadOnlyData || editor.CurFieldName.empty()) return 0;
  PostRowBeforeDialog(editor);
  BodyReplaceDialog dialog;
  dialog.BlockMarked = BlockMarked(editor);
  if (ShowColumnDialog(InstalledBodyToolHooks().BodyReplaceData, dialog) != kDialogOK) return 0;
  // Set after the dialog has closed, so the replace works on the editor's current field whatever
  // the request held before.
  dialog.Request.FieldName = editor.CurFieldName;
  // The block scope is offered only with a block.
  if (dialog.Request.Scope == ReplaceScope::Block && !dialog.BlockMarked) return 0;
  return ReplaceBodyData(editor, dialog.Request);
}

bool Field4OperatorCommand(BodyEditor& editor, bool& sumAfter) {
  // Cleared before the first check, so each early return leaves the caller with no sum to run.
  sumAfter = false;
  if (editor.ReadOnlyData || editor.CurFieldName.empty()) return false;
  PostRowBeforeDialog(editor);
  FieldOperatorDialog dialog;
  dialog.Fields = BodyTypeFields(editor);
  dialog.TargetField = editor.CurFieldName;
  dialog.BlockMarked = BlockMarked(editor);
  const int answer = ShowColumnDialog(InstalledBodyToolHooks().FieldOperator, dialog);
  if (answer != kDialogOK && answer != kDialogYes) return false;
  // The copy button overrides whichever kind of expression was chosen in the dialog.
  if (answer == kDialogYes) dialog.Operation.ExpressionKind = FieldOperation::Copy;
  // Units convert through the quantity ratios of the main database, when it has them.
  std::unique_ptr<Table> ratios;
  // The ratio table is optional: when it is missing or cannot be opened, the operation gets a null
  // pointer and still runs. The table is owned here and stays open, read-only, until the operation
  // has returned.
  if (DbTableExists("CCCRatio")) {
    ratios = std::make_unique<Table>("CCCRatio", MainDatabaseName());
    ratios->SetOpenMode(OpenMode::ReadOnly);
    try {
      ratios->Open();
    } catch (const DbError&) {
      ratios.reset();
    }
  }
  if (!ApplyFieldOperation(editor, dialog.Operation, ratios.get())) return false;
  sumAfter = dialog.Operation.AutoSum;
  return true;
}

bool FillColumnCommand(BodyEditor& editor) {
  // Held as a copy, so the fill goes to the field the dialog was opened for even if the current
  // field changes meanwhile.
  const std::string field = editor.CurFieldName;
  if (editor.ReadOnlyData || field.empty()) return false;
  PostRowBeforeDialog(editor);
  FillStringDialog dialog;
  dialog.Fields = BodyTypeFields(editor);
  dialog.BodyType = editor.CurBodyType();
  dialog.FieldName = field;
  // A row block, or a field block over the field.
  dialog.BlockOffered = BlockMarked(editor) && InBlock(editor, editor.BlockStart, field);
  // These two flags only decide which boxes show. FillColumn tests the body type and field again
  // before it acts on the boxes.
  dialog.ShowNetWeightBox = dialog.BodyType == "I" && field == Global.Roles.BodyField("IV24");
  dialog.ShowCartonBoxes = dialog.BodyType == "P" && field == Global.Roles.BodyField("PK01");
  dialog.Choice.ConditionField = DefaultFillConditionField(dialog.BodyType);
  // An offered block is also preselected; otherwise the range starts as all rows.
  if (dialog.BlockOffered) dialog.Choice.RowRange = ColumnFillChoice::Block;
  if (ShowColumnDialog(InstalledBodyToolHooks().FillString, dialog) != kDialogOK) return false;
  return FillColumn(editor, field, dialog.Choice);
}

}  // namespace vyr
