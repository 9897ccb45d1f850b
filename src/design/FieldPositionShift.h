// Moving the horizontal print place of many placed fields at once, on every
// form of a master form or sub-form library.
#pragma once

#include <string>

namespace vyr {

// The body type letter of a choice of the shift dialog ("<Item>" gives "I");
// empty for "<全部>" and anything unknown.
std::string ShiftTypeLetter(const std::string& choice);

// Adds delta (mm, negative to the left) to HPos of every row of the
// form-field table (CB24 or CB24L) with that type letter (empty: any) and
// field number (-1: any); rows without a place keep none. The rows changed.
int ShiftFieldPositions(const std::string& folder, const std::string& table, const std::string& typeLetter,
                        int fieldNo, double delta);

}  // namespace vyr
