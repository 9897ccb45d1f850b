// The rules of the sub-form library editor over the library tables CB20L,
// CB23L and CB24L of a work folder, checked against the loaded master form:
// the checks of a stored sub-form, the copy of its master-form form on its
// first store, and the cascades of a renamed, retyped or deleted sub-form.
// A sub-form is keyed by its name and number together, so two sub-forms of
// one name (as an import may bring) never share their items and fields.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// Before a sub-form row is stored: a name, and a form of that number in the
// master form ("表單名稱必須先輸入 !", "表單號碼 (n) 在主表單檔(...)中找不到 !");
// with a changed body type, a definition of the new type for every field of
// the sub-form (the refusal names the first field without one). False after
// the warning.
bool CheckSubFormBeforeStore(const std::string& library, const std::string& main, DataSet& row,
                             const std::string& oldType);

// A number typed into a new sub-form: the first-page defaults and, when the
// master form has a form of that number, every column of it the sub-form
// also has, with the name left empty. False when the master form has none.
bool TakeMasterFormIntoNewSubForm(const std::string& main, DataSet& subForm);

// The first store of a new sub-form: the master form's items and fields of
// that form number become the sub-form's, columns copied by name, each
// through the checks of a stored item or field. A row the checks or the
// table refuse is left out and the copy goes on; the rows stored raise the
// library's format date. Answers how many rows came.
int CopyMasterFormIntoSubForm(const std::string& library, const std::string& main, const std::string& name,
                              int formNo);

// After a sub-form was stored under a new number: its items and fields follow.
void RenumberSubFormRows(const std::string& library, const std::string& name, int oldNo, int newNo);

// After a sub-form was stored under a new name: its items and fields follow.
void RenameSubFormRows(const std::string& library, const std::string& oldName, const std::string& newName,
                       int formNo);

// After the body type changed from oldType (neither empty nor "E"): the body
// items of the old type take the new type and its name, every field the new
// type.
void RetypeSubFormRows(const std::string& library, const std::string& name, int formNo,
                       const std::string& oldType, const std::string& newType);

// After a sub-form was deleted: its items and fields go too.
void DeleteSubFormRows(const std::string& library, const std::string& name, int formNo);

// True when the library holds a sub-form of that name with another number.
bool SubFormNameTaken(const std::string& library, const std::string& name, int formNo);

// The library format date a stored row of CB20L, CB23L or CB24L needs, at
// least current ("yyymmdd", compared as text).
std::string LibraryRowFormatDate(const std::string& table, DataSet& row, const std::string& current);

}  // namespace vyr
