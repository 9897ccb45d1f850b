// The master-form editor's pickers and bulk tools: jumping to a form, an
// entry or a field, choosing a lookup table and its columns, moving the
// print places of many fields at once, one font or print mode for all, and
// forms taken from or given to another master-form file.
#include <QTabWidget>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/db/FieldChecks.h"
#include "common/forms/ui/MKGrid.h"
#include "design/MasterFormFormatDates.h"
#include "design/SubFormBatchEdits.h"
#include "design/ui/AdjustFormFrm.h"
#include "design/ui/ChangeFieldPosFrm.h"
#include "design/ui/EditTBLGridFrm.h"
#include "design/ui/EditTableFrm.h"
#include "design/ui/MasterFormTransferFrms.h"
#include "design/ui/SelectFieldFrm.h"
#include "design/ui/SelectNoFrm.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/entry/dialogs/ui/FormDescFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Entries read "00012 name", fields "  12 I name", as the number pickers
// have always listed them.
std::string NumberPickLine(TEditTableFrm::Page page, DataSet& row) {
  const std::string name =
      row.FieldByName(page == TEditTableFrm::FormEntryPage || page == TEditTableFrm::EntryPage ? "EntryName"
                                                                                               : "FieldName")
          .AsString();
  if (page == TEditTableFrm::FormEntryPage || page == TEditTableFrm::EntryPage) {
    std::string number = std::to_string(row.FieldByName("EntryNo").AsInteger());
    if (number.size() < 5) number.insert(0, 5 - number.size(), '0');
    return number + " " + name;
  }
  std::string number = std::to_string(row.FieldByName("FieldNo").AsInteger());
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  return number + " " + Trim(row.FieldByName("Type").AsString()) + " " + name;
}

bool IsLookupColumn(const std::string& name) {
  if (name == "LookupField") return true;
  if (name.rfind("ListField", 0) != 0) return false;
  const std::string number = name.substr(9);
  return !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void TEditTableFrm::PickRowNumber(Page page) {
  if (page != FormEntryPage && page != FormFieldPage && page != EntryPage && page != FieldPage) return;
  if (!StoreAll()) return;
  PickRowFromList(this, *tables_[page], [page](DataSet& row) { return NumberPickLine(page, row); });
  grids_[page]->DataChanged();
  // From the first number picker on, a click on a list no longer changes the page.
  clickSwitching_ = false;
}

void TEditTableFrm::ChangePosSBtnClick() {
  if (!StoreAll()) return;
  if (ChangeFieldPositions(this, Global.WorkMainPath, "CB24")) {
    EditorChanged = true;
    tables_[FormFieldPage]->Refresh();
    grids_[FormFieldPage]->DataChanged();
  }
}

void TEditTableFrm::AdjustFormBtnClick() {
  if (!StoreAll() || CurrentFormNo() == 0) return;
  if (AdjustFormLayout(this, *tables_[FormPage], *tables_[FieldPage], *tables_[FormEntryPage],
                       *tables_[FormFieldPage]))
    EditorChanged = true;
  StoreAll();
}

void TEditTableFrm::ToGridSBtnClick() {
  if (!StoreAll()) return;
  if (EditMasterFormGrids(this)) EditorChanged = true;
  for (auto& table : tables_) table->Refresh();
  FollowCurrentForm();
}

void TEditTableFrm::ImportFormSBtnClick() {
  if (!StoreAll()) return;
  TImportTableFrm import(this);
  import.FromEditor = 1;
  {
    const KeptMasterFormDates kept;
    if (import.exec() != QDialog::Accepted) return;
  }
  // The forms taken in raise the format date as far as their rows need.
  for (const char* name : {"CB20", "CB21", "CB22", "CB23", "CB24"}) {
    Query rows(Global.WorkMainPath);
    rows.SetSQL(std::string("Select * From ") + name);
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next())
      RaiseMasterFormFormatDate(MasterFormRowFormatDate(name, rows));
  }
  RaiseMasterFormFormatDate(FieldDictionaryFormatDate(Global.WorkMainPath));
  EditorChanged = true;
  for (Page page : {FormPage, FormEntryPage, FormFieldPage, EntryPage, FieldPage}) tables_[page]->Refresh();
  FollowCurrentForm();
}

void TEditTableFrm::ExportSBtnClick() {
  if (!StoreAll()) return;
  const KeptMasterFormDates kept;
  TExportTableFrm exportForms(this);
  exportForms.FromEditor = 1;
  exportForms.exec();
}

void TEditTableFrm::SetAllFontSBtnClick() {
  Table& forms = *tables_[FormPage];
  if (!StoreAll() || (forms.Eof() && forms.Bof())) return;
  if (!AskSetEveryFormFont(Global.WorkMainPath, DesignTables::MasterForm,
                           Trim(forms.FieldByName("FontName").AsString()),
                           static_cast<int>(forms.FieldByName("FontSize").AsInteger())))
    return;
  EditorChanged = true;
  forms.Refresh();
  FollowCurrentForm();
}

void TEditTableFrm::SetAllModeSBtnClick() {
  Table& fields = *tables_[FormFieldPage];
  if (!StoreAll() || (fields.Eof() && fields.Bof())) return;
  if (!AskSetFieldPrintModes(Global.WorkMainPath, DesignTables::MasterForm,
                             Trim(fields.FieldByName("Type").AsString()),
                             static_cast<int>(fields.FieldByName("FieldNo").AsInteger()),
                             Trim(fields.FieldByName("Attribute").AsString())))
    return;
  EditorChanged = true;
  fields.Refresh();
  FollowCurrentForm();
}

void TEditTableFrm::PickForm() {
  if (!StoreAll()) return;
  FormDescRequest request;
  request.HelpNo = 1141;
  request.FormNo = CurrentFormNo();
  // The picker lists the forms in the order the form list shows them.
  request.SortByNumber = !byName_[FormPage];
  request.FormFilter = "([FormNo] <> 88888)";
  if (!classFilter_.empty()) {
    request.FormFilter += " and ([Class] = :Class)";
    request.FormFilterParams["Class"] = classFilter_;
  }
  request.FormFiltered = true;
  request.FormFolder = Global.WorkMainPath;
  if (RunFormDescriptions(request, this) != kDialogOK) return;
  tables_[FormPage]->Locate("FormNo", {Variant(static_cast<std::int64_t>(request.FormNo))});
  FollowCurrentForm();
}

void TEditTableFrm::SelectLookupTableClick(Page page) {
  if (!StoreAll()) return;
  Table& table = *tables_[page];
  if (table.Eof() && table.Bof()) return;
  try {
    if (Global.DatabaseMode == 2) {
      OpenDialogRequest request;
      request.Filter = "資料庫 (*.DB)|*.DB|資料庫 (*.DBF)|*.DBF"_b5;
      const std::string current = Trim(table.FieldByName("LookupTable").AsString());
      const std::size_t slash = current.rfind(kPathDelim);
      request.InitialFolder = slash == std::string::npos ? Global.DatabasePath : current.substr(0, slash + 1);
      request.FileMustExist = true;
      const std::string file = ShowOpenDialog(request).Path;
      if (file.empty()) return;
      SetTableFileField(file, table, "LookupTable");
    } else {
      SelectTableToField(table, "LookupTable");
    }
  } catch (const DbError& error) {
    if (error.Code() != 0) ShowMessageBox(error.what(), mtError, mbOK);
  }
  StoreAll();
}

void TEditTableFrm::SelectLookupFieldClick(Page page) {
  Table& table = *tables_[page];
  // The column picked goes to the lookup column the grid stands on, else to
  // LookupField.
  std::string target = "LookupField";
  const int column = grids_[page]->SelectedIndex();
  if (column >= 0 && column < table.FieldCount() && IsLookupColumn(table.Fields(column).FieldName()))
    target = table.Fields(column).FieldName();
  PickLookupFieldInto(page, target);
}

}  // namespace vyr
