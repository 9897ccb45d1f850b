// Re-wrapping a word-wrapped field over the rows of a marked block: each
// item's lines are joined and wrapped anew to the field's width, and rows
// left empty go.
#pragma once

#include <string>

namespace vyr {

class BodyEditor;

// Re-wraps the field over rows blockStart..blockEnd: every item (a row with
// an item number and the rows below it up to the next one) of more than one
// row gets its texts joined and wrapped to the field's width, one line per
// row. Lines beyond the item's rows get new rows before the next item; rows
// without item number that are left blank are deleted. False when the field
// has no width or the block is no block.
bool RewrapFieldBlock(BodyEditor& editor, const std::string& field, int blockStart, int blockEnd);

// The block command over the editor's marked block: without a block the
// current row and the next one (nothing on the last row). The block is
// cleared after and the position returns to its first row.
bool RewrapMarkedBlock(BodyEditor& editor, const std::string& field);

}  // namespace vyr
