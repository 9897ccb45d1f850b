// Edit fields added to a form of the master form: every body field of the
// form's type as a list item, the form's own fields fixed, and the chosen
// others written as added rows (IsDummy) of CB24 in the work main folder.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct EditFieldItem {
  int FieldNo = 0;
  std::string Text;  // the number right-aligned in 3, ". " and the name
  bool Checked = false;
  bool Enabled = true;
};

// The text of a field's list item: the number right-aligned in 3, ". "
// and the name.
std::string EditFieldItemText(int no, const std::string& name);

struct AddedFieldList {
  std::string Title;  // "表單名稱：" and the form's description
  std::vector<EditFieldItem> Items;
  int EntryNo = 0;  // of the form's first field row, given to added rows
};

// The list of the form: its own edit fields checked and fixed, added ones
// checked. With locked fields ("F" and the number) only those are fixed.
AddedFieldList ReadAddedFields(int formNo, const std::string& bodyType,
                               const std::vector<std::string>& locked);

// "有資料的欄位": the fixed items and those whose field holds a value in
// some row of the body table.
void CheckFieldsWithData(AddedFieldList& list, const std::string& bodyType);

// Replaces the form's added rows by the checked items that are not fixed,
// numbered from SEQ 30000 on; a row that cannot be posted is left out.
void WriteAddedFields(int formNo, const std::string& bodyType, const AddedFieldList& list);

}  // namespace vyr
