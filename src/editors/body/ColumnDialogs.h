// What the line-item editor's column dialogs take and give back: the
// jump-to-field, hidden-field and dynamic-field dialogs of the form shown
// and the field parameter dialog of one column.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// "選擇要跳至的欄位": the fields of the form's columns; out the chosen number.
struct JumpToOneFieldDialog {
  int FormNo = 0;
  std::string BodyType;
  int FormColumnCount = 0;
  std::vector<std::string> ColumnFields;  // "F" and the number, in the grid's order
  std::vector<std::string> ColumnTitles;
  int ChosenFieldNo = 0;  // out
};

// "設定隱藏欄位": the form's hidden fields, written by the dialog.
struct DisableHideFieldDialog {
  int FormNo = 0;
  std::string BodyType;
};

// "動態增減表單編輯欄位": fields added to or taken from the form (CB24);
// the fields listed must stay.
struct AddBodyFieldDialog {
  int FormNo = 0;
  std::string BodyType;
  std::vector<std::string> KeptFields;
};

// "更改欄位參數": one field's definition in the data file (CB22D), which
// the dialog writes. Result 6: ChangedFields were set as on the master form.
struct EditBodyParamDialog {
  bool ReadOnlyData = false;
  std::string BodyType;
  int FieldNo = 0;
  bool FI01Active = false;
  int FI01Parameter = -1;
  std::string NetWeightFormulaCode;    // header role EZ06
  std::string QuantityToWeightSwitch;  // header role EZ07
  std::string VolumeFactor;            // header role EZ08
  std::string WidthUnit;               // header role EZ56, upper case; out as well
  bool UsesSizeOperations = false;     // the formula holds #30 ... #33 or @30 ... @33
  // Out. ReplaceUnits: "強迫替換", the column's values take the field's
  // new default unit.
  bool ReplaceUnits = false;
  std::vector<std::string> ChangedFields;
};

}  // namespace vyr
