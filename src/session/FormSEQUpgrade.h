// The users' column orders of the line-item editor: FormSEQ2 is made once
// from the older FormSEQ, whose order text also held the hidden fields.
#pragma once

#include <string>

namespace vyr {

// The folder of FormSEQ2: the user's settings folder, whose database holds
// the user's own tables.
std::string FormSEQFolder();

// Creates FormSEQ2 when it is missing (an error is ignored) and fills it
// from FormSEQ of the same folder: "1,2,3:4" gives FieldNo1 "1,2,3" and
// HideNo1 "4". An existing FormSEQ2 is left alone.
void UpgradeFormSEQTable();

}  // namespace vyr
