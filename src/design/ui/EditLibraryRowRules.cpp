// The library editor's rules for the items and fields of the current
// sub-form: new rows with their sequence and defaults, the checks before a
// row is stored, the fields following their body item's number, the
// questions before a delete, and what a changed box does to its row.
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/SeqNumbers.h"
#include "common/forms/ui/MKGrid.h"
#include "common/text/Wording.h"
#include "design/MasterFormBoxRules.h"
#include "design/MasterFormRowChecks.h"
#include "design/SubFormItemRules.h"
#include "design/SubFormRules.h"
#include "design/ui/EditLibraryFrm.h"
#include "design/ui/FormOptionList.h"
#include "design/ui/RowEditBoxes.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Throws from inside a BeforePost or BeforeDelete handler, so the exception ends the store or
// delete before the row is touched. The text gives no reason, so whoever catches it has nothing
// useful to show the user.
[[noreturn]] void RefuseSubFormRowQuietly() { throw DbError(DbErrorKind::General, 0, "refused"); }

int LibraryItemInt(DataSet& row, const char* name) {
  return static_cast<int>(row.FieldByName(name).AsInteger());
}
// Trimmed, so that a comparison such as Type against "E" still holds when the column is padded
// with blanks.
std::string LibraryItemText(DataSet& row, const char* name) { return Trim(row.FieldByName(name).AsString()); }

// The flag has to match the row's table, because it decides whether EntryNo or FieldNo is read for
// the question. Only the Yes button returns true; every other way out of the box keeps the row.
bool AskItemOrFieldDeletion(DataSet& row, bool item) {
  return ShowMessageBox(LocalizeWording("表單名稱("_b5) + LibraryItemText(row, "FormName") +
                            LocalizeWording(item ? ") 項次號碼："_b5 : ") 欄位號碼："_b5) +
                            std::to_string(LibraryItemInt(row, item ? "EntryNo" : "FieldNo")) + "\r\n" +
                            LocalizeWording("確定要刪除這筆資料嗎 ?"_b5),
                        mtConfirmation, mbYes | mbNo) == mrYes;
}

}  // namespace

void TEditLibraryFrm::InstallItemAndFieldRules() {
  Table& items = *tables_[FormEntrySheet];
  Table& fields = *tables_[FormFieldSheet];
  items.Events.AfterScroll = [this](DataSet& row) {
    // Remembers the number the item has on becoming the current row, as AfterPost needs it to see
    // a renumbering. An empty table gives 0.
    oldItemEntryNo_ = row.Eof() && row.Bof() ? 0 : LibraryItemInt(row, "EntryNo");
  };
  items.Events.BeforePost = [](DataSet& row) {
    if (!CheckSubFormItemBeforeStore(Global.WorkMainPath, row)) RefuseSubFormRowQuietly();
  };
  items.Events.AfterPost = [this](DataSet& row) {
    LibraryChanged = true;
    const int entryNo = LibraryItemInt(row, "EntryNo");
    // A body item renumbered takes the sub-form's fields along.
    if (LibraryItemText(row, "Type") != "E" && entryNo != oldItemEntryNo_) {
      // Example: a body item reached with EntryNo 5 and stored as 7 finds oldItemEntryNo_ at 5, so
      // the fields of its FormName and FormNo move to 7. An item of Type "E" never moves them.
      MoveSubFormFieldsToItem(Global.WorkLibraryPath, LibraryItemText(row, "FormName"),
                              LibraryItemInt(row, "FormNo"), entryNo);
      // The move works through the library path and not through this open table, which must
      // therefore be read again to show the new numbers.
      tables_[FormFieldSheet]->Refresh();
    }
    // Without this, a second store of the same row with no scroll between would compare with the
    // outdated number and move the fields again.
    oldItemEntryNo_ = entryNo;
    Global.LibraryFormatDate = LibraryRowFormatDate("CB23L", row, Global.LibraryFormatDate);
  };
  items.Events.BeforeDelete = [](DataSet& row) {
    if (!AskItemOrFieldDeletion(row, true)) RefuseSubFormRowQuietly();
  };
  fields.Events.BeforePost = [](DataSet& row) {
    if (!CheckSubFormFieldBeforeStore(Global.WorkMainPath, row)) RefuseSubFormRowQuietly();
  };
  fields.Events.AfterPost = [this](DataSet& row) {
    LibraryChanged = true;
    // The sub-form's fields all lie in one body item.
    const Bookmark here = row.GetBookmark();
    // The field just stored sets the item for all the others: its EntryNo is what the sub-form's
    // fields are moved to, after every store and not just after a change.
    MoveSubFormFieldsToItem(Global.WorkLibraryPath, LibraryItemText(row, "FormName"),
                            LibraryItemInt(row, "FormNo"), LibraryItemInt(row, "EntryNo"));
    Global.LibraryFormatDate = LibraryRowFormatDate("CB24L", row, Global.LibraryFormatDate);
    // The refresh shows the moved rows but may lose the place, so the bookmark taken before the
    // move leads back to the stored field.
    tables_[FormFieldSheet]->Refresh();
    if (!here.empty()) tables_[FormFieldSheet]->GotoBookmark(here);
  };
  fields.Events.BeforeDelete = [](DataSet& row) {
    if (!AskItemOrFieldDeletion(row, false)) RefuseSubFormRowQuietly();
  };
}

// Pending edits are stored first, and a failure there stops the insert. Items and fields need a
// form to belong to, so nothing happens while the form table is empty. A new field also needs a
// body item, which ReadyBodyEntryForNewField must confirm before any sequence is changed.
void TEditLibraryFrm::InsertRow(Sheet sheet) {
  if (sheet > FormFieldSheet || !PostAll()) return;
  Table& table = *tables_[sheet];
  Table& forms = *tables_[FormSheet];
  if (sheet != FormSheet && forms.Eof() && forms.Bof()) return;
  Table& items = *tables_[FormEntrySheet];
  if (sheet == FormFieldSheet && !ReadyBodyEntryForNewField(forms, items)) return;
  int seq = 0;
  if (sheet != FormSheet) {
    // Making room for the new sequence stores rows without the rules.
    DataSetEvents kept = table.DetachEvents();
    seq = GetInsertSeqHere(table);
    // The rules are back in place before Insert, so the new row itself is checked when it is
    // stored.
    table.RestoreEvents(std::move(kept));
  }
  table.Insert();
  if (sheet == FormEntrySheet) {
    SetNewSubFormItemDefaults(table);
    // Set after the defaults, so that they cannot overwrite the sequence made free above.
    table.FieldByName("SEQ").SetAsInteger(seq);
  } else if (sheet == FormFieldSheet) {
    SetNewSubFormFieldDefaults(table);
    table.FieldByName("SEQ").SetAsInteger(seq);
    // Ties the field to the current item and takes its Type from the form's FormType; both also
    // come after the defaults.
    table.FieldByName("EntryNo").SetAsInteger(LibraryItemInt(items, "EntryNo"));
    table.FieldByName("Type").SetAsString(LibraryItemText(forms, "FormType"));
  }
  for (TMKGrid* grid : grids_) grid->DataChanged();
  LoadAllPageBoxes();
}

// Works on the row while it is still being edited. The warnings about a reference number only
// inform: the value stays in the row and nothing is thrown.
void TEditLibraryFrm::ItemOrFieldBoxChanged(Sheet sheet, const std::string& column) {
  Table& table = *tables_[sheet];
  if (sheet == FormSheet) {
    // The master form is taken over only into a row being inserted, once it has a number. Changing
    // FormNo in a stored row leaves its other columns alone.
    if (column == "FormNo" && table.State() == DataSetState::Insert &&
        !table.FieldByName("FormNo").IsNull()) {
      TakeMasterFormIntoNewSubForm(Global.WorkMainPath, table);
      if (OptionCListBox) OptionCListBox->LoadFrom(table);
    }
    if (column == "NextFormNo" || column == "NextFormName")
      TakeNextForm(Global.WorkLibraryPath, table, table.FieldByName(column).AsString(), true);
    return;
  }
  // A RefEntryNo of 0 means no reference and is not checked. Otherwise the item's type is tested
  // first, and a wrong one hides the second question. For 12 in an "E" item, the warning appears
  // only when neither the dictionary nor the placed entries hold 12.
  if (sheet == FormEntrySheet && column == "RefEntryNo" && LibraryItemInt(table, "RefEntryNo") != 0) {
    const int ref = LibraryItemInt(table, "RefEntryNo");
    if (LibraryItemText(table, "Type") != "E")
      ShowMessageBox(LocalizeWording("項次類別錯誤 !"_b5), mtWarning, mbOK);
    else if (!HasDictionaryEntry(Global.WorkMainPath, ref) && !HasFormEntryNo(Global.WorkMainPath, ref))
      ShowMessageBox(LocalizeWording("在主表單檔找不到 ["_b5) + std::to_string(ref) +
                         LocalizeWording("] 的參考項次號碼 !"_b5),
                     mtWarning, mbOK);
  }
  if (sheet == FormEntrySheet && column == "EntryNo") TakeFormEntryNumber(Global.WorkMainPath, table);
  if (sheet == FormFieldSheet && column == "FieldNo") TakeFormFieldNumber(Global.WorkMainPath, table);
  if (sheet == FormFieldSheet && column == "FixField" && !table.FieldByName("FixField").IsNull())
    CheckFixField(Global.WorkMainPath, table);
}

}  // namespace vyr
