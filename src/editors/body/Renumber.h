// Renumbering the items of a body 1, 2, 3 ... ("重編項次號碼").
#pragma once

#include <string>

namespace vyr {

class BodyEditor;

// Numbers every row whose value of the field is a number or "N" in order;
// "T", "B", "S" and "-" rows keep their mark. On the row-mark field, rows
// without a mark above the first item or under a heading "B" become "B"
// rows of an item-like body (unless the setting NotAutoCreateBMark is on).
void RenumberColumn(BodyEditor& editor, const std::string& fieldName);

// The command: the row-mark field, within one batch. Called by the sum (not
// by the user) on the trade-facilitation body, it renumbers each message's
// own item-number field instead. The user's command ends on the first row.
void RenumberItems(BodyEditor& editor, bool byUser);

}  // namespace vyr
