// Tidying the total block of the body tables before a save: the blank rows
// at the end go, and heading or subtotal rows left after the total block
// are marked as total rows, so that the data-file writer and the next sum
// see one closed block at the end of the table.
#pragma once

#include <string>

namespace vyr {

class BodyEditor;
class DataSet;

// Deletes the blank rows at the end of the table, then walks up from the
// last row over rows marked "B" or "S" (the row mark as inherited); at the
// first "T" row every row below it is marked "T" (a post that fails is
// cancelled), at any other mark the walk stops. The position stays (the
// nearest row when the current one was deleted). Returns the rows marked.
int NormalizeTotalBlock(DataSet& body, const std::string& rowMarkField);
// The same on the editor's own body inside a batch update; the marked block
// is cut to the rows left.
int NormalizeTotalBlock(BodyEditor& editor);
// Tidies the body table of the editor's body type in every changed work
// file that may be written (read-only ones are never saved): the current slot's through the editor, the
// others opened in their work folders (a table that cannot be opened is passed over).
void NormalizeTotalBlocksOfSlots(BodyEditor& editor);

}  // namespace vyr
