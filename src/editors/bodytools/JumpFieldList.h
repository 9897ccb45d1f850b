// The list of the jump-to-field dialog ("選擇要跳至的欄位"): one line per
// grid column and the form's name above it.
#pragma once

#include <string>

namespace vyr {

// One line of the list: the field number of "F12" right-aligned in three
// characters (0 for a name without one), ". " and the column title.
std::string JumpFieldLine(const std::string& fieldName, const std::string& title);

// The field number at the head of such a line; 0 when there is none.
int JumpFieldNumber(const std::string& line);

// "表單名稱：" and the description of the form in the master form's CB20,
// followed by "[" + its name + "]" while the text is shorter than 36
// characters; the bare label when the form is not found.
std::string JumpFormLabel(int formNo);

}  // namespace vyr
