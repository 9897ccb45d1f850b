// What the master-form editor's edit boxes do to the rest of a row when one
// of them is chosen or left: the kind and number of a placed entry, the next
// form of a form and the number of a placed field. Each routine writes into
// a row that is in edit or insert; a refusal is shown and the typed value
// stays.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// A kind picked for a placed entry (CB23.Type). A body kind stores the form's
// own body type (formType, when it is one) and names the entry after it; a
// picture or barcode entry prints in the header unless it is a footer.
void ChooseFormEntryType(DataSet& entry, const std::string& formType, const std::string& chosen);

// A number typed for a placed entry: a dictionary entry gives its name, and
// the body entries 11001 ... 11005 take their body kind and print as body.
void TakeFormEntryNumber(const std::string& folder, DataSet& entry);

// NextFormNo or NextFormName typed on a form: the form found by number or
// name fills the next form's number, name and body height; none found shows
// "沒有這個表單號碼或名稱 !" and clears the three. False when none was found.
// A sub-form of a library looks among the library's sub-forms (CB20L).
bool TakeNextForm(const std::string& folder, DataSet& form, const std::string& typed, bool subForms = false);

// The number typed for a placed field gives its name from the field
// dictionary; false (and an error shown) when the dictionary lacks it.
bool TakeFormFieldNumber(const std::string& folder, DataSet& field);

// The field a fixed-text field tests must be in the dictionary; false (and an
// error shown) when it is not.
bool CheckFixField(const std::string& folder, DataSet& field);

// Before a field is placed on a form (or sub-form): the entry list moves to
// the form's first body entry when the current one is a header entry; with
// none, "此表單還沒有定義表身的項次 !" is shown and false returned. A form
// without a body type becomes an Item form, and the body entry takes the
// form's type; each change is stored at once and cancelled when refused.
bool ReadyBodyEntryForNewField(DataSet& form, DataSet& entries);

}  // namespace vyr
