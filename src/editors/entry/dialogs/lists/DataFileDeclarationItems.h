// The export declaration of the open data file as a row of the declaration
// numbers window: its number (header EY39) and the items of its body rows.
#pragma once

#include "editors/entry/dialogs/lists/DeclarationNumberLines.h"

namespace vyr {

// The body table is the one of the body type that the field map gives for
// X101290; a row counts with a whole number in the field of X101275 and an
// item number (role IV00) above 0. Empty AppNo when EY39 is empty; bodyEmpty
// tells that the body table has no rows at all.
DeclarationItems DataFileDeclarationItems(bool& bodyEmpty);

}  // namespace vyr
