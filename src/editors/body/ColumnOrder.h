// The user's column order of a form, written into FormSEQ2 whenever the
// columns change (a drag, the hidden-field and dynamic-field dialogs), in
// the format the layout reads back (BuildColumnLayout).
#pragma once

#include <string>
#include <vector>

#include "editors/body/FormLayout.h"

namespace vyr {

class DataSet;

// The order text (every column's field number followed by ",") and the
// hidden text (the hidden columns' numbers, the same way). On the plain
// grid with the fixed item column a hidden item column is its fixed copy
// and is listed only when no visible column shows field 1; on the
// declaration-style screens (plainGrid false) field 1 is never listed as
// hidden.
struct ColumnOrderText {
  std::string Order;
  std::string Hidden;
};
ColumnOrderText ColumnOrderOf(const std::vector<LayoutColumn>& columns, bool plainGrid, bool fixedColumn);

// Writes the row (kind, form number) of FormSEQ2, inserted when missing:
// each text cut after 255 bytes into FieldNo1/HideNo1, the rest into
// FieldNo2/HideNo2. A row that cannot be posted is cancelled and false
// returned: the order is then simply not kept.
bool WriteColumnOrder(DataSet& formSeq, const std::string& kind, int formNo, const ColumnOrderText& text);

// Empties the order texts of the row (kind, form number), its hidden texts
// kept; a row that cannot be posted is cancelled.
void ClearColumnOrderFields(DataSet& formSeq, const std::string& kind, int formNo);

// "恢復本張表單預設的欄位及順序": the FormSEQ2 row (kind, form number) and the
// fields the user added to the form (CB24 rows of SEQ 30000 and above) are
// deleted; the form's own fields stay.
void ResetFormColumnOrder(DataSet& formSeq, DataSet& formFields, const std::string& kind, int formNo);

}  // namespace vyr
