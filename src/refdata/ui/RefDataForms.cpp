/*
 * Hands the search code two callbacks, one that edits a row and one that shows a memo. The edit
 * callback chooses a form by the request's Editor, copies the request into the form's public
 * fields and runs it modally. On an accepted close the chosen key goes back into the same request
 * and the result is true; on a cancel the request keeps its key and the result is false.
 */
#include "refdata/ui/RefDataForms.h"

#include <QApplication>

#include "common/search/SearchResults.h"
#include "refdata/ui/DBaseAddFrm.h"
#include "refdata/ui/EditMemoFrm.h"
#include "refdata/ui/SetCCCodeFrm.h"
#include "refdata/ui/TWCOEditFrm.h"
#include "refdata/ui/UNCOEditFrm.h"

namespace vyr {

namespace {

bool EditTariffRow(SearchEditRequest& request) {
  TSetCCCodeFrm form(QApplication::activeWindow());
  form.KeyFieldName = "CCCode";
  form.KeyValue = request.KeyText;
  form.ValidOnDate = request.Date;
  form.AppendIfMissing = request.Add;
  form.PickMode = 2;
  if (form.exec() != QDialog::Accepted) return false;
  request.KeyText = form.KeyValue;
  // The tariff form returns a start date besides the key; both are written only after an accepted
  // close.
  request.StartDate = form.SelectedStartDate;
  return true;
}

bool EditCodeDatabaseRow(SearchEditRequest& request) {
  TDBaseAddFrm form(QApplication::activeWindow());
  form.DBaseName = request.Database;
  form.TableName = request.Table;
  form.ReturnField = request.KeyFieldName;
  form.ReturnValue = request.KeyText;
  form.CustomerCode = request.CustomerCode;
  // The customer code is passed on above in either case; it becomes a second key only when the
  // request also names the column to look in.
  if (!request.CustomerFieldName.empty()) {
    form.SecondKeyField = request.CustomerFieldName;
    form.SecondKeyValue = request.CustomerCode;
  }
  form.AppendNew = request.Add;
  form.UpdateMode = request.Mode;
  form.LocateField1 = request.FirstName;
  form.LocateValue1 = request.FirstValue;
  form.LocateField2 = request.SecondName;
  form.LocateValue2 = request.SecondValue;
  if (form.exec() != QDialog::Accepted) return false;
  request.KeyText = form.ReturnValue;
  return true;
}

// The firm forms add or change the row the search found or typed: a new row
// holds the typed key even when it exists (its save then says so).
bool EditFirmRow(SearchEditRequest& request, TFirmPickFrm& form) {
  form.DBaseName = request.Database;
  form.LookupTableName = request.Table;
  // With no key column named, the form opens on Code and returns its value.
  form.KeyFieldName = request.KeyFieldName.empty() ? "Code" : request.KeyFieldName;
  form.KeyValue = request.KeyText;
  form.AppendIfMissing = request.Add;
  form.PickMode = 1;
  if (form.exec() != QDialog::Accepted) return false;
  request.KeyText = form.KeyValue;
  return true;
}

}  // namespace

void InstallRefDataForms() {
  InstallSearchRowEditHook([](SearchEditRequest& request) {
    switch (request.Editor) {
      case SearchRowEditor::Tariff: return EditTariffRow(request);
      case SearchRowEditor::CodeDatabase: return EditCodeDatabaseRow(request);
      case SearchRowEditor::DomesticFirm: {
        TEditTWCOFrm form(QApplication::activeWindow());
        return EditFirmRow(request, form);
      }
      case SearchRowEditor::ForeignFirm: {
        TEditUNCOFrm form(QApplication::activeWindow());
        return EditFirmRow(request, form);
      }
    }
    // Reached when Editor matches none of the cases, which counts as nothing edited.
    return false;
  });
  InstallSearchMemoViewHook([](const std::string& text, int width) {
    TEditMemoFrm form(QApplication::activeWindow());
    form.ReadOnlyText = text;
    // A width of zero or less keeps the form's own size; the height is kept either way.
    if (width > 0) form.resize(width, form.height());
    form.exec();
  });
}

}  // namespace vyr
