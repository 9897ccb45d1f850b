/*
 * Lists the forms of a form table for a picker, finds the row to start on and changes the sort
 * order. One request object carries the state: its order and filter shape the list, its form
 * number and name place the start row. A title click stores the current form there, so a list read
 * afterwards can start on the same form.
 */
#include "editors/entry/dialogs/FormDescriptions.h"

#include "common/Global.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace vyr {

namespace {

bool IsOwnFormsFolder(const FormDescRequest& request) { return request.FormFolder == Global.WorkMainPath; }

}  // namespace

std::vector<FormDescRow> ListFormDescriptions(const FormDescRequest& request) {
  std::vector<FormDescRow> rows;
  try {
    Table forms(request.FormTable, request.FormFolder);
    forms.SetOpenMode(OpenMode::ReadOnly);
    if (!request.SortByNumber) forms.SetIndexName("FormNameKey");
    forms.SetFilter(request.FormFilter, request.FormFilterParams);
    forms.SetFiltered(request.FormFiltered && !request.FormFilter.empty());
    forms.Open();
    for (forms.First(); !forms.Eof(); forms.Next())
      rows.push_back({static_cast<int>(forms.FieldByName("FormNo").AsInteger()),
                      forms.FieldByName("FormName").AsString(), forms.FieldByName("FormDesc").AsString()});
  } catch (const DbError&) {
    // An error halfway drops the rows already read, so the caller gets the full list or none.
    rows.clear();
  }
  return rows;
}

int FormDescStartRow(const std::vector<FormDescRow>& rows, const FormDescRequest& request) {
  // Without a name to look for, the number decides in a library too.
  const bool byNumber = IsOwnFormsFolder(request) || request.FormName.empty();
  for (std::size_t row = 0; row < rows.size(); ++row)
    if (byNumber ? rows[row].FormNo == request.FormNo : rows[row].FormName == request.FormName)
      return static_cast<int>(row);
  return 0;
}

void SwitchFormDescOrder(FormDescRequest& request, const FormDescRow& current) {
  request.FormNo = current.FormNo;
  request.FormName = current.FormName;
  if (IsOwnFormsFolder(request)) request.SortByNumber = !request.SortByNumber;
}

}  // namespace vyr
